#pragma once
// The ordered items a folding list shows. A model announces every change of its item
// sequence to its change listeners, on the GUI thread.

class JTrellin;
class TrellinItem;
class TrellinChangeListener;

class TrellinModel {
public:
    virtual ~TrellinModel() = default;

    // The list tells the model that it now shows it.
    virtual void setJTrellin(JTrellin* trellin) = 0;
    virtual void removeChangeListener(TrellinChangeListener* listener) = 0;
    virtual int getTrellinItemCount() const = 0;
    // Throws std::out_of_range for an index outside the sequence.
    virtual TrellinItem* getTrellinItem(int index) const = 0;
    virtual void addChangeListener(TrellinChangeListener* listener) = 0;
};
