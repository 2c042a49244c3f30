/*
 * Builds a modal dialog frame lazily: the first setVisible(true) or exec() runs realise(), which
 * lets the subclass prepare, lays out header, side picture, content and button row, sizes the
 * dialog, then centres it and keeps it on screen. The OK and Cancel buttons live from construction
 * so subclasses can enable or disable them early. OK goes through acceptDialog() before accept(),
 * while Cancel and Escape go straight to reject().
 */
#include "AbstractOrbinetDialog.h"

#include "ScreenBounds.h"
#include "utils/core/Nls.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

AbstractOrbinetDialog::AbstractOrbinetDialog(QWidget* owner, const Nls& nls)
    : QDialog(owner), _okButton(new QPushButton()), _cancelButton(new QPushButton()), _parent(owner), _nls(nls) {
    // Modal from the start, so exec() and a plain show both block input to the other windows.
    setModal(true);
}

AbstractOrbinetDialog::~AbstractOrbinetDialog() {
    // A button the row left out never got a parent.
    if (!_okButton->parent())
        delete _okButton;
    if (!_cancelButton->parent())
        delete _cancelButton;
}

void AbstractOrbinetDialog::setResizable(bool resizable) { _resizable = resizable; }

// An explicit setResizable wins; otherwise a dialog is resizable only when it reports a minimum
// size.
bool AbstractOrbinetDialog::isResizable() const { return _resizable.value_or(getMinimumDialogSize().has_value()); }

std::optional<QString> AbstractOrbinetDialog::getOkButtonNls() const {
    return QStringLiteral("abstract-orbinet-dialog-ok");
}

std::optional<QString> AbstractOrbinetDialog::getCancelButtonNls() const {
    return QStringLiteral("abstract-orbinet-dialog-cancel");
}

void AbstractOrbinetDialog::setVisible(bool visible) {
    // Only the first showing builds the dialog; hiding it or showing it again reuses the frame.
    if (visible && !_built)
        realise();
    QDialog::setVisible(visible);
}

int AbstractOrbinetDialog::exec() {
    // Built here too, so a failing hook leaves before Qt's modal loop starts.
    if (!_built)
        realise();
    return QDialog::exec();
}

void AbstractOrbinetDialog::realise() {
    // prepareContents runs first because buildUI asks getContent() for the widget it fills in.
    prepareContents();
    buildUI();
    // Marked built only after buildUI returns, so a hook that throws leaves the dialog unbuilt.
    _built = true;
    if (isResizable()) {
        // A dialog made resizable with setResizable(true) but with no minimum size gets a (0, 0)
        // minimum.
        const QSize minimum = getMinimumDialogSize().value_or(QSize(0, 0));
        setMinimumSize(minimum);
        resize(getDefaultSize());
    } else {
        // Packed: the size follows the content's preferred size and cannot be changed.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        // Activating the layout first makes sizeHint() reflect the content that was just added.
        layout()->activate();
        resize(sizeHint());
    }
    // The size must be final before placing, because place() centres by width and height.
    place();
}

void AbstractOrbinetDialog::place() {
    const int w = width();
    const int h = height();
    int x;
    int y;
    QWidget* ownerWidget = _parent;
    if (ownerWidget && ownerWidget->isVisible()) {
        // A top-level owner is measured with its frame; a child widget is mapped to global
        // coordinates.
        const QRect o = ownerWidget->isWindow()
                            ? ownerWidget->frameGeometry()
                            : QRect(ownerWidget->mapToGlobal(QPoint(0, 0)), ownerWidget->size());
        // Example: owner at (100, 100) sized 800 x 600 and dialog 380 x 300 gives x = 100 + 400 -
        // 190 = 310 and y = 100 + 300 - 150 = 250.
        x = o.x() + o.width() / 2 - w / 2;
        y = o.y() + o.height() / 2 - h / 2;
    } else {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        // With no screen at all, the centre is worked out from an empty rectangle at the origin.
        const QRect g = s ? s->geometry() : QRect(0, 0, 0, 0);
        x = g.x() + g.width() / 2 - w / 2;
        y = g.y() + g.height() / 2 - h / 2;
    }
    // Moving before the first show also keeps Qt from centring the dialog its own way.
    move(checkBounds(QRect(x, y, w, h)).topLeft());
}

QRect AbstractOrbinetDialog::checkBounds(const QRect& bounds) const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen there is no work area to clamp into, so the rectangle is returned as it
    // is.
    if (!s)
        return bounds;
    // The work area is the screen geometry less its insets; only the top-left corner is moved.
    const QRect area = ScreenBounds::workArea(s->geometry(), ScreenBounds::insets(*s));
    const QPoint at = ScreenBounds::clampToWorkArea(bounds.x(), bounds.y(), bounds.width(), bounds.height(), area);
    return QRect(at, bounds.size());
}

void AbstractOrbinetDialog::buildUI() {
    addEscapeKeyHandler();

    // Creating the layout with this as its parent makes it the dialog's top-level layout, which
    // realise() later reads through layout().
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(BORDER, BORDER, BORDER, BORDER);
    panel->setSpacing(0);

    if (QWidget* header = getHeader())
        panel->addWidget(header);

    auto* middle = new QHBoxLayout();
    middle->setSpacing(0);
    const QPixmap picture = getDialogSidePicture();
    if (!picture.isNull()) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("sidePicture"));
        label->setPixmap(picture);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
        label->setPalette(palette);
        middle->addWidget(label);
        middle->addSpacing(PICTURE_GAP);
    }
    // The content takes all extra width, and the middle row takes all extra height, so a resized
    // dialog grows only the content.
    middle->addWidget(getContent(), 1);
    panel->addLayout(middle, 1);

    panel->addLayout(buildButtonBar());

    // Enter always means OK: no other button may take over as the default when it has the
    // focus, and without an OK button Enter does nothing.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button != _okButton)
            button->setAutoDefault(false);
    }
}

QHBoxLayout* AbstractOrbinetDialog::buildButtonBar() {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, BUTTON_BAR_GAP, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    const std::optional<QString> okKey = getOkButtonNls();
    const std::optional<QString> cancelKey = getCancelButtonNls();
    if (okKey) {
        _okButton->setText(_nls.get(*okKey));
        // The extra margin is added on both sides, so an OK hint 75 pixels wide gives a minimum
        // width of 91.
        _okButton->setMinimumWidth(_okButton->sizeHint().width() + 2 * OK_EXTRA_MARGIN);
        connect(_okButton, &QPushButton::clicked, this, &AbstractOrbinetDialog::okPressed);
        row->addWidget(_okButton);
        // As the only default button, OK is the one Enter presses.
        _okButton->setAutoDefault(true);
        _okButton->setDefault(true);
    }
    if (okKey && cancelKey)
        row->addSpacing(BUTTON_GAP);
    if (cancelKey) {
        _cancelButton->setText(_nls.get(*cancelKey));
        connect(_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
        row->addWidget(_cancelButton);
    }
    return row;
}

void AbstractOrbinetDialog::addEscapeKeyHandler() {
    auto* escape = new QAction(this);
    escape->setObjectName(ESCAPE_ACTION_KEY);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // WindowShortcut makes Escape work while any child of the dialog has the focus.
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, this, &QDialog::reject);
    addAction(escape);
}

void AbstractOrbinetDialog::okPressed() {
    // A refusal keeps the dialog open and wasAccepted() false.
    if (!acceptDialog())
        return;
    // Set before accept(), so wasAccepted() is already true when exec() returns.
    _accepted = true;
    accept();
}
