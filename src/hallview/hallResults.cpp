#include "hallResults.h"

#include "i18n/language.h"
#include "store/csvRecords.h"
#include "store/disk.h"
#include "store/resultsLog.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace hall {

namespace {

const QString kFileName = QStringLiteral("hall-results.csv");
const QString kMatColumn = QStringLiteral("Mat");
const QString kFolderColumn = QStringLiteral("Mat folder");
const QString kSeqColumn = QStringLiteral("Mat result");

// A valid mat name or folder id never holds an apostrophe: a leading one is the file's guard.
QString unguarded(const QString& text) {
    return text.startsWith(QLatin1Char('\'')) ? text.mid(1) : text;
}

} // namespace

// The key of a whole record of the file; empty for the header and anything else.
QString HallResults::keyOf(const QStringList& record) {
    static const QStringList columns = header();
    const qsizetype last = columns.size() - 1;
    if (record.size() != columns.size() || record == columns) return {};
    bool number = false;
    const qint64 seq = record[last].toLongLong(&number);
    if (!number || seq < 1) return {};
    return key(unguarded(record[0]), unguarded(record[last - 1]), seq);
}

void HallResults::remember(const QString& mat, const QString& folder, qint64 seq) {
    QList<qint64>& seqs = m_seqs[mat][folder];
    // Results come in order almost always: a sorted insert from the end.
    qsizetype at = seqs.size();
    while (at > 0 && seqs[at - 1] > seq)
        --at;
    if (at > 0 && seqs[at - 1] == seq) return;
    seqs.insert(at, seq);
}

QList<Held> HallResults::held(const QString& mat) const {
    QList<Held> out;
    const auto folders = m_seqs.value(mat);
    for (auto it = folders.begin(); it != folders.end(); ++it)
        out.append(heldOf(it.key(), it.value()));
    return out;
}

HallResults::HallResults(const QString& folder)
    : m_folder(folder) {
    readKeys();
}

HallResults::~HallResults() = default;

QStringList HallResults::header() {
    return QStringList{kMatColumn} + store::ResultsLog::header() + QStringList{kFolderColumn, kSeqColumn};
}

QString HallResults::path() const {
    return m_folder + QLatin1Char('/') + kFileName;
}

QString HallResults::key(const QString& mat, const QString& folder, qint64 seq) {
    return mat + QLatin1Char(' ') + folder + QLatin1Char(' ') + QString::number(seq);
}

void HallResults::readKeys() {
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly)) return;
    const store::CsvRecords file = store::readCsv(f.readAll());
    for (const store::CsvRecord& record : file.records) {
        const QStringList& r = record.fields;
        const QString k = keyOf(r);
        if (k.isEmpty() || m_keys.contains(k)) continue;
        m_keys.insert(k);
        const qsizetype last = r.size() - 1;
        remember(unguarded(r[0]), unguarded(r[last - 1]), r[last].toLongLong());
    }
    // A line cut short after the header is ended before the next line goes in (closeCutLine);
    // a header cut short is written again by the log itself.
    if (file.end != store::CsvEnd::Whole && !file.records.isEmpty()) {
        m_cutSize = f.size();
        m_cutInQuotes = file.end == store::CsvEnd::CutInQuotes;
    }
}

bool HallResults::closeCutLine(QString* why) {
    namespace disk = store::disk;
    const QString file = path();
    const auto fail = [&](const QString& what, int err) {
        if (why)
            *why = i18n::translate("Hall", "Sonuç %1 içine kaydedilemiyor: %2 (%3)")
                       .arg(QDir::toNativeSeparators(file), what, disk::errnoText(err));
        return false;
    };
    disk::Ops& os = disk::ops();
    const int fd = os.open(QFile::encodeName(file).constData(), O_WRONLY | O_APPEND | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno != ENOENT) return fail(i18n::translate("Hall", "açılamıyor"), errno);
        m_cutSize = -1; // gone with its cut line: the log starts a new one
        return true;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        os.close(fd);
        return fail(i18n::translate("Hall", "boyutu okunamıyor"), err);
    }
    if (st.st_size != m_cutSize) { // not the file that was read: the log looks at it again
        os.close(fd);
        m_cutSize = -1;
        return true;
    }
    // One field too many: whatever the cut left, no reader takes it for a whole line.
    const QByteArray end = QByteArray(m_cutInQuotes ? "\"" : "") + ",\r\n";
    if (os.write(fd, end.constData(), size_t(end.size())) != end.size() || os.fsync(fd) != 0) {
        const int err = errno;
        os.close(fd);
        return fail(i18n::translate("Hall", "yarım kalmış satır tamamlanamıyor"), err);
    }
    if (os.close(fd) != 0) return fail(i18n::translate("Hall", "yarım kalmış satır tamamlanamıyor"), errno);
    m_cutSize = -1;
    return true;
}

QByteArray HallResults::csv() const {
    QByteArray out = "\xEF\xBB\xBF" + store::ResultsLog::line(header()) + "\r\n";
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray bytes = f.readAll();
    QSet<QString> seen;
    for (const store::CsvRecord& r : store::readCsv(bytes).records) {
        const QString k = keyOf(r.fields);
        if (k.isEmpty() || seen.contains(k)) continue;
        seen.insert(k);
        out += bytes.mid(r.start, r.end - r.start);
        if (!out.endsWith('\n')) out += '\n'; // a last line that lacks only its LF
    }
    return out;
}

HallResults::Outcome HallResults::keep(const ResultMessage& r, QString* why) {
    const QString k = key(r.mat, r.folder, r.seq);
    if (m_keys.contains(k)) return Outcome::Known;
    // Taken by the column's name: a mat of another version may have other columns or another order.
    QStringList fields{r.mat};
    for (const QString& column : store::ResultsLog::header()) {
        const qsizetype at = r.header.indexOf(column);
        fields << (at >= 0 && at < r.fields.size() ? r.fields[at] : QString());
    }
    fields << r.folder << QString::number(r.seq);
    if (m_cutSize >= 0 && !closeCutLine(why)) return Outcome::Failed;
    if (!m_log) m_log = std::make_unique<store::ResultsLog>(m_folder, kFileName, header());
    // Every mat's text is guarded again: a mat's file guards it, but nothing received is trusted.
    QList<bool> text(fields.size(), true);
    if (!m_log->appendFields(fields, text, why)) return Outcome::Failed;
    m_keys.insert(k);
    remember(r.mat, r.folder, r.seq);
    return Outcome::Kept;
}

} // namespace hall
