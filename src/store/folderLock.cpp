/*
 * Takes the lock in the constructor: it opens the file, creating it only when absent, falls back
 * to read-only if access is denied, then calls flock() without waiting. A return before flock()
 * leaves the outcome at Failed with the reason in m_why. The descriptor stays open only while the
 * lock is held.
 */
#include "folderLock.h"

#include "disk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace store {

FolderLock::FolderLock(const QString& folder)
    : m_folder(folder) {
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QLatin1String(kFileName)));
    m_fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0 && errno == ENOENT) {
        if (!disk::ensureFolder(folder, &m_why)) return;
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    }
    // A read-only lock file (or folder) still locks: flock() needs no write access.
    if (m_fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        m_why = disk::errnoText(errno);
        return;
    }
    int rc;
    do
        rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_outcome = Outcome::Held;
        return;
    }
    // Saved first, since close() may change errno.
    const int err = errno;
    ::close(m_fd);
    m_fd = -1;
    if (err == EWOULDBLOCK) {
        m_outcome = Outcome::InUse;
        return;
    }
    m_why = disk::errnoText(err);
}

FolderLock::~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

} // namespace store
