#pragma once
// Failures of the alarm sound: a sound file that cannot be used, and an audio device that
// refuses the sound or fails while playing it.
#include "utils/core/Failure.h"

// A sound file that is missing, unreadable or not a WAVE sound.
class SoundFileFailure : public Failure {
public:
    explicit SoundFileFailure(const QString& message) : Failure(QStringLiteral("SoundFileFailure"), message) {}
};

// The audio device refused the sound's format or failed while playing.
class AudioFailure : public Failure {
public:
    explicit AudioFailure(const QString& message) : Failure(QStringLiteral("AudioFailure"), message) {}
};
