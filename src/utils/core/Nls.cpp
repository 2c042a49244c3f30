/*
 * Bare names resolve to the embedded ":/resources/<name>.properties", while names starting with
 * ':' or '/' are loaded as given. get throws MissingResourceFailure where find returns nullopt.
 */
#include "Nls.h"

#include "Failure.h"
#include "PropertiesFile.h"

Nls Nls::load(const QString& nameOrPath) {
    if (nameOrPath.startsWith(u':') || nameOrPath.startsWith(u'/'))
        return Nls(PropertiesFile::load(nameOrPath));
    return Nls(PropertiesFile::load(QStringLiteral(":/resources/") + nameOrPath + QStringLiteral(".properties")));
}

QString Nls::get(const QString& key) const {
    auto it = _texts.constFind(key);
    if (it == _texts.constEnd())
        throw MissingResourceFailure(key);
    return *it;
}

std::optional<QString> Nls::find(const QString& key) const {
    auto it = _texts.constFind(key);
    if (it == _texts.constEnd())
        return std::nullopt;
    return *it;
}
