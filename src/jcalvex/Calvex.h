#pragma once
// A pair of instants (either may be none) handed in and out of the picker's range mode.
#include <QHash>
#include <QString>
#include <optional>

class Calvex {
public:
    Calvex(std::optional<qint64> start, std::optional<qint64> end) : _start(start), _end(end) {}

    std::optional<qint64> getStart() const { return _start; }
    std::optional<qint64> getEnd() const { return _end; }

    bool operator==(const Calvex& other) const = default;
    QString toString() const;

private:
    std::optional<qint64> _start;
    std::optional<qint64> _end;
};

inline size_t qHash(const Calvex& range, size_t seed = 0) { return qHash(range.toString(), seed); }
