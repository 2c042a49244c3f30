#pragma once
// A file chooser that records what it was asked and answers as scripted.
#include "actions/FileChooser.h"

#include <deque>
#include <vector>

class FakeFileChooser : public FileChooser {
public:
    std::optional<Choice> choose(QWidget* owner, const Request& request) override {
        requests.push_back(request);
        owners.push_back(owner);
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Request> requests;
    std::vector<QWidget*> owners;
    std::deque<std::optional<Choice>> answers;
};
