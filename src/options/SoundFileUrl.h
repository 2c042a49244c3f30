#pragma once
// The custom alarm sound is kept in the settings as the text of a "file:" URL: "file:" and the
// absolute path with forward slashes.
#include <QString>

class SoundFileUrl {
public:
    // The URL text for a local file. The three characters a URL would read as an escape, a
    // query or a fragment ('%', '?', '#') are escaped, so the name comes back whole.
    static QString fromFile(const QString& path);
    // The URL's file part as a page shows it: its path and query, decoded ("/home/u/My Sounds/a.wav").
    static QString fileText(const QString& url);
    // The local file the URL names (its decoded path when it is not a file URL).
    static QString localPath(const QString& url);
};
