#include "model/AbstractTimePeriodModel.h"
#include "utils/core/Failure.h"
#include "utils/core/Nls.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

QStringList texts(const AbstractTimePeriodModel& m) {
    QStringList out;
    for (int i = 0; i < m.getSize(); ++i)
        out << m.getElementAt(i).toString();
    return out;
}

} // namespace

TEST(TimePeriodModels, EntriesReadFromTheTextResource) {
    const Nls nls = Nls::load("veskal");
    EXPECT_EQ(texts(SnoozeDelayModel(nls, 900)), QStringList({"5m", "15m", "30m", "1h", "4h", "1d", "1w"}));
    EXPECT_EQ(texts(AudioSoundDurationModel(nls, 60)), QStringList({"Forever", "30s", "1m", "2m", "5m", "10m"}));
    EXPECT_EQ(texts(AudioRepeatDelayModel(nls, 600)),
              QStringList({"1m", "2m", "5m", "10m", "15m", "30m", "1h", "4h"}));
    EXPECT_EQ(SnoozeDelayModel(nls, 900).getElementAt(6).getSeconds(), 604800);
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
    cases.push_back({std::make_unique<SnoozeDelayModel>(nls, 1000), -1});
    cases.push_back({std::make_unique<AudioSoundDurationModel>(nls, 0), 0});
    cases.push_back({std::make_unique<AudioRepeatDelayModel>(nls, 0), -1});
    for (const auto& c : cases) {
        EXPECT_EQ(c.model->selectedIndex(), c.index);
        EXPECT_EQ(c.model->getSelectedItem().has_value(), c.index >= 0);
    }
    SnoozeDelayModel m(nls, 900);
    m.setSelectedItem(12345); // no match: the selection stays
    EXPECT_EQ(m.selectedIndex(), 1);
    m.setSelectedItem(std::nullopt);
    EXPECT_EQ(m.selectedIndex(), -1);
}

TEST(TimePeriodModels, ServeAsComboBoxModels) {
    const Nls nls = Nls::load("veskal");
    SnoozeDelayModel model(nls, 3600);
    QComboBox box;
    box.setModel(&model);
    box.setCurrentIndex(model.selectedIndex());
    EXPECT_EQ(box.currentText(), "1h");
    EXPECT_EQ(box.currentData().toInt(), 3600);
}
