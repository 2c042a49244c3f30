/*
 * Checks the three time period list models: the texts they build from a text resource's unit
 * suffixes, the seconds each entry stores, the preselection of the entry that matches the seconds
 * given at construction, and their use as a QComboBox model. Each model is built from an Nls and a
 * seconds value. getSize and getElementAt walk its entries, and selectedIndex reports the matching
 * entry or -1.
 */
#include "model/AbstractTimePeriodModel.h"
#include "utils/core/Failure.h"
#include "utils/core/Nls.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Collects each entry's display text in list order, so a whole model can be compared against one
// expected list.
QStringList texts(const AbstractTimePeriodModel& m) {
    QStringList out;
    for (int i = 0; i < m.getSize(); ++i)
        out << m.getElementAt(i).toString();
    return out;
}

// Walks the entries the same way as texts, but collects the stored seconds, which is the value a
// selection stands for.
QList<int> seconds(const AbstractTimePeriodModel& m) {
    QList<int> out;
    for (int i = 0; i < m.getSize(); ++i)
        out << m.getElementAt(i).getSeconds();
    return out;
}

} // namespace

TEST(TimePeriodModels, EntriesReadFromTheTextResource) {
    const Nls nls = Nls::load("veskal");
    EXPECT_EQ(texts(SnoozeDelayModel(nls, 900)), QStringList({"5m", "15m", "30m", "1h", "4h", "1d", "1w"}));
    // The 0-second entry shows the resource's forever text rather than a number with a suffix.
    EXPECT_EQ(texts(AudioSoundDurationModel(nls, 60)), QStringList({"Forever", "30s", "1m", "2m", "5m", "10m"}));
    EXPECT_EQ(texts(AudioRepeatDelayModel(nls, 600)),
              QStringList({"1m", "2m", "5m", "10m", "15m", "30m", "1h", "4h"}));
    // The seconds are what the settings store.
    EXPECT_EQ(seconds(SnoozeDelayModel(nls, 900)), QList<int>({300, 900, 1800, 3600, 14400, 86400, 604800}));
    EXPECT_EQ(seconds(AudioSoundDurationModel(nls, 60)), QList<int>({0, 30, 60, 120, 300, 600}));
    EXPECT_EQ(seconds(AudioRepeatDelayModel(nls, 600)), QList<int>({60, 120, 300, 600, 900, 1800, 3600, 14400}));
    // Another resource, other unit texts.
    const Nls other({{"second-mini-suffix", "sec"},
                     {"minute-mini-suffix", "min"},
                     {"hour-mini-suffix", "hr"},
                     {"day-mini-suffix", "dy"},
                     {"week-mini-suffix", "wk"},
                     {"alarm-sound-duration-forever", "Always"}});
    EXPECT_EQ(texts(SnoozeDelayModel(other, 900)), QStringList({"5min", "15min", "30min", "1hr", "4hr", "1dy", "1wk"}));
    EXPECT_EQ(texts(AudioSoundDurationModel(other, 0)), QStringList({"Always", "30sec", "1min", "2min", "5min", "10min"}));
    // A resource that lacks every suffix but the minute one makes construction throw instead of
    // building a partial list.
    EXPECT_THROW(SnoozeDelayModel(Nls({{"minute-mini-suffix", "m"}}), 900), MissingResourceFailure);
}

TEST(TimePeriodModels, PreselectionBySeconds) {
    const Nls nls = Nls::load("veskal");
    struct Case {
        std::unique_ptr<AbstractTimePeriodModel> model;
        int index;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<SnoozeDelayModel>(nls, 900), 1});
    // 1000 seconds matches no entry, so nothing is preselected: the index is -1 and there is no
    // selected item.
    cases.push_back({std::make_unique<SnoozeDelayModel>(nls, 1000), -1});
    cases.push_back({std::make_unique<AudioSoundDurationModel>(nls, 0), 0});
    // Only the sound duration list has a 0-second entry, so here 0 matches nothing.
    cases.push_back({std::make_unique<AudioRepeatDelayModel>(nls, 0), -1});
    for (const auto& c : cases) {
        EXPECT_EQ(c.model->selectedIndex(), c.index);
        EXPECT_EQ(c.model->getSelectedItem().has_value(), c.index >= 0);
    }
    SnoozeDelayModel m(nls, 900);
    m.setSelectedItem(12345); // no match: the selection stays
    EXPECT_EQ(m.selectedIndex(), 1);
    // Clearing with nullopt deselects, which an unmatched value does not do.
    m.setSelectedItem(std::nullopt);
    EXPECT_EQ(m.selectedIndex(), -1);
}

TEST(TimePeriodModels, ServeAsComboBoxModels) {
    const Nls nls = Nls::load("veskal");
    SnoozeDelayModel model(nls, 3600);
    QComboBox box;
    box.setModel(&model);
    // The box's current index is taken from the model's preselection. 3600 seconds is entry 3,
    // shown as 1h.
    box.setCurrentIndex(model.selectedIndex());
    EXPECT_EQ(box.currentText(), "1h");
    EXPECT_EQ(box.currentData().toInt(), 3600);
}
