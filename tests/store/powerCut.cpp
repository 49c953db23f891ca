/*
 * Performs file operations on the real disk while noting each successful one as a numbered step,
 * then replays those steps to work out which folder contents a power cut could leave. Recorder
 * does the first half: its operations pass a gate, then hold one mutex across both the real call
 * and the noting, so the order of steps is the order of effects. Disk takes the finished list:
 * cutAt moves forward and sorts steps into durable and pending, variants picks which pending ones
 * survived, and build turns such a pick into a Folder. Files are followed by number rather than by
 * name, so data stays with its file through links and renames.
 */
#include "powerCut.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace powercut {

namespace {

using Kind = Step::Kind;

// "a/b/c" gives "a/b", and a name with no slash gives the empty string, which is also how the
// recorded folder itself is named in a SyncFolder step.
QString parentOf(const QString& name) {
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.left(slash);
}

// These are the steps a folder sync makes durable; build also uses this to pick out the ones it
// must apply in recorded order.
bool isName(Kind k) {
    return k == Kind::Create || k == Kind::Link || k == Kind::Mkdir || k == Kind::Rename || k == Kind::Unlink;
}

// The folder a step of names changes.
QString folderOf(const Step& s) {
    // A rename counts for its target's folder: renaming "a/x" to "b/y" waits for a sync of "b".
    return parentOf(s.kind == Kind::Rename ? s.to : s.name);
}

} // namespace

// ---- Recorder ----------------------------------------------------------------------------------

Recorder::Recorder(const QString& root, Plant plant, const QString& dataFolder)
    : m_root(QDir::cleanPath(QDir(root).absolutePath()))
    , m_plant(plant)
    , m_dataFolder(dataFolder) {}

// Returns a copy, so recording can go on meanwhile. Disk keeps only a reference to the vector it
// is given, so the caller must keep this copy alive as long as the Disk.
std::vector<Step> Recorder::steps() const {
    std::lock_guard lock(m_mutex);
    return m_steps;
}

// Does not pass the gate, so a mark is never kept waiting by hold. It counts as this thread's last
// step, so a mark between a rename and its folder sync stops the plants in syncFolder from
// matching.
void Recorder::mark(const QString& label, qint64 number, const QByteArray& payload) {
    std::lock_guard lock(m_mutex);
    add(Step(Kind::Mark, label, {}, -1, number, payload));
}

// One failure is armed at a time: a second call replaces the first, and an empty suffix disarms
// it.
void Recorder::failNextSync(const QString& suffix, int err) {
    std::lock_guard lock(m_mutex);
    m_failSuffix = suffix;
    m_failErrno = err;
}

int Recorder::failedSyncs() const {
    std::lock_guard lock(m_mutex);
    return m_failed;
}

QString Recorder::unsupported() const {
    std::lock_guard lock(m_mutex);
    return m_unsupported;
}

// The calling thread becomes the holder and is the one let through. The gate has a mutex of its
// own, so threads waiting there do not block the holder's steps or marks, which need m_mutex.
void Recorder::hold(bool on) {
    {
        std::lock_guard lock(m_gateMutex);
        m_held = on;
        m_holder = std::this_thread::get_id();
    }
    m_gateOpen.notify_all();
}

// Must be called before m_mutex is taken: a thread waiting here with m_mutex locked would stop the
// holder too, and the gate might never open.
void Recorder::gate() {
    std::unique_lock lock(m_gateMutex);
    m_gateOpen.wait(lock, [&] { return !m_held || std::this_thread::get_id() == m_holder; });
}

// The path must be absolute to match, since m_root is. On false, `name` is left as it was.
bool Recorder::relative(const char* path, QString* name) const {
    const QString p = QDir::cleanPath(QFile::decodeName(path));
    if (p == m_root) {
        name->clear();
        return true;
    }
    // The slash keeps a sibling out: with root "/t/a", "/t/ab/x" is outside and "/t/a/x" becomes
    // "x".
    if (!p.startsWith(m_root + QLatin1Char('/'))) return false;
    *name = p.mid(m_root.size() + 1);
    return true;
}

// The caller holds m_mutex. The index is taken before the push, so it is that of the new step.
void Recorder::add(Step step) {
    m_last[std::this_thread::get_id()] = m_steps.size();
    m_steps.push_back(std::move(step));
}

int Recorder::open(const char* path, int flags, mode_t mode) {
    gate();
    std::lock_guard lock(m_mutex);
    QString name;
    const bool inside = relative(path, &name);
    // On Linux O_TMPFILE includes the bits of O_DIRECTORY, so the whole mask is compared; testing
    // for a nonzero result would also match a plain folder open.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    struct stat st;
    // Looked up before the open, since afterwards a file just created and an old one look the
    // same.
    const bool existed = !unnamed && ::lstat(path, &st) == 0;
    const int fd = Ops::open(path, flags, mode);
    if (fd < 0 || !inside) return fd;
    ::fstat(fd, &st);
    const auto inode = std::pair(quint64(st.st_dev), quint64(st.st_ino));
    int file;
    // A new file gets a fresh number even if its inode is already in the map: the system may reuse
    // the inode of a deleted file, and the old file's writes must not be taken for this one's.
    if (unnamed || !existed) {
        file = m_nextFile++;
        m_files[inode] = file;
        add(Step(Kind::Create, unnamed ? QString() : name, {}, file));
    } else {
        const auto known = m_files.find(inode);
        if (known == m_files.end()) {
            // Its earlier contents were never recorded, so a replay would start it empty. The run
            // goes on, and the test learns of it through unsupported().
            m_unsupported += QStringLiteral("%1 is from before the recording; ").arg(name);
            file = m_nextFile++;
            m_files[inode] = file;
        } else {
            file = known->second;
        }
        if (flags & O_TRUNC) m_unsupported += QStringLiteral("%1 opened with O_TRUNC; ").arg(name);
    }
    m_open[fd] = {file, (flags & O_APPEND) != 0, unnamed ? QString() : name};
    return fd;
}

ssize_t Recorder::write(int fd, const void* data, size_t size) {
    gate();
    std::lock_guard lock(m_mutex);
    const auto it = m_open.find(fd);
    if (it == m_open.end()) return Ops::write(fd, data, size);
    // The offset is found before the write, which moves it. An append lands at the file's end
    // whatever the descriptor's position is, so there the size is used.
    qint64 offset;
    if (it->second.append) {
        struct stat st;
        ::fstat(fd, &st);
        offset = st.st_size;
    } else {
        offset = ::lseek(fd, 0, SEEK_CUR);
    }
    const ssize_t n = Ops::write(fd, data, size);
    // Only the bytes actually written are recorded: a short write of 3 out of 10 makes a step of 3
    // bytes.
    if (n > 0)
        add(Step(Kind::Write, {}, {}, it->second.file, offset,
                 QByteArray(static_cast<const char*>(data), n)));
    return n;
}

ssize_t Recorder::pwrite(int fd, const void* data, size_t size, off_t offset) {
    gate();
    std::lock_guard lock(m_mutex);
    const ssize_t n = Ops::pwrite(fd, data, size, offset);
    const auto it = m_open.find(fd);
    if (n > 0 && it != m_open.end())
        add(Step(Kind::Write, {}, {}, it->second.file, offset,
                 QByteArray(static_cast<const char*>(data), n)));
    return n;
}

// Three outcomes: an armed failure returns -1, a planted fault returns 0, and neither of these
// syncs or records anything; otherwise the real sync runs and is recorded if it succeeds. The
// armed failure is checked first, so it wins over a plant.
int Recorder::sync(int fd, bool data) {
    gate();
    std::lock_guard lock(m_mutex);
    const auto it = m_open.find(fd);
    if (it != m_open.end() && !m_failSuffix.isEmpty() && it->second.name.endsWith(m_failSuffix)) {
        // Clearing the suffix makes the failure happen once; the next sync of the same file goes
        // through.
        m_failSuffix.clear();
        ++m_failed;
        errno = m_failErrno;
        return -1;
    }
    if ((m_plant == Plant::DataSyncBeforeRename && data) || (m_plant == Plant::ResultsSync && !data) ||
        (m_plant == Plant::OutboxSync && it != m_open.end() &&
         it->second.name.endsWith(QLatin1String("hall-outbox.jsonl"))))
        return 0;
    const int r = data ? Ops::fdatasync(fd) : Ops::fsync(fd);
    if (r == 0 && it != m_open.end()) add(Step(Kind::Sync, it->second.name, {}, it->second.file));
    return r;
}

int Recorder::fsync(int fd) {
    return sync(fd, false);
}

int Recorder::fdatasync(int fd) {
    return sync(fd, true);
}

int Recorder::close(int fd) {
    gate();
    std::lock_guard lock(m_mutex);
    m_open.erase(fd);
    return Ops::close(fd);
}

int Recorder::link(int fd, const char* path) {
    gate();
    std::lock_guard lock(m_mutex);
    const int r = Ops::link(fd, path);
    QString name;
    const auto it = m_open.find(fd);
    if (r == 0 && relative(path, &name) && it != m_open.end()) {
        add(Step(Kind::Link, name, {}, it->second.file));
        // A file made with O_TMPFILE has an empty name until now. From here on, failNextSync and
        // the outbox plant can match it by its name.
        it->second.name = name;
    }
    return r;
}

int Recorder::rename(const char* from, const char* to) {
    gate();
    std::lock_guard lock(m_mutex);
    const int r = Ops::rename(from, to);
    QString a, b;
    if (r == 0 && relative(from, &a) && relative(to, &b)) add(Step(Kind::Rename, a, b));
    return r;
}

int Recorder::renameNoReplace(const char* from, const char* to) {
    gate();
    std::lock_guard lock(m_mutex);
    const int r = Ops::renameNoReplace(from, to);
    QString a, b;
    if (r == 0 && relative(from, &a) && relative(to, &b)) add(Step(Kind::Rename, a, b));
    return r;
}

int Recorder::unlink(const char* path) {
    gate();
    std::lock_guard lock(m_mutex);
    const int r = Ops::unlink(path);
    QString name;
    if (r == 0 && relative(path, &name)) add(Step(Kind::Unlink, name));
    return r;
}

int Recorder::mkdir(const char* path, mode_t mode) {
    gate();
    std::lock_guard lock(m_mutex);
    const int r = Ops::mkdir(path, mode);
    QString name;
    if (r == 0 && relative(path, &name)) add(Step(Kind::Mkdir, name));
    return r;
}

int Recorder::syncFolder(const char* folder) {
    gate();
    std::lock_guard lock(m_mutex);
    QString name;
    if (!relative(folder, &name)) return Ops::syncFolder(folder);
    // This thread's step before: another thread's may come between.
    const auto mine = m_last.find(std::this_thread::get_id());
    // Points into m_steps, so it must not be used after the add below, which may move the vector's
    // storage.
    const Step* last = mine == m_last.end() ? nullptr : &m_steps[mine->second];
    const bool planted = (m_plant == Plant::FolderSyncAfterRename && last && last->kind == Kind::Rename) ||
                         (m_plant == Plant::NewFolderSync && name != m_dataFolder) ||
                         (m_plant == Plant::ResultsFolderSync && last && last->kind == Kind::Sync &&
                          last->name.endsWith(QLatin1String("results.csv")));
    // A skipped sync adds no step, so this thread's last step stays the same, and a second folder
    // sync straight after the same rename is skipped too.
    if (planted) return 0;
    const int r = Ops::syncFolder(folder);
    if (r == 0) add(Step(Kind::SyncFolder, name));
    return r;
}

// ---- Folder ------------------------------------------------------------------------------------

QByteArray Folder::key() const {
    // Sizes and zero bytes mark where each name and content ends, so different contents do not run
    // together into the same input: file "a" holding "xy" is fed as "f a", zero, "2", zero, "xy".
    QCryptographicHash h(QCryptographicHash::Sha1);
    // A QSet has no fixed order, so equal sets could otherwise give different keys. The QMap of
    // files is already ordered by name.
    QStringList sorted(folders.begin(), folders.end());
    sorted.sort();
    for (const QString& f : std::as_const(sorted))
        h.addData(QByteArray("d ") + f.toUtf8() + '\0');
    for (auto it = files.begin(); it != files.end(); ++it) {
        h.addData(QByteArray("f ") + it.key().toUtf8() + '\0' + QByteArray::number(it.value().size()) + '\0');
        h.addData(it.value());
    }
    return h.result();
}

bool Folder::writeTo(const QString& path) const {
    QStringList sorted(folders.begin(), folders.end());
    sorted.sort(); // a folder before what is in it
    for (const QString& f : std::as_const(sorted))
        if (!QDir().mkpath(path + QLatin1Char('/') + f)) return false;
    // Folders come first because opening a QFile does not create the folder it lies in. On a
    // failure, what was written before it stays.
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile file(path + QLatin1Char('/') + it.key());
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size()) return false;
    }
    return true;
}

// ---- Disk --------------------------------------------------------------------------------------

Disk::Disk(const std::vector<Step>& steps)
    : m_steps(steps) {}

// `at` may be at most the number of steps. A value below the current cut changes nothing, so a
// test going back needs a new Disk.
void Disk::cutAt(int at) {
    for (; m_at < at; ++m_at) {
        const Step& s = m_steps[size_t(m_at)];
        switch (s.kind) {
        case Kind::Create:
            if (!s.name.isEmpty()) m_pendingNames.push_back(m_at); // else a file without a name yet
            break;
        case Kind::Link:
        case Kind::Mkdir:
        case Kind::Rename:
        case Kind::Unlink:
            m_pendingNames.push_back(m_at);
            break;
        case Kind::Write:
            m_dirty[s.file].push_back(m_at);
            break;
        case Kind::Sync: {
            // The writes are applied in recorded order, so where two overlap the later one wins.
            // Clearing the list then keeps them out of pending().
            QByteArray& data = m_data[s.file];
            for (const int w : m_dirty[s.file])
                applyWrite(data, m_steps[size_t(w)], -1);
            m_dirty[s.file].clear();
            break;
        }
        case Kind::SyncFolder: {
            // Names of other folders stay pending, in their order. After creating "a/x" and "b/y",
            // a sync of "a" makes only "a/x" durable.
            std::vector<int> still;
            for (const int n : m_pendingNames) {
                if (folderOf(m_steps[size_t(n)]) == s.name)
                    applyName(m_names, m_steps[size_t(n)]);
                else
                    still.push_back(n);
            }
            m_pendingNames = std::move(still);
            break;
        }
        case Kind::Mark:
            break;
        }
    }
}

std::vector<int> Disk::pending() const {
    std::vector<int> all = m_pendingNames;
    for (const auto& [file, writes] : m_dirty)
        all.insert(all.end(), writes.begin(), writes.end());
    // Indices grow with time, so sorting merges names and writes back into the order they were
    // done.
    std::sort(all.begin(), all.end());
    return all;
}

std::vector<Variant> Disk::variants(QRandomGenerator& random, int subsets) const {
    std::vector<Variant> out;
    out.push_back(Variant(QStringLiteral("none kept")));
    const std::vector<int> p = pending();
    if (p.empty()) return out;
    out.push_back(Variant(QStringLiteral("all kept"), p));
    for (size_t i = 0; i < p.size(); ++i) {
        const Step& s = m_steps[size_t(p[i])];
        // A write of one byte has no shorter form that keeps some of it.
        if (s.kind != Kind::Write || s.bytes.size() < 2) continue;
        out.push_back(
            Variant(QStringLiteral("step %1 cut short").arg(p[i]),
                    std::vector<int>(p.begin(), p.begin() + qsizetype(i) + 1), p[i],
                    QRandomGenerator(quint32(p[i]) * 2654435761u + 1u).bounded(1, int(s.bytes.size()))));
    }
    for (int n = 0; n < subsets; ++n) {
        Variant v(QStringLiteral("random subset %1").arg(n));
        for (const int i : p)
            if (random.bounded(2)) v.applied.push_back(i);
        // The shuffled order matters for writes, where overlapping ones may land in either order;
        // build puts the name steps back in order.
        std::shuffle(v.applied.begin(), v.applied.end(), random);
        out.push_back(std::move(v));
    }
    return out;
}

void Disk::applyWrite(QByteArray& content, const Step& s, qint64 keep) {
    const QByteArray bytes = keep < 0 ? s.bytes : s.bytes.left(keep);
    const qint64 end = s.at + bytes.size();
    // For 3 bytes of content and a write at 10 of which 2 are kept, `end` is 12: 9 zeros are
    // added, then bytes 10 and 11 are filled. A write inside the content leaves its size alone.
    if (content.size() < end) content.append(QByteArray(end - content.size(), '\0'));
    std::copy(bytes.begin(), bytes.end(), content.begin() + s.at);
}

void Disk::applyName(Names& names, const Step& s) const {
    switch (s.kind) {
    case Kind::Create:
    case Kind::Link:
        names[s.name] = {false, s.file};
        break;
    case Kind::Mkdir:
        names[s.name] = {true, -1};
        break;
    case Kind::Rename: {
        if (!names.count(s.name)) break;
        // The name and, for a folder, everything under it.
        Names moved;
        // Moved entries are gathered apart, so the loop cannot meet a name it has just added.
        // Renaming "a" to "b" turns "a/x" into "b/x" and leaves "ab" alone.
        for (auto it = names.begin(); it != names.end();) {
            if (it->first == s.name || it->first.startsWith(s.name + QLatin1Char('/'))) {
                moved[s.to + it->first.mid(s.name.size())] = it->second;
                it = names.erase(it);
            } else {
                ++it;
            }
        }
        // An entry already at the target name is replaced, as a rename replaces a file.
        for (auto& [name, entry] : moved)
            names[name] = entry;
        break;
    }
    case Kind::Unlink:
        // Only the name goes. The data stays under the file's number, so another link to the file
        // still shows it.
        names.erase(s.name);
        break;
    default:
        break;
    }
}

Folder Disk::build(const Variant& v) const {
    // Works on a copy, so many variants can be built at one cut without touching the durable
    // state.
    Names names = m_names;
    std::vector<int> nameSteps;
    for (const int i : v.applied)
        if (isName(m_steps[size_t(i)].kind)) nameSteps.push_back(i);
    std::sort(nameSteps.begin(), nameSteps.end());
    for (const int i : nameSteps)
        applyName(names, m_steps[size_t(i)]);

    // Walks up from the parent: "a/b/c" needs "a/b" and "a" to be folders, and the walk ends at
    // the recorded folder, whose name is empty.
    const auto reachable = [&](const QString& name) {
        for (QString up = parentOf(name); !up.isEmpty(); up = parentOf(up)) {
            const auto it = names.find(up);
            if (it == names.end() || !it->second.folder) return false;
        }
        return true;
    };
    Folder out;
    for (const auto& [name, entry] : names) {
        if (!reachable(name)) continue;
        if (entry.folder) {
            out.folders.insert(name);
            continue;
        }
        const auto durable = m_data.find(entry.file);
        // A file whose name survived but whose data was never synced starts out empty.
        QByteArray content = durable == m_data.end() ? QByteArray() : durable->second;
        // Writes are applied in the variant's own order, not sorted, and only the torn one is cut
        // to tornKeeps bytes.
        for (const int i : v.applied) {
            const Step& s = m_steps[size_t(i)];
            if (s.kind == Kind::Write && s.file == entry.file)
                applyWrite(content, s, i == v.torn ? v.tornKeeps : -1);
        }
        out.files[name] = content;
    }
    return out;
}

} // namespace powercut
