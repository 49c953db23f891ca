#include "journal.h"

#include "core/jsonReader.h"
#include "disk.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace store {

namespace {
// Version 2 checks its state with a CRC-32; version 1's 16-bit checksum could pass a state cut
// short by a power cut once in 65,536 times. Both are read.
const QByteArray kMagic = QByteArrayLiteral("PLINTHOR-JOURNAL 2");
const QByteArray kMagicV1 = QByteArrayLiteral("PLINTHOR-JOURNAL 1");
constexpr qint64 kMaxJournal = 1 << 20;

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

Journal::Journal(const QString& folder) {
    // The first to need the folder at start: made as the saves and the log make it, each new
    // level synced into its parent, or a power cut could take the folder with all that is in it.
    disk::ensureFolder(folder);
    m_fd =
        disk::ops().open(QFile::encodeName(path(folder)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
}

Journal::~Journal() {
    if (m_fd >= 0) disk::ops().close(m_fd);
}

bool Journal::write(qint64 seq, const QByteArray& json) {
    if (m_fd < 0) return false;
    // One buffer, one write: the header carries the length and a checksum of what follows.
    QByteArray all;
    all.reserve(kMagic.size() + 48 + json.size());
    all += kMagic;
    all += ' ' + QByteArray::number(seq) + ' ' + QByteArray::number(json.size()) + ' ' +
           QByteArray::number(crc32(json)) + '\n';
    all += json;
    const ssize_t n = disk::ops().pwrite(m_fd, all.constData(), size_t(all.size()), 0);
    if (n != ssize_t(all.size())) return false;
    // Whatever an older, longer entry left after this one is ignored by its length.
    return true;
}

std::optional<Journal::Entry> Journal::read(const QString& folder) {
    QFile f(path(folder));
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxJournal) return std::nullopt;
    return parse(f.readAll());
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
