#include "outbox.h"

#include "core/jsonReader.h"
#include "i18n/language.h"

#include "csvRecords.h"
#include "disk.h"
#include "folder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// Larger files are not read: what they hold is not sent, and the operator is told.
constexpr qint64 kMaxRead = 64 * 1024 * 1024;
// Lines an open() may leave out before it writes the outbox again without them.
constexpr int kCompactAfter = 256;

const QByteArray kBom("\xEF\xBB\xBF");

void setWhy(QString* why, const QString& text) {
    if (why) *why = text;
}

QByteArray compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Device and inode numbers do not fit a JSON number exactly: kept as text.
QJsonObject csvOf(const ResultsLog::LineEnd& at) {
    return {{QStringLiteral("dev"), QString::number(at.device)},
            {QStringLiteral("ino"), QString::number(at.inode)},
            {QStringLiteral("end"), at.end}};
}

ResultsLog::LineEnd lineEndOf(const QJsonObject& csv) {
    return {csv.value(QStringLiteral("dev")).toString().toULongLong(),
            csv.value(QStringLiteral("ino")).toString().toULongLong(),
            csv.value(QStringLiteral("end")).toInteger(-1)};
}

QByteArray idLine(const QString& id, const std::optional<ResultsLog::LineEnd>& start) {
    QJsonObject o{{QStringLiteral("folder"), id}, {QStringLiteral("version"), 1}};
    if (start) o.insert(QStringLiteral("csv"), csvOf(*start));
    return compact(o);
}

QByteArray entryLine(const Outbox::Entry& e) {
    return compact({{QStringLiteral("seq"), e.seq},
                    {QStringLiteral("header"), QJsonArray::fromStringList(e.header)},
                    {QStringLiteral("fields"), QJsonArray::fromStringList(e.fields)},
                    {QStringLiteral("csv"), csvOf(e.csv)}});
}

QByteArray ackLine(qint64 seq) {
    return compact({{QStringLiteral("held"), seq}});
}

std::optional<Outbox::Entry> entryOf(const QJsonObject& o) {
    Outbox::Entry e;
    e.seq = o.value(QStringLiteral("seq")).toInteger(0);
    const auto header = core::textsOf(o.value(QStringLiteral("header")));
    const auto fields = core::textsOf(o.value(QStringLiteral("fields")));
    if (e.seq < 1 || !header || !fields || header->isEmpty() || header->size() != fields->size())
        return std::nullopt;
    e.header = *header;
    e.fields = *fields;
    e.csv = lineEndOf(o.value(QStringLiteral("csv")).toObject());
    return e;
}

// The outbox for appending, through the store's seam like every other write.
int openForAppend(const QString& path) {
    return disk::ops().open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC, 0);
}

bool isLogTime(const QString& text) {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")));
    return re.match(text).hasMatch();
}

} // namespace

Outbox::Outbox(const QString& folder)
    : m_folder(folder) {}

Outbox::~Outbox() {
    if (m_fd >= 0) disk::ops().close(m_fd);
}

QString Outbox::path() const {
    return QDir(m_folder).filePath(QLatin1String(kFileName));
}

bool Outbox::open(QString* why) {
    QString reason;
    if (!disk::ensureFolder(m_folder, &reason)) {
        setWhy(why, reason);
        return false;
    }
    const QString file = path();
    QFile f(file);
    if (f.exists()) {
        if (f.size() > kMaxRead) {
            setWhy(
                why,
                i18n::translate("Store", "%1 okunamayacak kadar büyük").arg(QDir::toNativeSeparators(file)));
            return false;
        }
        if (!f.open(QIODevice::ReadOnly)) {
            setWhy(why, f.errorString());
            return false;
        }
        const QByteArray bytes = f.readAll();
        f.close();
        m_endsClean = bytes.isEmpty() || bytes.endsWith('\n');
        const QList<QByteArray> lines = bytes.split('\n');
        const QJsonObject head = QJsonDocument::fromJson(lines.value(0)).object();
        const QString id = head.value(QStringLiteral("folder")).toString();
        if (id.isEmpty()) {
            // Not ours, or damaged where it is never written twice: kept aside, a new one started.
            if (disk::renameAside(file, QStringLiteral("damaged"), &reason).isEmpty()) {
                setWhy(why, i18n::translate("Store", "%1 bozuk ve kenara alınamıyor (%2)")
                                .arg(QDir::toNativeSeparators(file), reason));
                return false;
            }
            return open(why);
        }
        m_folderId = id;
        if (head.value(QStringLiteral("csv")).isObject())
            m_start = lineEndOf(head.value(QStringLiteral("csv")).toObject());
        QList<Entry> all;
        int lineCount = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QJsonObject o = QJsonDocument::fromJson(lines[i]).object();
            if (lines[i].isEmpty()) continue;
            ++lineCount;
            if (o.contains(QStringLiteral("held"))) {
                m_acked = qMax(m_acked, o.value(QStringLiteral("held")).toInteger(0));
            } else if (const auto e = entryOf(o); e && e->seq > m_lastSeq) {
                m_lastSeq = e->seq;
                m_last = *e;
                all.append(*e);
            }
        }
        for (const Entry& e : std::as_const(all))
            if (e.seq > m_acked) m_pending.append(e);
        m_dropped = lineCount - int(m_pending.size()) - 1;
    } else {
        m_folderId = QUuid::createUuid().toString(QUuid::Id128);
        // Where results.csv ends now: what it takes from here on is the hall's, even a line a
        // power cut keeps from reaching the outbox before the first one does.
        struct stat st;
        const QByteArray csvPath =
            QFile::encodeName(QDir(m_folder).filePath(QLatin1String(kResultsFileName)));
        m_start = ::stat(csvPath.constData(), &st) == 0
                      ? ResultsLog::LineEnd{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size)}
                      : ResultsLog::LineEnd{0, 0, 0};
        if (!disk::writeFileDurably(file, idLine(m_folderId, m_start) + '\n', &reason)) {
            setWhy(why, reason);
            return false;
        }
    }
    m_fd = openForAppend(file);
    if (m_fd < 0) {
        setWhy(why, disk::errnoText(errno));
        return false;
    }
    if (m_dropped >= kCompactAfter) compact(nullptr);
    recover();
    return true;
}

bool Outbox::compact(QString* why) {
    QByteArray bytes = idLine(m_folderId, m_start) + '\n';
    // The newest result stays, acknowledged or not: it numbers the next one and marks where
    // results.csv was.
    if (m_last && m_last->seq <= m_acked) bytes += entryLine(*m_last) + '\n';
    for (const Entry& e : std::as_const(m_pending))
        bytes += entryLine(e) + '\n';
    bytes += ackLine(m_acked) + '\n';
    if (!disk::writeFileDurably(path(), bytes, why)) return false;
    disk::ops().close(m_fd);
    m_fd = openForAppend(path());
    m_endsClean = true;
    m_dropped = 0;
    return m_fd >= 0;
}

// Lines results.csv took after the newest result queued: a power cut came between the two, or
// the mat had no broker for a while.
void Outbox::recover() {
    // Nothing queued yet: after where results.csv ended when the outbox was made (what was
    // logged before the hall is not the hall's). An older program's outbox does not say.
    if (!m_last && !m_start) return;
    const QString csvPath = QDir(m_folder).filePath(QLatin1String(kResultsFileName));
    const int fd = ::open(QFile::encodeName(csvPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    QByteArray bytes;
    if (::fstat(fd, &st) == 0 && st.st_size <= kMaxRead) {
        bytes.resize(qsizetype(st.st_size));
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += n;
        }
        bytes.truncate(qsizetype(done));
    }
    ::close(fd);
    // Only a log with today's columns: an older program's lines were never the hall's.
    const QStringList header = ResultsLog::header();
    const QByteArray headLine = kBom + ResultsLog::line(header);
    const qsizetype eol = bytes.indexOf('\n');
    if (eol < 0 || bytes.left(eol).chopped(bytes.left(eol).endsWith('\r') ? 1 : 0) != headLine) return;
    const QList<CsvRecord> records = readCsv(bytes, eol + 1).records;

    Entry last;
    if (m_last)
        last = *m_last;
    else
        last.csv = *m_start;
    QList<CsvRecord> after;
    if (last.csv.device == quint64(st.st_dev) && last.csv.inode == quint64(st.st_ino) &&
        last.csv.end <= bytes.size()) {
        for (const CsvRecord& r : records)
            if (r.start >= last.csv.end) after.append(r);
    } else if (!m_last) {
        // Not the log there was when the outbox was made (none, or set aside since): all of it
        // came after.
        after = records;
    } else {
        // Another file now (set aside and started again, or rewritten): after the newest result
        // queued if it is there, else by the time of day.
        qsizetype found = -1;
        for (qsizetype i = 0; i < records.size(); ++i)
            if (records[i].fields == last.fields) found = i;
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QString time = records[i].fields.value(0);
            if (found >= 0
                    ? i > found
                    : isLogTime(time) && isLogTime(last.fields.value(0)) && time > last.fields.value(0))
                after.append(records[i]);
        }
    }
    for (const CsvRecord& r : std::as_const(after)) {
        if (r.fields.size() != header.size()) continue; // a line cut short and closed later
        if (add(header, r.fields, {quint64(st.st_dev), quint64(st.st_ino), r.end}).isEmpty()) return;
        ++m_recovered;
    }
}

QList<Outbox::Entry> Outbox::add(const QStringList& header, const QStringList& fields,
                                 const ResultsLog::LineEnd& csv, QString* why) {
    if (m_fd < 0) {
        setWhy(why, i18n::translate("Store", "sonuç kuyruğu açık değil"));
        return {};
    }
    // The number is used up even when the write fails: a line that reached the disk anyway
    // keeps its own. One that did not goes first next time, so the file never skips a result.
    m_unwritten.append({++m_lastSeq, header, fields, csv});
    return retry(why);
}

QList<Outbox::Entry> Outbox::retry(QString* why) {
    if (m_fd < 0) {
        setWhy(why, i18n::translate("Store", "sonuç kuyruğu açık değil"));
        return {};
    }
    QList<Entry> written;
    while (!m_unwritten.isEmpty()) {
        const Entry& e = m_unwritten.constFirst();
        if (!appendLine(entryLine(e), true, why)) break;
        m_last = e;
        m_pending.append(e);
        written.append(e);
        m_unwritten.removeFirst();
    }
    return written;
}

void Outbox::acknowledge(qint64 seq) {
    if (seq <= m_acked) return;
    m_acked = seq;
    while (!m_pending.isEmpty() && m_pending.constFirst().seq <= seq)
        m_pending.removeFirst();
    if (m_fd >= 0) appendLine(ackLine(seq), false, nullptr);
}

bool Outbox::appendLine(const QByteArray& line, bool sync, QString* why) {
    const QByteArray bytes = (m_endsClean ? QByteArray() : QByteArray("\n")) + line + '\n';
    if (!disk::writeAll(m_fd, bytes)) {
        m_endsClean = false;
        setWhy(why, disk::errnoText(errno));
        return false;
    }
    m_endsClean = true;
    if (sync && disk::ops().fdatasync(m_fd) != 0) {
        setWhy(why, disk::errnoText(errno));
        return false;
    }
    return true;
}

} // namespace store
