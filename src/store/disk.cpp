#include "disk.h"

#include "i18n/language.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store::disk {

// ---- The system's steps ------------------------------------------------------------------------

int Ops::open(const char* path, int flags, mode_t mode) {
    int fd;
    do
        fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t Ops::write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

ssize_t Ops::pwrite(int fd, const void* data, size_t size, off_t offset) {
    return ::pwrite(fd, data, size, offset);
}

int Ops::fsync(int fd) {
    return ::fsync(fd);
}

int Ops::fdatasync(int fd) {
    return ::fdatasync(fd);
}

int Ops::close(int fd) {
    return ::close(fd);
}

int Ops::link(int fd, const char* path) {
    // The open file by its /proc name: linkat() with AT_EMPTY_PATH would need a capability.
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

int Ops::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int Ops::renameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // File systems without RENAME_NOREPLACE: check first. Only this program writes the folder.
    struct stat st;
    if (::lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from, to);
}

int Ops::unlink(const char* path) {
    return ::unlink(path);
}

int Ops::mkdir(const char* path, mode_t mode) {
    return ::mkdir(path, mode);
}

int Ops::syncFolder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // EINVAL: the file system has nothing to sync
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok ? 0 : -1;
}

namespace {

Ops systemOps;
std::atomic<Ops*> inUse{&systemOps};

void setWhy(QString* why, const QString& text) {
    if (why) *why = text;
}

// Whether files can be made without a name and named once whole (as QSaveFile does): a power
// cut or a kill in the middle of a save then leaves no stray file behind.
bool canMakeUnnamedFiles() {
#ifdef O_TMPFILE
    static const bool procfs = ::access("/proc/self/fd", X_OK) == 0;
    return procfs;
#else
    return false;
#endif
}

// "<path>.XXXXXX", as QSaveFile names its new file.
QByteArray tempName(const QByteArray& path) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = path + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

} // namespace

Ops& ops() {
    return *inUse.load(std::memory_order_acquire);
}

void setOps(Ops* ops) {
    inUse.store(ops ? ops : &systemOps, std::memory_order_release);
}

// ---- The store's steps ---------------------------------------------------------------------------

QString errnoText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

bool syncFolder(const QString& folder, QString* why) {
    if (ops().syncFolder(QFile::encodeName(folder).constData()) == 0) return true;
    setWhy(why, i18n::translate("Store", "%1 klasörü diske işlenemiyor: %2").arg(folder, errnoText(errno)));
    return false;
}

bool ensureFolder(const QString& folder, QString* why) {
    if (folder.isEmpty()) {
        setWhy(why, i18n::translate("Store", "programın verileri için klasör yok (HOME tanımlı mı?)"));
        return false;
    }
    const QFileInfo info(folder);
    if (info.isDir()) return true;
    if (info.exists() || info.isSymLink()) {
        setWhy(why, i18n::translate("Store", "%1 bir klasör değil").arg(folder));
        return false;
    }
    // The missing levels, outermost first.
    QStringList missing;
    for (QString at = QDir::cleanPath(info.absoluteFilePath());;) {
        const QFileInfo level(at);
        if (level.exists() || level.isSymLink()) break;
        missing.prepend(at);
        const QString parent = level.absolutePath();
        if (parent == at) break;
        at = parent;
    }
    for (const QString& level : std::as_const(missing)) {
        if (ops().mkdir(QFile::encodeName(level).constData(), 0777) != 0 && errno != EEXIST) {
            setWhy(why,
                   i18n::translate("Store", "%1 klasörü oluşturulamıyor: %2").arg(level, errnoText(errno)));
            return false;
        }
    }
    if (!QFileInfo(folder).isDir()) {
        setWhy(why, i18n::translate("Store", "%1 klasörü oluşturulamıyor").arg(folder));
        return false;
    }
    // A new folder is only as durable as its name in its parent: a file synced into a folder
    // whose name a power cut takes away is lost with it.
    for (const QString& level : std::as_const(missing))
        syncFolder(QFileInfo(level).absolutePath());
    return true;
}

QString renameAside(const QString& path, const QString& tag, QString* why) {
    const QString base =
        QStringLiteral("%1.%2-%3")
            .arg(path, tag, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n);
        if (ops().renameNoReplace(from.constData(), QFile::encodeName(target).constData()) == 0) {
            syncFolder(QFileInfo(path).absolutePath());
            return target;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) {
            setWhy(why, errnoText(errno));
            return {};
        }
    }
    setWhy(why, i18n::translate("Store", "kenara alınmış dosya zaten çok fazla"));
    return {};
}

bool writeAll(int fd, QByteArrayView bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ops().write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// The new file is written whole and synced before it gets the old one's name, and the folder is
// synced after: a power cut at any point leaves the old file or the new one, whole.
bool writeFileDurably(const QString& path, const QByteArray& bytes, QString* why) {
    Ops& os = ops();
    // Through symbolic links to the file they name, as QSaveFile writes.
    QFileInfo final(path);
    for (int hops = 0; hops < 40 && final.isSymLink(); ++hops)
        final.setFile(final.symLinkTarget());
    const QByteArray target = QFile::encodeName(final.filePath());
    const QString folder = final.absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    QByteArray temp; // the new file's name, once it has one
    int fd = -1;
#ifdef O_TMPFILE
    if (canMakeUnnamedFiles()) fd = os.open(folderName.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    if (fd < 0) {
        // No unnamed files here: a named one, left behind only by a crash in the middle.
        for (int attempt = 0; attempt < 16; ++attempt) {
            temp = tempName(target);
            fd = os.open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0 || errno != EEXIST) break;
        }
        if (fd < 0) {
            setWhy(why, i18n::translate("Store", "%1 içinde dosya oluşturulamıyor: %2")
                            .arg(folder, errnoText(errno)));
            return false;
        }
    }
    const auto fail = [&](const QString& what) {
        const int err = errno;
        if (fd >= 0) os.close(fd);
        if (!temp.isEmpty()) os.unlink(temp.constData());
        setWhy(why, QStringLiteral("%1: %2").arg(what, errnoText(err)));
        return false;
    };
    // The replaced file's permissions, as QSaveFile keeps them.
    struct stat old;
    if (::stat(target.constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    if (!writeAll(fd, bytes)) return fail(i18n::translate("Store", "yeni dosya yazılamıyor"));
    // Synced before it is named: a name that survives a power cut must not lead to lost data.
    if (os.fdatasync(fd) != 0) return fail(i18n::translate("Store", "yeni dosya diske işlenemiyor"));
    if (temp.isEmpty()) {
        for (int attempt = 0; attempt < 16; ++attempt) {
            const QByteArray name = tempName(target);
            if (os.link(fd, name.constData()) == 0) {
                temp = name;
                break;
            }
            if (errno != EEXIST) break;
        }
        if (temp.isEmpty()) return fail(i18n::translate("Store", "yeni dosyaya ad verilemiyor"));
    }
    const int closed = os.close(fd);
    fd = -1;
    if (closed != 0) return fail(i18n::translate("Store", "yeni dosya kapatılamıyor"));
    if (os.rename(temp.constData(), target.constData()) != 0)
        return fail(i18n::translate("Store", "yeni dosya yerine konamıyor"));
    return syncFolder(folder, why);
}

QDateTime processStart() {
    // The 22nd field of /proc/self/stat: clock ticks from the boot to the start, on the clock
    // that CLOCK_BOOTTIME reads; the wall clock's time at the boot is not trusted (it moves
    // when the clock is set).
    char buf[1024];
    const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd >= 0 ? ::read(fd, buf, sizeof buf - 1) : -1;
    if (fd >= 0) ::close(fd);
    timespec now{};
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (n > 0 && perSecond > 0 && ::clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const QByteArray line(buf, n);
        // The fields after the command's name, which may hold spaces and parentheses.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        bool ok = false;
        const qint64 ticks = fields.size() > 19 ? fields.at(19).toLongLong(&ok) : 0;
        if (ok) {
            const qint64 ageMs =
                qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000 - ticks * 1000 / perSecond;
            // A tick's worth earlier: the start is never taken for later than it was.
            return QDateTime::currentDateTime().addMSecs(-std::max<qint64>(0, ageMs) - 1000 / perSecond - 1);
        }
    }
    return QDateTime::currentDateTime();
}

int removeStaleTemporaries(const QString& folder, const QStringList& names, const QDateTime& before) {
    if (folder.isEmpty() || names.isEmpty()) return 0;
    QStringList escaped;
    for (const QString& name : names)
        escaped << QRegularExpression::escape(name);
    // Exactly as tempName() makes them.
    const QRegularExpression ours(
        QStringLiteral("^(%1)\\.[A-Za-z0-9]{6}$").arg(escaped.join(QLatin1Char('|'))));
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !ours.match(entry.fileName()).hasMatch()) continue;
        if (entry.lastModified() >= before) continue;
        if (ops().unlink(QFile::encodeName(entry.filePath()).constData()) == 0) ++removed;
    }
    if (removed) syncFolder(folder);
    return removed;
}

} // namespace store::disk
