#pragma once
// The file type offered when choosing an alarm sound: every folder and every file whose name
// ends in ".wav", in any case.
#include <QString>

class Nls;
class QFileInfo;

class WavFileType {
public:
    static bool accept(const QFileInfo& file);
    static bool accept(const QString& path);
    // "Wave files (*.wav)": the description, which doubles as the file dialog's name filter.
    static QString getDescription(const Nls& nls);
};
