#pragma once
// Records every box and answers with scripted replies.
#include "app/Prompts.h"

#include <QStringList>
#include <deque>
#include <vector>

class QWidget;

class FakePrompts : public Prompts {
public:
    struct Shown {
        QWidget* owner;
        QString title;
        QString text;
        Kind kind;
    };

    void message(QWidget* owner, const QString& title, const QString& text, Kind kind) override {
        shown.push_back({owner, title, text, kind});
    }
    bool confirm(QWidget* owner, const QString& title, const QString& text) override {
        shown.push_back({owner, title, text, Kind::Question});
        bool answer = confirmAnswers.empty() ? false : confirmAnswers.front();
        if (!confirmAnswers.empty())
            confirmAnswers.pop_front();
        return answer;
    }
    std::optional<QString> input(QWidget* owner, const QString& title, const QString& label,
                                 const QString& initial) override {
        // An input box's text holds its label and initial value joined by "|", so a test can check
        // both in one string.
        shown.push_back({owner, title, label + "|" + initial, Kind::Plain});
        if (inputAnswers.empty())
            return std::nullopt;
        auto answer = inputAnswers.front();
        inputAnswers.pop_front();
        return answer;
    }

    std::vector<Shown> shown;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> inputAnswers;
};
