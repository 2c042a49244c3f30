#pragma once
// The panels and controls of an item's body that paint in its parchment colours without a
// palette of their own (see BodyPalette).
#include "ActionPushButton.h"
#include "utils/TopLinePanel.h"

#include <QComboBox>
#include <QToolButton>

// A panel of the body (the fired-alarm strip, its spacer): parchment all over.
class ParchmentPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The body's tool bar: parchment under the gray line along its top.
class ItemToolBar : public TopLinePanel {
    Q_OBJECT
public:
    using TopLinePanel::TopLinePanel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A tool bar button for a command: its icon only, its border only under the pointer.
class ItemToolButton : public QToolButton {
    Q_OBJECT
public:
    ItemToolButton(QAction* action, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button of the fired-alarm strip.
class StripButton : public ActionPushButton {
    Q_OBJECT
public:
    using ActionPushButton::ActionPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The snooze list of the fired-alarm strip.
class StripComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};
