#pragma once
// What the options pages and dialog tests share: a command host with the real texts and a
// settings object of its own, and choosers that record what they were asked and answer from
// a script.
#include "../actions/FakeCommandHost.h"
#include "../model/FakeModelHost.h"

#include "options/OptionsChoosers.h"

#include <deque>
#include <vector>

namespace optionstest {

struct ScriptedChoosers {
    struct FileAsked {
        QWidget* owner;
        FileChoice choice;
    };
    struct FontAsked {
        QWidget* owner;
        std::optional<LightweightFont> font;
    };

    OptionsChoosers choosers() {
        OptionsChoosers c;
        c.chooseFile = [this](QWidget* owner, const FileChoice& choice) -> std::optional<QString> {
            files.push_back({owner, choice});
            if (fileAnswers.empty())
                return std::nullopt;
            auto answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        };
        c.chooseFont = [this](QWidget* owner, const std::optional<LightweightFont>& font) -> std::optional<LightweightFont> {
            fonts.push_back({owner, font});
            if (fontAnswers.empty())
                return std::nullopt;
            auto answer = fontAnswers.front();
            fontAnswers.pop_front();
            return answer;
        };
        return c;
    }

    std::vector<FileAsked> files;
    std::vector<FontAsked> fonts;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<LightweightFont>> fontAnswers;
};

class OptionsHost {
public:
    OptionsHost() : host(items) {}
    Options& options() { return *host.getOptions(); }

    FakeModelHost items;
    itemtest::FakeCommandHost host;
    ScriptedChoosers scripted;
};

} // namespace optionstest
