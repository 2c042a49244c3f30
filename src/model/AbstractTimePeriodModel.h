#pragma once
// A drop-down list of periods with one selected entry, built with the current setting
// preselected. Entries are added only while a model is built, so no change is announced.
#include "TimePeriodItem.h"

#include <QAbstractListModel>
#include <optional>
#include <vector>

class Nls;

class AbstractTimePeriodModel : public QAbstractListModel {
    Q_OBJECT
public:
    int getSize() const { return static_cast<int>(_items.size()); }
    const TimePeriodItem& getElementAt(int index) const { return _items.at(static_cast<std::size_t>(index)); }
    // The selection, by entry (none clears it) or by seconds (the matching entry; none matching
    // leaves the selection as it was).
    void setSelectedItem(const std::optional<TimePeriodItem>& item);
    void setSelectedItem(int seconds);
    const std::optional<TimePeriodItem>& getSelectedItem() const { return _selectedItem; }
    // The selected entry's row, -1 when there is none (what a combo box should show).
    int selectedIndex() const;
    const TimePeriodItem& addItem(const TimePeriodItem& item);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    AbstractTimePeriodModel() = default;
    // "<number><unit text>", the unit text looked up by key.
    static QString text(const Nls& nls, int number, const char* unitKey);

private:
    std::vector<TimePeriodItem> _items;
    std::optional<TimePeriodItem> _selectedItem;
};

class SnoozeDelayModel : public AbstractTimePeriodModel {
    Q_OBJECT
public:
    SnoozeDelayModel(const Nls& nls, int seconds);
};

class AudioSoundDurationModel : public AbstractTimePeriodModel {
    Q_OBJECT
public:
    AudioSoundDurationModel(const Nls& nls, int seconds);
};

class AudioRepeatDelayModel : public AbstractTimePeriodModel {
    Q_OBJECT
public:
    AudioRepeatDelayModel(const Nls& nls, int seconds);
};
