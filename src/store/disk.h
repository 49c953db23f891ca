#pragma once
// File system steps the store needs beyond what Qt offers: folder syncs, renames that never
// replace what is already there, and files replaced whole. Every step that changes the disk goes
// through one seam, Ops, so that a test can record the steps and cut the power between them.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace store::disk {

// The steps that change files and folders, as the system calls them: each returns what the
// system call returns (-1 with errno on failure). The base class calls the system; a test
// derives from it to record. Reads, stats and permission changes go to the system directly:
// nothing a power cut could lose is in them.
class Ops {
public:
    virtual ~Ops() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual ssize_t pwrite(int fd, const void* data, size_t size, off_t offset);
    virtual int fsync(int fd);
    virtual int fdatasync(int fd);
    virtual int close(int fd);
    // Gives a file opened with O_TMPFILE a name; fails if the name is taken.
    virtual int link(int fd, const char* path);
    virtual int rename(const char* from, const char* to);
    // rename() that fails with EEXIST instead of replacing an existing target.
    virtual int renameNoReplace(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int mkdir(const char* path, mode_t mode);
    // Makes the names made, renamed or removed in `folder` survive a power cut.
    virtual int syncFolder(const char* folder);
};

// The steps in use: the system's unless a test set others.
Ops& ops();
// For tests: from now on the store's steps go to `ops` (nullptr: the system's). Set while no
// store object is writing; `ops` must outlive its use.
void setOps(Ops* ops);

// Makes a rename or a new name in `folder` survive a power cut.
bool syncFolder(const QString& folder, QString* why = nullptr);

// Creates `folder` and its parents when missing, each new level made durable in its parent;
// false (with why) if it is not a folder after.
bool ensureFolder(const QString& folder, QString* why = nullptr);

// Renames `path` (file or folder) to "<path>.<tag>-YYYYMMDD-HHMMSS", adding "-2", "-3"... when
// that name is taken; never replaces anything. Returns the new path, or an empty string (with
// why) when it could not be renamed.
QString renameAside(const QString& path, const QString& tag, QString* why = nullptr);

// Writes all of `bytes` to `fd` through the seam, again after an interruption. False, with errno
// set (EIO for a write that took nothing), when it could not.
bool writeAll(int fd, QByteArrayView bytes);

// Replaces `path` with `bytes` atomically and durably (a new file, synced, renamed over the old
// one, the folder synced). False, with why, on any failure; what was there before stays.
bool writeFileDurably(const QString& path, const QByteArray& bytes, QString* why = nullptr);

// When this process started (to the second, rounded down); the current time if the system
// does not say.
QDateTime processStart();

// Removes what a crash in the middle of writeFileDurably() left in `folder`: files named
// "<name>.XXXXXX" (six letters or digits) for a `name` in `names`, last changed before `before`
// (a file of a program still writing it is newer). Returns how many were removed.
int removeStaleTemporaries(const QString& folder, const QStringList& names,
                           const QDateTime& before = processStart());

// strerror text for errno, in one line.
QString errnoText(int err);

} // namespace store::disk
