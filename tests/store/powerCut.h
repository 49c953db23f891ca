#pragma once
// A file system that records every step the store takes, and a model of what a power cut after
// any step can leave on the disk.
//
// The model, kept simple and no kinder than POSIX promises:
// - A file's data reaches the disk only through fsync or fdatasync of that file: the sync makes
//   every earlier write to the file durable, with the size it gives the file. Nothing else does.
// - A name made, renamed or removed in a folder (a file created or linked, a folder made, a
//   rename, an unlink) is durable once that folder is synced after it. Syncing a file does not
//   make its name durable, and a folder's own name lives in its parent.
// - Whatever is not durable at the cut may or may not be on the disk: any subset of the writes,
//   in any order, a write possibly cut short (a prefix of it kept). Names of one folder that are
//   not durable are kept or lost each on its own, and those kept are applied in the order they
//   were made, so a rename leaves the old name or the new one; a rename whose source is not there
//   does nothing. A write past bytes that never reached the disk leaves zeros before it.
// - A file or folder under a folder whose name did not survive is gone with it.
// - The recorded folder itself is there, durable, and empty when the recording starts.
#include "store/disk.h"

#include <QByteArray>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace powercut {

// One step that changes the disk, or a mark the test put between them.
struct Step {
    enum class Kind { Create, Link, Mkdir, Rename, Unlink, Write, Sync, SyncFolder, Mark };
    explicit Step(Kind kind, QString name = {}, QString to = {}, int file = -1, qint64 at = 0,
                  QByteArray bytes = {})
        : kind(kind)
        , name(std::move(name))
        , to(std::move(to))
        , file(file)
        , at(at)
        , bytes(std::move(bytes)) {}
    Kind kind;
    QString name;     // relative to the recorded folder; a rename's source; the folder synced ("" the
                      // recorded one); a mark's label. Create with no name: a file made with O_TMPFILE.
    QString to;       // a rename's target
    int file;         // Create, Link, Write, Sync (its name, when it has one, in `name`)
    qint64 at;        // Write: its offset; Mark: its number
    QByteArray bytes; // Write: the bytes written; Mark: its payload
};

// A fault planted on purpose: the recorder skips such steps, as if the store had not taken
// them, and tells the store they were done.
enum class Plant {
    None,
    DataSyncBeforeRename,  // every fdatasync (the new file's, before its rename)
    FolderSyncAfterRename, // the folder sync that follows a rename
    ResultsSync,           // every fsync (the results log's, after each line)
    ResultsFolderSync,     // the folder sync that follows a sync of results.csv
    NewFolderSync,         // syncs of the folders above the data folder (a new folder's name)
    OutboxSync,            // every sync of the hall's outbox (after each result it queues)
};

// The store's steps, done in `root` and recorded in the order they were done (from any thread).
class Recorder : public store::disk::Ops {
public:
    explicit Recorder(const QString& root, Plant plant = Plant::None, const QString& dataFolder = {});

    std::vector<Step> steps() const;
    // A mark between the steps, for the test to find later.
    void mark(const QString& label, qint64 number, const QByteArray& payload = {});
    // The next fsync or fdatasync of a file whose name ends with `suffix` fails with `err`
    // without syncing, as a full disk makes it.
    void failNextSync(const QString& suffix, int err);
    int failedSyncs() const;
    // While held, the steps of every other thread wait: what this thread does and marks is then
    // in the record before anything they do.
    void hold(bool on);
    // Steps the model cannot follow (say, O_TRUNC); empty when there were none.
    QString unsupported() const;

    int open(const char* path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) override;
    int fsync(int fd) override;
    int fdatasync(int fd) override;
    int close(int fd) override;
    int link(int fd, const char* path) override;
    int rename(const char* from, const char* to) override;
    int renameNoReplace(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int mkdir(const char* path, mode_t mode) override;
    int syncFolder(const char* folder) override;

private:
    struct Open {
        int file;
        bool append;
        QString name;
    };
    // The name relative to the root; false outside it.
    bool relative(const char* path, QString* name) const;
    int sync(int fd, bool data);
    void add(Step step);
    void gate();

    const QString m_root;
    const Plant m_plant;
    const QString m_dataFolder; // relative to the root
    std::mutex m_gateMutex;
    std::condition_variable m_gateOpen;
    bool m_held = false;
    std::thread::id m_holder;
    mutable std::mutex m_mutex;
    std::vector<Step> m_steps;
    std::map<int, Open> m_open;                         // by descriptor
    std::map<std::pair<quint64, quint64>, int> m_files; // by device and inode
    std::map<std::thread::id, size_t> m_last;           // each thread's last step
    int m_nextFile = 0;
    QString m_failSuffix;
    int m_failErrno = 0;
    int m_failed = 0;
    QString m_unsupported;
};

// A way the steps not yet durable at the cut reached the disk.
struct Variant {
    explicit Variant(QString name, std::vector<int> applied = {}, int torn = -1, qint64 tornKeeps = 0)
        : name(std::move(name))
        , applied(std::move(applied))
        , torn(torn)
        , tornKeeps(tornKeeps) {}
    QString name;
    std::vector<int> applied; // indices of steps, in the order they reached the disk
    int torn;                 // one of them, cut short
    qint64 tornKeeps;         // the bytes of it kept
};

// A folder's contents: folders and files by name relative to it.
struct Folder {
    QSet<QString> folders;
    QMap<QString, QByteArray> files;
    bool operator==(const Folder&) const = default;
    QByteArray key() const; // equal for equal contents
    // Writes it into `path`, which must be empty; false when it cannot.
    bool writeTo(const QString& path) const;
};

// The disk as the steps left it, step by step: what is durable, and what is not yet.
class Disk {
public:
    explicit Disk(const std::vector<Step>& steps);

    // The cut comes after steps [0, at): replays up to there (only forward).
    void cutAt(int at);
    int cut() const { return m_at; }
    // The steps done before the cut that are not durable, in the order they were done.
    std::vector<int> pending() const;
    // None kept, all kept, each write cut short (with those before it kept; each write at a
    // length of its own, the same at every cut), and `subsets` random subsets in random orders.
    std::vector<Variant> variants(QRandomGenerator& random, int subsets = 16) const;
    Folder build(const Variant& v) const;

private:
    struct Entry {
        bool folder = false;
        int file = -1;
    };
    using Names = std::map<QString, Entry>;
    void applyName(Names& names, const Step& s) const;
    static void applyWrite(QByteArray& content, const Step& s, qint64 keep);

    const std::vector<Step>& m_steps;
    int m_at = 0;
    Names m_names;                           // durable
    std::vector<int> m_pendingNames;         // steps, in order
    std::map<int, QByteArray> m_data;        // durable, by file
    std::map<int, std::vector<int>> m_dirty; // writes not yet synced, by file
};

} // namespace powercut
