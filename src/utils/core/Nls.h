#pragma once
// A keyed text resource. Every user-visible text of a component is looked up here by key;
// a missing key is an error.
#include "JavaFormatter.h"

#include <QHash>
#include <QString>
#include <optional>

class Nls {
public:
    Nls() = default;
    explicit Nls(QHash<QString, QString> texts) : _texts(std::move(texts)) {}

    // Loads the resource ":/resources/<name>.properties" (or any path starting with ":/" or "/").
    static Nls load(const QString& nameOrPath);

    // The text for key; throws MissingResourceFailure when the key is absent.
    QString get(const QString& key) const;
    // The text for key, or none (used where a key may be absent, such as a mnemonic).
    std::optional<QString> find(const QString& key) const;
    // get(key) formatted with the arguments (printf-style, see JavaFormatter).
    QString format(const QString& key, std::initializer_list<FormatArg> args) const {
        return JavaFormatter::format(get(key), args);
    }

    const QHash<QString, QString>& texts() const { return _texts; }

private:
    QHash<QString, QString> _texts;
};
