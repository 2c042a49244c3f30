#pragma once
// A user command: texts, icon and shortcut that menus, tool bars and buttons show, and the one
// handler they run (on the GUI thread) when the user invokes it.
#include <QAction>

class VeskalAction : public QAction {
    Q_OBJECT
public:
    explicit VeskalAction(QObject* parent = nullptr) : QAction(parent) {
        connect(this, &QAction::triggered, this, [this] { actionPerformed(); });
    }
    virtual void actionPerformed() = 0;
};
