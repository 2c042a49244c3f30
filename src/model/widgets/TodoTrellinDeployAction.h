#pragma once
// The action of an item's title button: fills the item's body in, then folds it open or shut.
#include "jtrellin/TrellinDeployAction.h"

class TodoItem;

class TodoTrellinDeployAction : public TrellinDeployAction {
    Q_OBJECT
public:
    explicit TodoTrellinDeployAction(TodoItem* item, QObject* parent = nullptr);
    void actionPerformed(QObject* source) override;
};
