#pragma once
// The Print page: the header title and whether it is centred, and the fonts of the printed
// title, summaries and bodies (each chosen in the font picker or left at the default).
#include "OptionsChoosers.h"
#include "Panel.h"

#include <array>
#include <optional>

class CommandHost;
class QCheckBox;
class QLineEdit;
class QPushButton;

class PrintPanel : public Panel {
    Q_OBJECT
public:
    enum FontRow { HEADER_FONT = 0, SUMMARY_FONT = 1, BODY_FONT = 2 };

    // The owner dialog owns the font pickers this page opens.
    PrintPanel(CommandHost& host, OptionsChoosers::FontChooser chooseFont, QWidget* owner = nullptr);

    void save() override;
    QString getTitle() const override;
    bool accept() override { return true; }

    // Shows a font in its row's field: "Name, 12pt" in the field's own family and size with the
    // font's style, or "Default" in plain style.
    void updateFontLabel(QLineEdit* field, const std::optional<LightweightFont>& font);

    // The buttons' actions of one row.
    void selectFont(FontRow row);
    void setDefaultFont(FontRow row);

    QLineEdit* headerTitleField() const { return _headerTitle; }
    QCheckBox* centerHeaderBox() const { return _centerHeader; }
    QLineEdit* fontField(FontRow row) const { return _rows[row].field; }
    QPushButton* selectButton(FontRow row) const { return _rows[row].select; }
    QPushButton* defaultButton(FontRow row) const { return _rows[row].byDefault; }
    const std::optional<LightweightFont>& font(FontRow row) const { return _rows[row].font; }

private:
    struct Row {
        std::optional<LightweightFont> font;
        QLineEdit* field = nullptr;
        QPushButton* select = nullptr;
        QPushButton* byDefault = nullptr;
    };

    CommandHost& _host;
    OptionsChoosers::FontChooser _chooseFont;
    QWidget* _containerDialog;
    QLineEdit* _headerTitle = nullptr;
    QCheckBox* _centerHeader = nullptr;
    // _headerFont, _summaryFont and _bodyFont with their fields (_headerFontLabel, ...).
    std::array<Row, 3> _rows;
};
