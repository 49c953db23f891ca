#pragma once
// Sound output: plays one wave file at a time, returns at once, and a new cue replaces one
// that still plays.
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // False when there is no audio device: cues are then skipped.
    virtual bool available() const = 0;
    virtual void play(const QString& path) = 0;
    // Makes the cues ready before they are first needed (the device found, each file decoded),
    // away from the caller's thread; returns at once.
    virtual void prepare(const QStringList& paths) { (void)paths; }
};

// Qt Multimedia playback on a thread of its own: finding the device, opening its stream and
// decoding a file never hold up the GUI thread. The default output.
std::unique_ptr<SoundOutput> makeQtSoundOutput();

SoundOutput& soundOutput();
// Replaces the output (tests record the cues instead of playing them).
void setSoundOutput(std::unique_ptr<SoundOutput> output);

// Checks that a file is a wave file the output can decode: RIFF/WAVE with plain PCM data.
// Returns an empty text when it is, otherwise why not.
QString checkWaveFile(const QString& path);

} // namespace platform
