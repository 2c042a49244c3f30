#pragma once
// What the autosave thread saves: a modified flag and a save that reports its own I/O
// failures. Any other failure leaves save().
class Saveable {
public:
    virtual ~Saveable() = default;
    virtual bool isModified() const = 0;
    virtual void save() = 0;
};
