#include "cues.h"

#include "forms/formMain.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CueFile::CueFile(const QString& name)
    : m_path(platform::soundFolder() + name) {
    QFile f(m_path);
    m_existed = f.open(QIODevice::ReadOnly);
    if (m_existed) m_saved = f.readAll();
}

CueFile::~CueFile() {
    // Whatever the test left there may be no plain file (opening a named pipe to write would
    // wait for a reader): it goes first.
    QFile::remove(m_path);
    if (!m_existed) return;
    QFile f(m_path);
    if (f.open(QIODevice::WriteOnly)) f.write(m_saved);
}

bool CueFile::write(const QByteArray& bytes) {
    QFile f(m_path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool CueFile::remove() {
    return QFile::remove(m_path);
}

SoundFolderAway::SoundFolderAway()
    : m_path(QDir::cleanPath(platform::soundFolder()))
    , m_away(m_path + QStringLiteral(".away")) {
    QDir().rename(m_path, m_away);
}

SoundFolderAway::~SoundFolderAway() {
    QDir().rename(m_away, m_path);
}

bool SoundFolderAway::moved() const {
    return !QFileInfo::exists(m_path) && QFileInfo::exists(m_away);
}
