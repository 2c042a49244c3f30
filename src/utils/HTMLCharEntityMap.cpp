/*
 * Replaces the four characters with special meaning in HTML text and attributes with their
 * entities, leaving every other character unchanged; for example, a<b becomes a&lt;b.
 */
#include "HTMLCharEntityMap.h"

QString HTMLCharEntityMap::charToEntity(const QString& text) {
    QString out;
    // The ten extra characters are only an estimate of the room the entities need; the string
    // grows if needed.
    out.reserve(text.size() + 10);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default: out += c; break;
        }
    }
    return out;
}
