#pragma once
// A ready-made item of a plinth and a blind. It owns both widgets and deletes them when it
// is destroyed (so do not destroy it from inside one of their own event handlers).
// It cannot be dragged and its plinth is 60 pixels high.
#include "jtrellin/model/TrellinItem.h"

#include <QPointer>
#include <QWidget>

class DefaultTrellinItem : public TrellinItem {
public:
    DefaultTrellinItem(QWidget* plinth, QWidget* blind);
    ~DefaultTrellinItem() override;
    DefaultTrellinItem(const DefaultTrellinItem&) = delete;
    DefaultTrellinItem& operator=(const DefaultTrellinItem&) = delete;

    // "Plinth:<plinth> Blind:<blind>"
    QString toString() const override;
    QWidget* getPlinth() override { return _plinth; }
    QWidget* getDragInitiator() override { return nullptr; }
    int getDefaultPlinthHeight() const override;
    QWidget* getBlind() override { return _blind; }

private:
    const QPointer<QWidget> _plinth;
    const QPointer<QWidget> _blind;
};
