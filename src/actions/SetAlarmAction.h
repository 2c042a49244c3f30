#pragma once
// Sets the item's alarm with the date and time picker, opened below the item's tool bar. A
// time before now (the current minute included) clears the alarm and says so.
#include "ItemAction.h"

#include <QPointer>

class QWidget;

class SetAlarmAction : public ItemAction {
    Q_OBJECT
public:
    SetAlarmAction(const std::shared_ptr<TodoItem>& item, CommandHost& host, QWidget* pickerParent,
                   QObject* parent = nullptr);

protected:
    void perform(const std::shared_ptr<TodoItem>& item) override;

private:
    QPointer<QWidget> _pickerParent;
};
