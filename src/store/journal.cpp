#include "journal.h"

#include "core/jsonReader.h"
#include "disk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <zlib.h>

namespace store {

namespace {
// Version 2 checks its state with a CRC-32; version 1's 16-bit checksum could pass a state cut
// short by a power cut once in 65,536 times. Both are read.
const QByteArray kMagic = QByteArrayLiteral("PLINTHOR-JOURNAL 2");
const QByteArray kMagicV1 = QByteArrayLiteral("PLINTHOR-JOURNAL 1");
constexpr qint64 kMaxJournal = 1 << 20;
// A file in memory grows in steps of this; its room is taken when it is made, so that a copy
// into it never meets a full tmpfs (which would be SIGBUS, not an error).
constexpr size_t kStep = 64 * 1024;

size_t roundedUp(size_t n) {
    return std::max(kStep, (n + kStep - 1) / kStep * kStep);
}

// CRC-32 (IEEE 802.3), zlib's own: several bytes a step, where the byte-wise table took a tenth
// of the GUI thread's save.
quint32 crc32(const QByteArray& bytes) {
    return quint32(::crc32_z(::crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()),
                             size_t(bytes.size())));
}
} // namespace

QString Journal::path(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("bout.journal"));
}

QString Journal::memoryFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.startsWith('/')) return {};
    struct stat st {};
    if (::stat(runtime.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0)
        return {};
    struct statfs fs {};
    if (::statfs(runtime.constData(), &fs) != 0 || (fs.f_type != TMPFS_MAGIC && fs.f_type != RAMFS_MAGIC))
        return {};
    return QFile::decodeName(runtime) + QStringLiteral("/plinthor");
}

QStringList Journal::memoryPaths(const QString& folder, const QString& memory) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || memory.isEmpty()) return {};
    QByteArray id = QFile::encodeName(canonical);
    struct statx sx {};
    if (::statx(AT_FDCWD, id.constData(), 0, STATX_INO | STATX_BTIME, &sx) != 0) return {};
    id += '\0' + QByteArray::number(sx.stx_dev_major) + ':' + QByteArray::number(sx.stx_dev_minor) + ' ' +
          QByteArray::number(qulonglong(sx.stx_ino));
    if (sx.stx_mask & STATX_BTIME)
        id += ' ' + QByteArray::number(qlonglong(sx.stx_btime.tv_sec)) + '.' +
              QByteArray::number(sx.stx_btime.tv_nsec);
    const QString stem =
        memory + QStringLiteral("/journal-") +
        QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(32));
    return {stem + QStringLiteral("-0"), stem + QStringLiteral("-1")};
}

Journal::Journal(const QString& folder, const QString& memory)
    : m_folder(folder) {
    // The first to need the folder at start: made as the saves and the log make it, each new
    // level synced into its parent, or a power cut could take the folder with all that is in it.
    disk::ensureFolder(folder);
    if (memory.isEmpty() || !openMemory(folder, memory)) openFile();
}

Journal::~Journal() {
    closeMemory();
    if (m_fd >= 0) disk::ops().close(m_fd);
}

bool Journal::openFile() {
    m_fd =
        disk::ops().open(QFile::encodeName(path(m_folder)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    return m_fd >= 0;
}

bool Journal::openMemory(const QString& folder, const QString& memory) {
    const QByteArray dir = QFile::encodeName(memory);
    struct stat st {};
    if ((::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST) || ::lstat(dir.constData(), &st) != 0 ||
        !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    const QStringList paths = memoryPaths(folder, memory);
    if (paths.size() != 2) return false;
    qint64 seqs[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        Slot& s = m_slots[i];
        s.fd =
            ::open(QFile::encodeName(paths[i]).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        struct stat fst {};
        if (s.fd < 0 || ::fstat(s.fd, &fst) != 0 || !S_ISREG(fst.st_mode)) break;
        const size_t size = roundedUp(size_t(fst.st_size));
        if (::posix_fallocate(s.fd, 0, off_t(size)) != 0) break;
        void* map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, s.fd, 0);
        if (map == MAP_FAILED) break;
        s.map = static_cast<char*>(map);
        s.size = size;
        if (const auto e = parse(QByteArray::fromRawData(s.map, qsizetype(s.size)))) seqs[i] = e->seq;
    }
    if (!m_slots[0].map || !m_slots[1].map) {
        closeMemory();
        return false;
    }
    m_next = seqs[0] <= seqs[1] ? 0 : 1;
    return true;
}

void Journal::closeMemory() {
    for (Slot& s : m_slots) {
        if (s.map) ::munmap(s.map, s.size);
        if (s.fd >= 0) ::close(s.fd);
        s = Slot{};
    }
}

// Into the slot that does not hold the newest entry: a kill in the middle of the copy leaves that
// one whole, and the torn one fails its checksum.
bool Journal::writeMemory(const char* head, size_t headSize, const QByteArray& json) {
    Slot& s = m_slots[m_next];
    const size_t need = headSize + size_t(json.size());
    if (need > s.size) {
        const size_t size = roundedUp(need);
        if (::posix_fallocate(s.fd, 0, off_t(size)) != 0) return false;
        void* map = ::mremap(s.map, s.size, size, MREMAP_MAYMOVE);
        if (map == MAP_FAILED) return false;
        s.map = static_cast<char*>(map);
        s.size = size;
    }
    std::memcpy(s.map, head, headSize);
    std::memcpy(s.map + headSize, json.constData(), size_t(json.size()));
    m_next ^= 1;
    return true;
}

bool Journal::write(qint64 seq, const QByteArray& json) {
    // The header carries the number, the length and a checksum of what follows.
    char head[96];
    char* out = std::copy(kMagic.cbegin(), kMagic.cend(), head);
    const auto number = [&out, &head](qint64 n) {
        *out++ = ' ';
        out = std::to_chars(out, head + sizeof head, n).ptr;
    };
    number(seq);
    number(json.size());
    number(qint64(crc32(json)));
    *out++ = '\n';
    const size_t headSize = size_t(out - head);
    if (inMemory()) {
        if (writeMemory(head, headSize, json)) return true;
        // Memory is full: bout.journal keeps the entries from now on.
        closeMemory();
        if (!openFile()) return false;
    }
    if (m_fd < 0) return false;
    // One buffer, one write.
    QByteArray all;
    all.reserve(qsizetype(headSize) + json.size());
    all.append(head, qsizetype(headSize));
    all += json;
    const ssize_t n = disk::ops().pwrite(m_fd, all.constData(), size_t(all.size()), 0);
    // Whatever an older, longer entry left after this one is ignored by its length.
    return n == ssize_t(all.size());
}

QList<Journal::Entry> Journal::entries(const QString& folder, const QString& memory) {
    QList<Entry> all;
    const auto add = [&all](const QString& file, qint64 most) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly) || f.size() > most) return;
        if (auto e = parse(f.readAll())) all.append(std::move(*e));
    };
    add(path(folder), kMaxJournal);
    for (const QString& file : memoryPaths(folder, memory))
        add(file, kMaxJournal + qint64(kStep));
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.seq > b.seq; });
    return all;
}

std::optional<Journal::Entry> Journal::read(const QString& folder, const QString& memory) {
    QList<Entry> all = entries(folder, memory);
    if (all.isEmpty()) return std::nullopt;
    return std::move(all.first());
}

std::optional<Journal::Entry> Journal::parse(const QByteArray& all) {
    const qsizetype eol = all.indexOf('\n');
    if (eol < 0) return std::nullopt;
    const QList<QByteArray> head = all.left(eol).split(' ');
    if (head.size() != 5) return std::nullopt;
    const QByteArray magic = head[0] + ' ' + head[1];
    if (magic != kMagic && magic != kMagicV1) return std::nullopt;
    bool okSeq = false, okLen = false, okSum = false;
    const qint64 seq = head[2].toLongLong(&okSeq);
    const qint64 len = head[3].toLongLong(&okLen);
    const quint32 sum = head[4].toUInt(&okSum);
    if (!okSeq || !okLen || !okSum || len < 0 || eol + 1 + len > all.size()) return std::nullopt;
    const QByteArray json = all.mid(eol + 1, len);
    if ((magic == kMagic ? crc32(json) : quint32(qChecksum(json))) != sum) return std::nullopt;
    QJsonParseError err{};
    const QJsonDocument doc = core::readJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return Entry{seq, doc.object()};
}

} // namespace store
