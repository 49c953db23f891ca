#include "journal.h"

#include "core/jsonReader.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <fcntl.h>
#include <unistd.h>

namespace store {

namespace {
const QByteArray kMagic = QByteArrayLiteral("PLINTHOR-JOURNAL 1");
constexpr qint64 kMaxJournal = 1 << 20;
} // namespace

QString Journal::path(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("bout.journal"));
}

Journal::Journal(const QString& folder) {
    QDir().mkpath(folder);
    m_fd = ::open(QFile::encodeName(path(folder)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
}

Journal::~Journal() {
    if (m_fd >= 0) ::close(m_fd);
}

bool Journal::write(qint64 seq, const QByteArray& json) {
    if (m_fd < 0) return false;
    // One buffer, one write: the header carries the length and a checksum of what follows.
    QByteArray all = kMagic;
    all += ' ' + QByteArray::number(seq) + ' ' + QByteArray::number(json.size()) + ' ' +
           QByteArray::number(qChecksum(json)) + '\n';
    all += json;
    const ssize_t n = ::pwrite(m_fd, all.constData(), size_t(all.size()), 0);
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
    if (head.size() != 5 || head[0] + ' ' + head[1] != kMagic) return std::nullopt;
    bool okSeq = false, okLen = false, okSum = false;
    const qint64 seq = head[2].toLongLong(&okSeq);
    const qint64 len = head[3].toLongLong(&okLen);
    const uint sum = head[4].toUInt(&okSum);
    if (!okSeq || !okLen || !okSum || len < 0 || eol + 1 + len > all.size()) return std::nullopt;
    const QByteArray json = all.mid(eol + 1, len);
    if (qChecksum(json) != sum) return std::nullopt;
    QJsonParseError err{};
    const QJsonDocument doc = core::readJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return Entry{seq, doc.object()};
}

} // namespace store
