#pragma once
// A push button that shows a command (its text, icon, tool tip and enabled state, kept up to
// date) and runs it when pressed.
#include <QPointer>
#include <QPushButton>

class QAction;

class ActionPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit ActionPushButton(QAction* action, QWidget* parent = nullptr);
    QAction* action() const { return _action; }

private:
    void sync();

    QPointer<QAction> _action;
};
