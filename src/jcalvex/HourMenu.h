#pragma once
// The month grid's pop-up of whole hours: a 12 x 2 grid of check items, 0-11 down the left
// column and 12-23 down the right.
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <vector>

class HourMenuItem : public QToolButton {
    Q_OBJECT
public:
    HourMenuItem(const QString& text, int hour, QWidget* parent = nullptr);
    int getHour() const { return _hour; }

private:
    int _hour;
};

class HourMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int ROWS = 12;
    static constexpr int COLUMNS = 2;

    // chosen is called with the hour of the item the user picks.
    explicit HourMenu(std::function<void(int)> chosen, QWidget* parent = nullptr);

    // Items in the order added: hours 0, 12, 1, 13, ..., 11, 23.
    const std::vector<HourMenuItem*>& items() const { return _items; }
    // Checks the item of the given hour only (none: no item).
    void checkHour(std::optional<int> hour);

    static QString itemText(int hour);

private:
    std::vector<HourMenuItem*> _items;
};
