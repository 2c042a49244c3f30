#pragma once
// The layout every options page shares: two titled groups stacked at the top of a transparent
// page (no border on top, 4 pixels elsewhere), each group a grid of five columns: labels (30 %
// of the width), a button column (25 %), an 8-pixel gap, a second button column (25 %) and the
// rest. Rows are either preferred-height rows for widgets or fixed-height spacer rows.
#include <QGridLayout>
#include <initializer_list>
#include <optional>

class AbstractTimePeriodModel;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

class OptionsGrid {
public:
    static constexpr int LABEL_COLUMN = 0;
    static constexpr int FIRST_BUTTON_COLUMN = 1;
    static constexpr int GAP_COLUMN = 2;
    static constexpr int SECOND_BUTTON_COLUMN = 3;
    static constexpr int COLUMN_COUNT = 5;
    static constexpr int GAP_WIDTH = 8;
    // A row size of PREFERRED holds widgets; any other value is a spacer row of that height.
    static constexpr int PREFERRED = 0;

    // Lays the page out with its two groups, first above second; call it once both are filled.
    static void buildPage(QWidget* page, QGroupBox* first, QGroupBox* second);
    // A titled group with the five-column grid and the given rows.
    static QGridLayout* group(QGroupBox* box, std::initializer_list<int> rows);

    // A label in the label column, left-aligned and centred vertically.
    static void addLabel(QGridLayout* grid, int row, const QString& text);
    // A widget over columns first..last of a row, filling its cells.
    static void add(QGridLayout* grid, QWidget* widget, int row, int firstColumn, int lastColumn);
    // A text field showing a value the page keeps itself: neither editable nor enabled.
    static QLineEdit* displayField(QWidget* parent);
    // A choice list over a period model, showing the model's selection (none when the setting
    // matches no entry) and keeping the model's selection in step with the user's choice.
    static QComboBox* periodList(AbstractTimePeriodModel* model, QWidget* parent);
    // The seconds of the list's chosen entry, or none.
    static std::optional<int> chosenSeconds(const QComboBox* list);
};
