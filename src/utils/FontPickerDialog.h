#pragma once
// Lets the user choose a font family, a size (6 to 46 points, even sizes) and bold and italic.
// OK can be pressed only while both a family and a size are selected.
#include "AbstractOrbinetDialog.h"
#include "model/LightweightFont.h"

#include <optional>

class QCheckBox;
class QListWidget;

class FontPickerDialog : public AbstractOrbinetDialog {
    Q_OBJECT
public:
    static constexpr int SMALLEST_SIZE = 6;
    static constexpr int LARGEST_SIZE = 46;
    static constexpr int SIZE_STEP = 2;
    static constexpr int SIZE_COLUMN_WIDTH = 70;

    // The installed families in the platform's order, with the logical names (which stored
    // settings use) put in among them where they sort.
    static QStringList familyNames();

    // Opens with the font's family, size and style selected where the lists hold them;
    // nothing is selected without a font.
    FontPickerDialog(QWidget* owner, const Nls& nls, const std::optional<LightweightFont>& font);

    // The chosen family (the first one selected), style and size. Only after OK.
    LightweightFont getSelectedFont() const;

    QListWidget* fontNameList() const { return _fontName; }
    QListWidget* fontSizeList() const { return _fontSize; }
    QCheckBox* boldBox() const { return _bold; }
    QCheckBox* italicBox() const { return _italic; }

protected:
    QWidget* getContent() override { return _content; }

private:
    void init(const std::optional<LightweightFont>& font);
    // Run on every selection change of either list.
    void valueChanged();
    void updateOkButtonStatus();

    QWidget* _content = nullptr;
    QListWidget* _fontName = nullptr;
    QListWidget* _fontSize = nullptr;
    QCheckBox* _bold = nullptr;
    QCheckBox* _italic = nullptr;
};
