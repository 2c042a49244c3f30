#pragma once
// The real boxes. Texts are always shown as plain text: a summary such as "<b>x</b>" is
// shown as typed, never rendered.
#include "Prompts.h"

class QtPrompts : public Prompts {
public:
    void message(QWidget* owner, const QString& title, const QString& text, Kind kind) override;
    bool confirm(QWidget* owner, const QString& title, const QString& text) override;
    std::optional<QString> input(QWidget* owner, const QString& title, const QString& label,
                                 const QString& initial) override;
};
