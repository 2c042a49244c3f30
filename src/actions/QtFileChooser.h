#pragma once
// A new Qt file dialog (Qt's own, not the desktop's, so it behaves the same everywhere) for
// every choice, opening in the home folder. Saving asks no overwrite question of its own: the
// export command asks about the name it will really write.
#include "FileChooser.h"

class QtFileChooser : public FileChooser {
public:
    std::optional<Choice> choose(QWidget* owner, const Request& request) override;
    static QtFileChooser& instance();
};
