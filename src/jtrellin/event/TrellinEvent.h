#pragma once
// Base of the folding list's events; the source is always the model.

class TrellinModel;

class TrellinEvent {
public:
    explicit TrellinEvent(TrellinModel* model) : _model(model) {}
    virtual ~TrellinEvent() = default;

    TrellinModel* getModel() const { return _model; }

private:
    TrellinModel* _model;
};
