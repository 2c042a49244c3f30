#include "OptionsDialog.h"

#include "AlarmPanel.h"
#include "DataPanel.h"
#include "PrintPanel.h"
#include "actions/CommandHost.h"
#include "model/Options.h"
#include "utils/core/Nls.h"

OptionsDialog::OptionsDialog(CommandHost& host, OptionsChoosers choosers)
    : MultiPaneAbstractDialog(host.mainWindow(), host.getNls()), _host(host), _choosers(std::move(choosers)) {
    setWindowTitle(host.getNls().get(QStringLiteral("options-dialog-title")));
    setResizable(false);
    _panels.push_back(new AlarmPanel(host, _choosers.chooseFile, this));
    // The font pickers of the Print page belong to this dialog.
    _panels.push_back(new PrintPanel(host, _choosers.chooseFont, this));
    _panels.push_back(new DataPanel(host, _choosers.chooseFile, this));
}

QString OptionsDialog::getTitle(int index) const { return page(index)->getTitle(); }

QWidget* OptionsDialog::getPage(int index) { return page(index); }

bool OptionsDialog::acceptDialog() {
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        if (!_panels[i]->accept()) {
            gotoPage(static_cast<int>(i));
            return false;
        }
    }
    for (Panel* panel : _panels)
        panel->save();
    // Reports its own failures; the dialog closes either way with the values set.
    _host.getOptions()->save();
    return true;
}
