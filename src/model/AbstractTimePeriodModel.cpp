/*
 * Holds a fixed list of periods, each a number of seconds with its display text, and exposes it to
 * Qt views as a flat list. The three subclasses differ only in the entries their constructors add,
 * in ascending seconds, before they preselect the stored setting by its seconds. The selection is
 * kept apart from the view: views read the rows, and selectedIndex maps the selected entry back to
 * its row.
 */
#include "AbstractTimePeriodModel.h"

#include "utils/core/Nls.h"

namespace {
// Translation keys for the unit text that follows each number; text() resolves them through Nls.
const char* SECOND = "second-mini-suffix";
const char* MINUTE = "minute-mini-suffix";
const char* HOUR = "hour-mini-suffix";
const char* DAY = "day-mini-suffix";
const char* WEEK = "week-mini-suffix";
} // namespace

void AbstractTimePeriodModel::setSelectedItem(const std::optional<TimePeriodItem>& item) { _selectedItem = item; }

void AbstractTimePeriodModel::setSelectedItem(int seconds) {
    // Every entry is checked, so if two entries shared the same seconds, the later one would end
    // up selected.
    for (const TimePeriodItem& item : _items) {
        if (item.getSeconds() == seconds)
            setSelectedItem(std::optional<TimePeriodItem>(item));
    }
}

int AbstractTimePeriodModel::selectedIndex() const {
    if (!_selectedItem)
        return -1;
    for (int i = 0; i < getSize(); ++i) {
        if (getElementAt(i) == *_selectedItem)
            return i;
    }
    return -1;
}

const TimePeriodItem& AbstractTimePeriodModel::addItem(const TimePeriodItem& item) {
    _items.push_back(item);
    return _items.back();
}

// A flat list: only the invisible root has children.
int AbstractTimePeriodModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : getSize(); }

QVariant AbstractTimePeriodModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= getSize())
        return {};
    // Views show the entry's text, while UserRole gives the raw seconds, for example 900 for the
    // 15-minute entry.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return getElementAt(index.row()).toString();
    if (role == Qt::UserRole)
        return getElementAt(index.row()).getSeconds();
    return {};
}

QString AbstractTimePeriodModel::text(const Nls& nls, int number, const char* unitKey) {
    // For example, number 5 with MINUTE yields "5" followed by the looked-up minute suffix.
    return QString::number(number) + nls.get(QString::fromLatin1(unitKey));
}

SnoozeDelayModel::SnoozeDelayModel(const Nls& nls, int seconds) {
    addItem({300, text(nls, 5, MINUTE)});
    addItem({900, text(nls, 15, MINUTE)});
    addItem({1800, text(nls, 30, MINUTE)});
    addItem({3600, text(nls, 1, HOUR)});
    addItem({14400, text(nls, 4, HOUR)});
    addItem({86400, text(nls, 1, DAY)});
    addItem({604800, text(nls, 1, WEEK)});
    // A seconds value that matches no entry leaves nothing selected, because the selection starts
    // empty.
    setSelectedItem(seconds);
}

AudioSoundDurationModel::AudioSoundDurationModel(const Nls& nls, int seconds) {
    // The 0-second entry has a text of its own instead of a number with a unit.
    addItem({0, nls.get(QStringLiteral("alarm-sound-duration-forever"))});
    addItem({30, text(nls, 30, SECOND)});
    addItem({60, text(nls, 1, MINUTE)});
    addItem({120, text(nls, 2, MINUTE)});
    addItem({300, text(nls, 5, MINUTE)});
    addItem({600, text(nls, 10, MINUTE)});
    setSelectedItem(seconds);
}

AudioRepeatDelayModel::AudioRepeatDelayModel(const Nls& nls, int seconds) {
    addItem({60, text(nls, 1, MINUTE)});
    addItem({120, text(nls, 2, MINUTE)});
    addItem({300, text(nls, 5, MINUTE)});
    addItem({600, text(nls, 10, MINUTE)});
    addItem({900, text(nls, 15, MINUTE)});
    addItem({1800, text(nls, 30, MINUTE)});
    addItem({3600, text(nls, 1, HOUR)});
    addItem({14400, text(nls, 4, HOUR)});
    setSelectedItem(seconds);
}
