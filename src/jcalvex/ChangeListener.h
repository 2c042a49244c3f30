#pragma once
// The picker's change notification: a view or selection tells its listeners that it changed.

class ChangeEvent {
public:
    explicit ChangeEvent(const void* source) : _source(source) {}
    const void* getSource() const { return _source; }

private:
    const void* _source;
};

class ChangeListener {
public:
    virtual ~ChangeListener() = default;
    virtual void stateChanged(const ChangeEvent& event) = 0;
};
