/*
 * Builds the hour pop-up as a grid of checkable tool buttons set inside the menu through a widget
 * action. A click hides the menu, then hands that item's hour to the callback; checkHour marks the
 * current hour.
 */
#include "HourMenu.h"

#include <QGridLayout>
#include <QWidgetAction>
#include <optional>

HourMenuItem::HourMenuItem(const QString& text, int hour, QWidget* parent) : QToolButton(parent), _hour(hour) {
    setText(text);
    setCheckable(true);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString HourMenu::itemText(int hour) {
    // A two-digit hour with a leading zero, so 7 reads "07 : 00".
    return QStringLiteral("%1 : 00").arg(hour, 2, 10, QLatin1Char('0'));
}

HourMenu::HourMenu(std::function<void(int)> chosen, QWidget* parent) : QMenu(parent) {
    auto* grid = new QWidget(this);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    for (int i = 0; i < ROWS * COLUMNS; ++i) {
        // Even i fill the left column with 0-11 and odd i fill the right with 12-23: i = 3 gives
        // hour 1 + 12 = 13 at row 1, column 1.
        const int hour = i / 2 + 12 * (i % 2);
        auto* item = new HourMenuItem(itemText(hour), hour, grid);
        layout->addWidget(item, i / COLUMNS, i % COLUMNS);
        connect(item, &QToolButton::clicked, this, [this, chosen, hour] {
            hide();
            chosen(hour);
        });
        _items.push_back(item);
    }
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(grid);
    addAction(action);
}

void HourMenu::checkHour(std::optional<int> hour) {
    for (HourMenuItem* item : _items)
        item->setChecked(hour && item->getHour() == *hour);
}
