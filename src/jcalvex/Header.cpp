/*
 * Builds the top bar and mirrors the view. The four arrow buttons only call the view's step
 * methods, and the labels change only when the view reports back through stateChanged. The
 * constructor registers with the view and the destructor unregisters, so the view must outlive the
 * header. Month names are read once, in the default locale, at construction.
 */
#include "Header.h"

#include "jcalvex/Arrow.h"
#include "jcalvex/View.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QToolButton>

namespace {
constexpr int LABEL_GAP = 5;

QToolButton* arrowButton(int direction, QWidget* parent) {
    auto* button = new QToolButton(parent);
    // The button is the icon size plus BUTTON_MARGIN on each side, so an icon w px wide gives a
    // button w + 6 px wide; having no focus, a click leaves keyboard focus where it was.
    const Arrow arrow(direction, Header::ARROW_SIZE);
    button->setIcon(arrow.toIcon());
    button->setIconSize(QSize(arrow.getIconWidth(), arrow.getIconHeight()));
    button->setFixedSize(arrow.getIconWidth() + 2 * Header::BUTTON_MARGIN,
                         arrow.getIconHeight() + 2 * Header::BUTTON_MARGIN);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A transparent holder that centres a fixed-size label with a 5 px gap on every side, as
// a flow layout does.
QLabel* centredLabel(int width, int height, QWidget* parent, QHBoxLayout* row) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(LABEL_GAP, LABEL_GAP, LABEL_GAP, LABEL_GAP);
    auto* label = new QLabel(holder);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(width, height);
    layout->addWidget(label);
    row->addWidget(holder);
    return label;
}
} // namespace

Header::Header(View& view, std::shared_ptr<Selection> /*selection*/, QWidget* parent)
    : QWidget(parent), _view(view) {
    // Month names as they stand alone, not inside a date ("czerwiec", not "czerwca").
    const QLocale locale;
    // The list is zero-based: index 0 holds the first month's name.
    for (int month = 1; month <= 12; ++month)
        _monthDescriptions << locale.standaloneMonthName(month, QLocale::LongFormat);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    _view.addViewChangedListener(this);

    _prevMonth = arrowButton(Arrow::ARROW_LEFT, this);
    row->addWidget(_prevMonth);
    _monthLabel = centredLabel(64, 14, this, row);
    _nextMonth = arrowButton(Arrow::ARROW_RIGHT, this);
    row->addWidget(_nextMonth);
    row->addStretch(1);
    _prevYear = arrowButton(Arrow::ARROW_LEFT, this);
    row->addWidget(_prevYear);
    _yearLabel = centredLabel(28, 14, this, row);
    _nextYear = arrowButton(Arrow::ARROW_RIGHT, this);
    row->addWidget(_nextYear);

    // The buttons never touch the labels; the view's change notice brings the new month and year
    // back through stateChanged.
    connect(_prevMonth, &QToolButton::clicked, this, [this] { _view.decMonth(); });
    connect(_nextMonth, &QToolButton::clicked, this, [this] { _view.incMonth(); });
    connect(_prevYear, &QToolButton::clicked, this, [this] { _view.decYear(); });
    connect(_nextYear, &QToolButton::clicked, this, [this] { _view.incYear(); });

    _monthLabel->setText(monthName(_view.getMonth()));
    _yearLabel->setText(QString::number(_view.getYear()));
}

Header::~Header() { _view.removeViewChangedListener(this); }

QString Header::monthName(int month) const {
    // The view does not check its month.
    return _monthDescriptions.at(((month % 12) + 12) % 12);
}

void Header::stateChanged(const ChangeEvent&) {
    _monthLabel->setText(monthName(_view.getMonth()));
    _yearLabel->setText(QString::number(_view.getYear()));
}

void Header::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setOpacity(0.15);
    g.fillRect(rect(), QColor(64, 64, 64));
    g.setOpacity(1.0);
    g.setPen(QColor(128, 128, 128));
    // The divider is on the bottom row, against the grid below, where the footer draws its own at
    // the top.
    g.drawLine(0, height() - 1, width(), height() - 1);
}
