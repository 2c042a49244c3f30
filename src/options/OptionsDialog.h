#pragma once
// The options dialog: the Alarm, Print and Data pages on tabs. The pages read the settings
// when the dialog is made; OK writes every page into the settings and saves them once;
// Cancel, Escape and the close box discard the edits.
#include "OptionsChoosers.h"
#include "utils/MultiPaneAbstractDialog.h"

#include <vector>

class CommandHost;
class Panel;

class OptionsDialog : public MultiPaneAbstractDialog {
    Q_OBJECT
public:
    static constexpr int DEFAULT_WIDTH = 440;
    static constexpr int DEFAULT_HEIGHT = 440;

    // Owned by the main window; the choosers are what the pages open for files, folders and fonts.
    OptionsDialog(CommandHost& host, OptionsChoosers choosers);

    Panel* page(int index) const { return _panels.at(static_cast<std::size_t>(index)); }

protected:
    QSize getDefaultSize() const override { return QSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }
    bool acceptDialog() override;
    int getPageCount() const override { return static_cast<int>(_panels.size()); }
    QString getTitle(int index) const override;
    QWidget* getPage(int index) override;

    CommandHost& _host;
    OptionsChoosers _choosers;
    // Alarm, Print, Data, in tab order.
    std::vector<Panel*> _panels;
};
