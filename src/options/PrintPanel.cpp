/*
 * Builds the Print page: a header group with the title and centre box, and a fonts group with
 * three rows (header, summary, body), each with a display field and Select and Default buttons.
 * Each row's font is kept in _rows, normalised by described. The buttons change one row's font and
 * redraw its field through updateFontLabel. save writes the title, the centre flag and the three
 * fonts into Options.
 */
#include "PrintPanel.h"

#include "OptionsGrid.h"
#include "actions/CommandHost.h"
#include "model/Options.h"
#include "utils/DialogUtils.h"
#include "utils/core/Nls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString text(const Nls& nls, const char* key) { return nls.get(QString::fromLatin1(key)); }

// The font a stored description stands for, as the page shows and stores it again: a missing
// name reads "Default", and a style with unknown bits is plain.
std::optional<LightweightFont> described(const std::optional<LightweightFont>& stored) {
    if (!stored)
        return std::nullopt;
    const int style = stored->style();
    // Any bit beyond BOLD and ITALIC marks the whole style unknown, so such a font is shown and
    // saved as PLAIN.
    const bool known = (style & ~(LightweightFont::BOLD | LightweightFont::ITALIC)) == 0;
    // The size is kept as stored; only the name and the style are normalised.
    return LightweightFont(stored->name().value_or(QStringLiteral("Default")), stored->size(),
                           known ? style : LightweightFont::PLAIN);
}

} // namespace

PrintPanel::PrintPanel(CommandHost& host, OptionsChoosers::FontChooser chooseFont, QWidget* owner)
    : Panel(owner), _host(host), _chooseFont(std::move(chooseFont)), _containerDialog(owner) {
    const Nls& nls = host.getNls();
    const Options& options = *host.getOptions();
    _rows[HEADER_FONT].font = described(options.getPrintHeaderFont());
    _rows[SUMMARY_FONT].font = described(options.getPrintSummaryFont());
    _rows[BODY_FONT].font = described(options.getPrintTextFont());
    const int P = OptionsGrid::PREFERRED;

    QGroupBox* header = DialogUtils::groupBox(text(nls, "options-dialog-header-title"));
    // Rows: the title in row 0, a 4-pixel spacer, the centre box in row 2.
    QGridLayout* headerGrid = OptionsGrid::group(header, {P, 4, P});
    OptionsGrid::addLabel(headerGrid, 0, text(nls, "options-dialog-header-titlex"));
    // A missing title shows as an empty field; save turns an empty field back into none.
    _headerTitle = new QLineEdit(options.getPrintTitle().value_or(QString()), header);
    OptionsGrid::add(headerGrid, _headerTitle, 0, 1, 4);
    _centerHeader = new QCheckBox(text(nls, "options-dialog-header-center"), header);
    _centerHeader->setChecked(options.getCenterPrintTitle());
    OptionsGrid::add(headerGrid, _centerHeader, 2, 1, 4);

    QGroupBox* fonts = DialogUtils::groupBox(text(nls, "options-dialog-font-title"));
    // Per font: a field row, an 8-pixel spacer and a button row, with a 16-pixel spacer between
    // fonts, so font i starts at row 4*i (summary: field row 4, buttons row 6).
    QGridLayout* fontGrid = OptionsGrid::group(fonts, {P, 8, P, 16, P, 8, P, 16, P, 8, P});
    // Listed in FontRow order, so casting i gives the matching row.
    const char* labels[] = {"options-dialog-font-titlex", "options-dialog-font-summary", "options-dialog-font-body"};
    for (int i = 0; i < 3; ++i) {
        const auto row = static_cast<FontRow>(i);
        const int r = 4 * i;
        Row& cells = _rows[row];
        OptionsGrid::addLabel(fontGrid, r, text(nls, labels[i]));
        cells.field = OptionsGrid::displayField(fonts);
        OptionsGrid::add(fontGrid, cells.field, r, 1, 4);
        updateFontLabel(cells.field, cells.font);
        cells.select = new QPushButton(text(nls, "options-dialog-font-select"), fonts);
        // row is captured by value, so each button acts on its own row.
        connect(cells.select, &QPushButton::clicked, this, [this, row] { selectFont(row); });
        OptionsGrid::add(fontGrid, cells.select, r + 2, 1, 1);
        cells.byDefault = new QPushButton(text(nls, "options-dialog-font-default-button"), fonts);
        connect(cells.byDefault, &QPushButton::clicked, this, [this, row] { setDefaultFont(row); });
        OptionsGrid::add(fontGrid, cells.byDefault, r + 2, 3, 3);
    }

    OptionsGrid::buildPage(this, header, fonts);
}

QString PrintPanel::getTitle() const { return text(_host.getNls(), "options-dialog-print"); }

void PrintPanel::updateFontLabel(QLineEdit* field, const std::optional<LightweightFont>& font) {
    // Starts from the field's own font, so the family and size stay the field's; only bold and
    // italic follow the chosen font.
    QFont shown = field->font();
    if (font) {
        shown.setBold((font->style() & LightweightFont::BOLD) != 0);
        shown.setItalic((font->style() & LightweightFont::ITALIC) != 0);
        field->setFont(shown);
        // A font named "Serif" at size 12 reads "Serif, 12pt".
        field->setText(font->name().value_or(QStringLiteral("Default")) + QStringLiteral(", ") +
                       QString::number(font->size()) + QStringLiteral("pt"));
    } else {
        // Both are cleared so a previously shown style does not carry over.
        shown.setBold(false);
        shown.setItalic(false);
        field->setFont(shown);
        field->setText(text(_host.getNls(), "options-dialog-font-default-font"));
    }
}

void PrintPanel::selectFont(FontRow row) {
    Row& cells = _rows[row];
    // Owned by the options dialog, so it is centred on it.
    if (const std::optional<LightweightFont> chosen = _chooseFont(_containerDialog, cells.font)) {
        cells.font = chosen;
        updateFontLabel(cells.field, cells.font);
    }
}

void PrintPanel::setDefaultFont(FontRow row) {
    // None means the default font, both in the field and in what save stores.
    _rows[row].font.reset();
    updateFontLabel(_rows[row].field, std::nullopt);
}

void PrintPanel::save() {
    Options& options = *_host.getOptions();
    const QString title = _headerTitle->text();
    // An empty title is stored as none rather than as an empty string.
    options.setPrintTitle(title.isEmpty() ? std::nullopt : std::optional<QString>(title));
    options.setCenterPrintTitle(_centerHeader->isChecked());
    options.setPrintHeaderFont(_rows[HEADER_FONT].font);
    options.setPrintSummaryFont(_rows[SUMMARY_FONT].font);
    options.setPrintTextFont(_rows[BODY_FONT].font);
}
