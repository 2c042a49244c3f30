#pragma once
// Shared by the format tests: the fixture list, a sink that keeps what it gets, and pinned
// zone, locale and clock (Berlin, 2006-06-20 10:00 summer time).
#include "../jcalvex/CalvexTestSupport.h"

#include "impexp/RecordSink.h"
#include "impexp/TodoRecord.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

inline std::ostream& operator<<(std::ostream& os, const TodoRecord& r) {
    return os << "{" << r.summary.toStdString() << " | " << r.text.toStdString() << " | "
              << QDateTime::fromMSecsSinceEpoch(r.alarm, QTimeZone::utc()).toString(Qt::ISODate).toStdString() << " | "
              << (r.completed ? "completed" : "open") << "}";
}

namespace impexptest {

using calvextest::LocaleGuard;
using calvextest::ZoneGuard;

inline qint64 utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toMSecsSinceEpoch();
}

// 2006-06-20 10:00 in Berlin.
inline const qint64 NOW = utc(2006, 6, 20, 8, 0);
// 2006-06-14 09:17 in Berlin.
inline const qint64 ALARM = utc(2006, 6, 14, 7, 17);

inline std::vector<TodoRecord> fixtureList() {
    return {
        {"Buy milk", "2 litres, semi-skimmed", ALARM, false, 0},
        {"Call \"Bob\", re: invoice; urgent", "Line 1\nLine 2", 0, true, 0},
        {QString::fromUtf8("Café ☕ test"), "", 0, false, 0},
    };
}

class VectorSink : public RecordSink {
public:
    void add(const TodoRecord& record) override {
        if (failAt && int(records.size()) + 1 == failAt)
            throw std::runtime_error("sink failure");
        records.push_back(record);
    }
    std::vector<TodoRecord> records;
    int failAt = 0; // the 1-based record that fails
};

// Berlin time, en_US texts, unless a test says otherwise.
class FormatFixture : public ::testing::Test {
protected:
    ZoneGuard zone{"Europe/Berlin"};
    LocaleGuard locale{QLocale(QLocale::English, QLocale::UnitedStates)};
};

// RFC 5545 unfolding.
inline QByteArray unfold(QByteArray bytes) {
    bytes.replace("\r\n ", "");
    bytes.replace("\r\n\t", "");
    return bytes;
}

inline QByteArrayList lines(const QByteArray& bytes) {
    QByteArrayList out = unfold(bytes).split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QByteArray& l : out)
        if (l.endsWith('\r'))
            l.chop(1);
    return out;
}

} // namespace impexptest
