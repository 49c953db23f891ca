#include "disk.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store::disk {

namespace {

void setWhy(QString* why, const QString& text) {
    if (why) *why = text;
}

// rename() that fails instead of replacing an existing target.
int renameNoReplace(const QByteArray& from, const QByteArray& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // File systems without RENAME_NOREPLACE: check first. Only this program writes the folder.
    struct stat st;
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.constData(), to.constData());
}

} // namespace

QString errnoText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

bool syncFolder(const QString& folder, QString* why) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        setWhy(why, QStringLiteral("cannot open the folder %1: %2").arg(folder, errnoText(errno)));
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // EINVAL: the file system has nothing to sync
    const int err = errno;
    ::close(fd);
    if (!ok) setWhy(why, QStringLiteral("cannot sync the folder %1: %2").arg(folder, errnoText(err)));
    return ok;
}

bool ensureFolder(const QString& folder, QString* why) {
    if (folder.isEmpty()) {
        setWhy(why, QStringLiteral("no folder for the program's data (is HOME set?)"));
        return false;
    }
    const QFileInfo info(folder);
    if (info.isDir()) return true;
    if (info.exists() || info.isSymLink()) {
        setWhy(why, QStringLiteral("%1 is not a folder").arg(folder));
        return false;
    }
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        setWhy(why, QStringLiteral("cannot create the folder %1").arg(folder));
        return false;
    }
    syncFolder(QFileInfo(QDir::cleanPath(folder)).absolutePath());
    return true;
}

QString renameAside(const QString& path, const QString& tag, QString* why) {
    const QString base =
        QStringLiteral("%1.%2-%3")
            .arg(path, tag, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n);
        if (renameNoReplace(from, QFile::encodeName(target)) == 0) {
            syncFolder(QFileInfo(path).absolutePath());
            return target;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) {
            setWhy(why, errnoText(errno));
            return {};
        }
    }
    setWhy(why, QStringLiteral("too many files set aside already"));
    return {};
}

bool writeFileDurably(const QString& path, const QByteArray& bytes, QString* why) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setWhy(why, file.errorString());
        return false;
    }
    // QSaveFile::commit() syncs too but ignores a failed sync; a failed sync must not pass.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fdatasync(file.handle()) != 0) {
        const QString error = file.error() != QFileDevice::NoError ? file.errorString() : errnoText(errno);
        file.cancelWriting();
        file.commit();
        setWhy(why, error);
        return false;
    }
    if (!file.commit()) {
        setWhy(why, file.errorString());
        return false;
    }
    return syncFolder(QFileInfo(path).absolutePath(), why);
}

} // namespace store::disk
