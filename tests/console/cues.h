#pragma once
// The sound cues beside a test executable, spoiled for the length of a test and put back after
// it: a cue damaged, missing or replaced by something that is no plain file, or the whole
// folder gone.
#include <QByteArray>
#include <QString>

// One cue file. What stands in its place when the test ends is removed, and the cue as it was
// before is written back.
class CueFile {
public:
    explicit CueFile(const QString& name);
    ~CueFile();
    CueFile(const CueFile&) = delete;
    CueFile& operator=(const CueFile&) = delete;

    bool write(const QByteArray& bytes);
    bool remove();
    // The cue as it was before the test; empty if there was none.
    const QByteArray& original() const { return m_saved; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    QByteArray m_saved;
    bool m_existed = false;
};

// The whole cue folder moved aside.
class SoundFolderAway {
public:
    SoundFolderAway();
    ~SoundFolderAway();
    SoundFolderAway(const SoundFolderAway&) = delete;
    SoundFolderAway& operator=(const SoundFolderAway&) = delete;

    bool moved() const;

private:
    QString m_path, m_away;
};
