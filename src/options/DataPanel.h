#pragma once
// The Data page: the directory of the data file (the per-user directory by default) and
// whether deleting an item asks first. A new directory takes effect at the next save; nothing
// is moved or reloaded.
#include "OptionsChoosers.h"
#include "Panel.h"

#include <optional>

class CommandHost;
class QCheckBox;
class QLineEdit;
class QPushButton;

class DataPanel : public Panel {
    Q_OBJECT
public:
    DataPanel(CommandHost& host, OptionsChoosers::FileChooser chooseDirectory, QWidget* owner = nullptr);

    void save() override;
    QString getTitle() const override;
    bool accept() override { return true; }

    // Shows the directory, or "Default" for the per-user directory.
    void updateDataFileTextField();

    // The buttons' actions. A chosen directory the program cannot write to is still taken, after
    // a warning: every later save of the list would fail there.
    void browseDataFile();
    void setDefaultDataFile();

    // Whether a file can be made in the directory (tried, not guessed from its permissions).
    static bool isWritableDirectory(const QString& path);

    QLineEdit* dataFileTextField() const { return _dataFileTextField; }
    QPushButton* browseButton() const { return _browseDataFile; }
    QPushButton* defaultButton() const { return _setDefaultDataFile; }
    QCheckBox* confirmDeleteBox() const { return _confirmDelete; }
    const std::optional<QString>& dataFile() const { return _dataFile; }

private:
    CommandHost& _host;
    OptionsChoosers::FileChooser _chooseDirectory;
    QLineEdit* _dataFileTextField = nullptr;
    QPushButton* _browseDataFile = nullptr;
    QPushButton* _setDefaultDataFile = nullptr;
    QCheckBox* _confirmDelete = nullptr;
    std::optional<QString> _dataFile;
};
