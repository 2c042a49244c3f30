#pragma once
// Makes the Print command of one item for its title pop-up menu. The main window owns the
// print command; it hands the item widgets this factory. The action is parented to parent.
#include <functional>
#include <memory>

class QAction;
class QObject;
class TodoItem;

using PrintActionFactory = std::function<QAction*(const std::shared_ptr<TodoItem>& item, QObject* parent)>;
