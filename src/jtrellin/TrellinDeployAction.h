#pragma once
// The action of an item's plinth button: folds the item open when it is shut and shut when
// it is open. Connect a button with connectTo(button); a click during a fold does nothing.
#include <QObject>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class TrellinItem;

class TrellinDeployAction : public QObject {
    Q_OBJECT

public:
    // trellinChild: a widget inside the list (or the list) to find the list from; without one
    // the list is found from the source of each action.
    explicit TrellinDeployAction(TrellinItem* item, QWidget* trellinChild = nullptr, QObject* parent = nullptr);

    // A failure of a click's fold is written as a warning (it cannot go back through Qt).
    void connectTo(QAbstractButton* button);
    // Failures (say, of an item-animated listener) reach a direct caller.
    virtual void actionPerformed(QObject* source);

protected:
    QPointer<QWidget> _trellinChildComponent;
    TrellinItem* _item;
};
