/*
 * Builds a font chooser in a grid: a family list, a size list, and Bold and Italic boxes, all
 * preset from an optional font. Every selection change in either list re-checks whether OK may be
 * pressed. getSelectedFont() reads the widgets back into a LightweightFont.
 */
#include "FontPickerDialog.h"

#include "utils/core/Nls.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace {

// Selects the entry with exactly this text and scrolls it into view; false when none has it.
bool selectEntry(QListWidget* list, const QString& text) {
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        // Matching is exact and case-sensitive, so a stored family name differing only in case
        // selects nothing.
        if (item->text() == text) {
            list->setCurrentItem(item);
            item->setSelected(true);
            list->scrollToItem(item);
            return true;
        }
    }
    return false;
}

// The text of the lowest selected row, or none.
std::optional<QString> firstSelected(const QListWidget* list) {
    for (int row = 0; row < list->count(); ++row) {
        // Both lists allow several selected rows; the lowest selected row decides.
        if (list->item(row)->isSelected())
            return list->item(row)->text();
    }
    return std::nullopt;
}

} // namespace

FontPickerDialog::FontPickerDialog(QWidget* owner, const Nls& nls, const std::optional<LightweightFont>& font)
    : AbstractOrbinetDialog(owner, nls) {
    init(font);
}

void FontPickerDialog::init(const std::optional<LightweightFont>& font) {
    setWindowTitle(nls().get(QStringLiteral("font-picker-dialog-title")));
    _content = new QWidget(this);
    auto* grid = new QGridLayout(_content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Columns: the names (all the room there is), an 8-pixel gap, 70 pixels for the sizes.
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, 8);
    grid->setColumnMinimumWidth(2, SIZE_COLUMN_WIDTH);
    // Rows: the captions, the lists (all the room there is), an 8-pixel gap, Bold, Italic.
    grid->setRowStretch(1, 1);
    grid->setRowMinimumHeight(2, 8);
    grid->setRowMinimumHeight(3, 16);
    grid->setRowMinimumHeight(4, 16);

    grid->addWidget(new QLabel(nls().get(QStringLiteral("font-picker-dialog-name")), _content), 0, 0);
    grid->addWidget(new QLabel(nls().get(QStringLiteral("font-picker-dialog-size")), _content), 0, 2);

    _fontName = new QListWidget(_content);
    _fontName->setSelectionMode(QAbstractItemView::ExtendedSelection);
    _fontName->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _fontName->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The family list spans rows 1 to 4, so it runs beside the size list, the gap and both check
    // boxes.
    _fontName->addItems(familyNames());
    grid->addWidget(_fontName, 1, 0, 4, 1);
    if (font && font->name())
        selectEntry(_fontName, *font->name());
    connect(_fontName, &QListWidget::itemSelectionChanged, this, &FontPickerDialog::valueChanged);

    _fontSize = new QListWidget(_content);
    _fontSize->setSelectionMode(QAbstractItemView::ExtendedSelection);
    _fontSize->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _fontSize->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _fontSize->setFixedWidth(SIZE_COLUMN_WIDTH);
    // With 6, 46 and step 2 this adds 21 entries: 6, 8, …, 46.
    for (int size = SMALLEST_SIZE; size <= LARGEST_SIZE; size += SIZE_STEP)
        _fontSize->addItem(QString::number(size));
    grid->addWidget(_fontSize, 1, 2);
    // A size that is not in the list, such as 11, selects nothing and leaves OK disabled.
    if (font)
        selectEntry(_fontSize, QString::number(font->size()));
    connect(_fontSize, &QListWidget::itemSelectionChanged, this, &FontPickerDialog::valueChanged);

    _bold = new QCheckBox(nls().get(QStringLiteral("font-picker-dialog-bold")), _content);
    // Only the BOLD and ITALIC bits of the style are read; without a font both boxes start
    // unticked.
    _bold->setChecked(font && (font->style() & LightweightFont::BOLD) != 0);
    grid->addWidget(_bold, 3, 2, Qt::AlignLeft | Qt::AlignVCenter);
    _italic = new QCheckBox(nls().get(QStringLiteral("font-picker-dialog-italic")), _content);
    _italic->setChecked(font && (font->style() & LightweightFont::ITALIC) != 0);
    grid->addWidget(_italic, 4, 2, Qt::AlignLeft | Qt::AlignVCenter);

    // Run once at the end so the OK button already matches the preset selection before the dialog
    // is shown.
    updateOkButtonStatus();
}

QStringList FontPickerDialog::familyNames() {
    QStringList names = QFontDatabase::families();
    const auto before = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    for (const QString& logical : LightweightFont::logicalNames()) {
        // A logical name already present in any letter case is skipped; otherwise it goes in at
        // the binary-search position under a case-insensitive comparison.
        if (!names.contains(logical, Qt::CaseInsensitive))
            names.insert(std::lower_bound(names.begin(), names.end(), logical, before), logical);
    }
    return names;
}

void FontPickerDialog::valueChanged() { updateOkButtonStatus(); }

void FontPickerDialog::updateOkButtonStatus() {
    // The OK button exists from construction, so its enabled state can be set before the button
    // row is built.
    getOkButton()->setEnabled(!_fontName->selectedItems().isEmpty() && !_fontSize->selectedItems().isEmpty());
}

LightweightFont FontPickerDialog::getSelectedFont() const {
    const int style = (_bold->isChecked() ? LightweightFont::BOLD : 0) | (_italic->isChecked() ? LightweightFont::ITALIC : 0);
    // With no size selected, the empty string converts to 0; with no family, the name is passed as
    // none.
    return LightweightFont(firstSelected(_fontName), firstSelected(_fontSize).value_or(QString()).toInt(), style);
}
