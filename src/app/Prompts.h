#pragma once
// Message, confirmation and input boxes. The program shows real modal boxes; tests script
// the answers.
#include <QString>
#include <optional>

class QWidget;

class Prompts {
public:
    enum class Kind { Plain, Information, Warning, Error, Question };

    virtual ~Prompts() = default;
    // A modal box with one OK button; owner may be null (centred on the screen).
    virtual void message(QWidget* owner, const QString& title, const QString& text, Kind kind) = 0;
    // A Yes/No question; true for Yes.
    virtual bool confirm(QWidget* owner, const QString& title, const QString& text) = 0;
    // A text input box with an initial text; none when cancelled.
    virtual std::optional<QString> input(QWidget* owner, const QString& title, const QString& label,
                                         const QString& initial) = 0;
};
