#include "GroupPanel.h"

#include <QEvent>
#include <QLayout>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

GroupPanel::GroupPanel(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    setFlat(false);
    setAlignment(Qt::AlignLeading);
    setAutoFillBackground(false);
    refreshMargins();
}

QRect GroupPanel::frameRect() const {
    return rect().adjusted(OUTER_SPACE, OUTER_SPACE, -OUTER_SPACE, -OUTER_SPACE);
}

void GroupPanel::refreshMargins() {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // Any size will do: the style's room for the title and line does not depend on it.
    option.rect = QRect(0, 0, 400, 400);
    const QRect contents =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    const int extra = OUTER_SPACE + INNER_SPACE;
    setContentsMargins(contents.left() + extra, contents.top() + extra,
                       option.rect.right() - contents.right() + extra,
                       option.rect.bottom() - contents.bottom() + extra);
}

void GroupPanel::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        refreshMargins();
}

bool GroupPanel::event(QEvent* event) {
    // The panel's own border is all the space its children get, whatever layout the caller
    // gives it.
    if (event->type() == QEvent::Polish && layout())
        layout()->setContentsMargins(0, 0, 0, 0);
    return QGroupBox::event(event);
}

void GroupPanel::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // Styles place the title from the origin, so the frame is drawn translated rather than
    // from an offset rectangle.
    const QRect frame = frameRect();
    option.rect = QRect(QPoint(0, 0), frame.size());
    painter.translate(frame.topLeft());
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
