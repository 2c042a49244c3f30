#pragma once
// Base of folding-list models: the change listeners and the announcement of a change.
#include "jtrellin/event/TrellinChangeListener.h"
#include "jtrellin/model/TrellinModel.h"
#include "utils/core/ListenerList.h"

#include <QPointer>

class AbstractTrellinModel : public TrellinModel {
public:
    AbstractTrellinModel();
    ~AbstractTrellinModel() override;
    AbstractTrellinModel(const AbstractTrellinModel&) = delete;
    AbstractTrellinModel& operator=(const AbstractTrellinModel&) = delete;

    void setJTrellin(JTrellin* trellin) override;
    void removeChangeListener(TrellinChangeListener* listener) override;
    // The list last passed to setJTrellin (nullptr until then, or once that list is gone).
    JTrellin* getJTrellin() const;
    // Tells every change listener, the most recently added first, with one shared event.
    // Subclasses call it after every change of their item sequence, on the GUI thread.
    virtual void fireModelChanged();
    // The same for a change of a known kind (see TrellinChangeEvent::Kind), so that the
    // listeners can spare looking at every item. It does not pass through fireModelChanged().
    void fireModelChangedBy(TrellinChangeEvent::Kind kind, const TrellinItem* item = nullptr);
    void addChangeListener(TrellinChangeListener* listener) override;

protected:
    ListenerList<TrellinChangeListener> listenerList;

private:
    void tellListeners(const TrellinChangeEvent& event);

    // Not part of any stored form of the model.
    QPointer<JTrellin> _trellin;
};
