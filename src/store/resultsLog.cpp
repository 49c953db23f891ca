#include "resultsLog.h"

#include "i18n/language.h"

#include "disk.h"
#include "folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kLineEnd("\r\n");
// Larger logs are not read back to look for a line cut short, only their last byte.
constexpr qint64 kMaxScanBytes = 64 * 1024 * 1024;

// Columns holding text the operator typed or the organiser's list gave: guarded against formulas.
constexpr int kTextColumns[] = {2, 3, 21, 22, 23};

void setWhy(QString* why, const QString& text) {
    if (why) *why = text;
}

QString sideText(const std::optional<core::Side>& side) {
    return side ? core::sideName(*side) : QString();
}

// The lamps' names; a level out of range writes nothing, as no level does.
QString penaltyText(int level) {
    static const char* const names[] = {"", "C1", "C2", "C3", "HC", "H"};
    static_assert(std::size(names) == core::kPenaltyLevels + 1);
    if (level < 0 || level > core::kPenaltyLevels) return {};
    return QLatin1String(names[level]);
}

// mm:ss, or mm:ss.t with tenths; minutes go past 59 rather than adding hours.
QString clockText(qint64 ms, bool tenths) {
    if (ms < 0) ms = 0;
    const qint64 totalTenths = ms / 100;
    const qint64 seconds = totalTenths / 10;
    QString text = QStringLiteral("%1:%2")
                       .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (tenths) text += QStringLiteral(".%1").arg(totalTenths % 10);
    return text;
}

// A text that a spreadsheet would read as a formula gets a leading apostrophe.
QString guardFormula(const QString& text) {
    if (text.isEmpty()) return text;
    static const QString risky = QStringLiteral("=+-@\t\r");
    return risky.contains(text.front()) ? QLatin1Char('\'') + text : text;
}

QByteArray quoted(const QString& field) {
    QByteArray bytes = field.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') || bytes.contains('\n')) {
        bytes.replace("\"", "\"\"");
        bytes.prepend('"');
        bytes.append('"');
    }
    return bytes;
}

} // namespace

ResultsLog::ResultsLog(const QString& folder)
    : m_folder(folder)
    , m_fileName(QLatin1String(kResultsFileName))
    , m_header(header()) {}

ResultsLog::ResultsLog(const QString& folder, const QString& fileName, const QStringList& header)
    : m_folder(folder)
    , m_fileName(fileName)
    , m_header(header) {}

QString ResultsLog::path() const {
    return QDir(m_folder).filePath(m_fileName);
}

QStringList ResultsLog::header() {
    return {QStringLiteral("Time"),        QStringLiteral("Event"),         QStringLiteral("Red name"),
            QStringLiteral("Blue name"),   QStringLiteral("Red score"),     QStringLiteral("Blue score"),
            QStringLiteral("Red yuko"),    QStringLiteral("Red waza-ari"),  QStringLiteral("Red ippon"),
            QStringLiteral("Blue yuko"),   QStringLiteral("Blue waza-ari"), QStringLiteral("Blue ippon"),
            QStringLiteral("Red penalty"), QStringLiteral("Blue penalty"),  QStringLiteral("Senshu"),
            QStringLiteral("Winner"),      QStringLiteral("Decided by"),    QStringLiteral("Bout length"),
            QStringLiteral("Time run"),    QStringLiteral("Ended by"),      QStringLiteral("Bout"),
            QStringLiteral("Category"),    QStringLiteral("Red club"),      QStringLiteral("Blue club")};
}

QStringList ResultsLog::fields(const ResultRecord& r) {
    const bool declared = r.event == ResultRecord::Event::Declared;
    const QDateTime time = r.time.isValid() ? r.time : QDateTime::currentDateTime();
    return {time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            declared ? QStringLiteral("declared") : QStringLiteral("end"),
            r.redName,
            r.blueName,
            QString::number(r.redTotal),
            QString::number(r.blueTotal),
            QString::number(r.redYuko),
            QString::number(r.redWazaari),
            QString::number(r.redIppon),
            QString::number(r.blueYuko),
            QString::number(r.blueWazaari),
            QString::number(r.blueIppon),
            penaltyText(r.redPenalty),
            penaltyText(r.bluePenalty),
            sideText(r.senshu),
            sideText(r.winner),
            core::decisionName(r.decidedBy),
            clockText(r.durationMs, false),
            clockText(r.timeRunMs, true),
            declared ? QString() : core::endedByName(r.endedBy),
            r.boutNumber > 0 ? QString::number(r.boutNumber) : QString(),
            r.category,
            r.redClub,
            r.blueClub};
}

QByteArray ResultsLog::line(const QStringList& fields, const QList<bool>& isText) {
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        const bool text = i < isText.size() && isText[i];
        out += quoted(text ? guardFormula(fields[i]) : fields[i]);
    }
    return out;
}

QStringList ResultsLog::writtenFields(const ResultRecord& record) {
    QStringList out = fields(record);
    for (const int column : kTextColumns)
        out[column] = guardFormula(out[column]);
    return out;
}

QByteArray ResultsLog::recordLine(const ResultRecord& record) {
    return line(writtenFields(record));
}

bool ResultsLog::append(const ResultRecord& record, QString* why) {
    return appendLine(recordLine(record), why);
}

bool ResultsLog::appendFields(const QStringList& fields, const QList<bool>& isText, QString* why) {
    return appendLine(line(fields, isText), why);
}

bool ResultsLog::appendLine(const QByteArray& recordLine, QString* why) {
    const QString file = path();
    const QString shown = QDir::toNativeSeparators(file);
    QString reason;
    if (!disk::ensureFolder(m_folder, &reason)) {
        setWhy(why, i18n::translate("Store", "Sonuç kaydedilemiyor: %1").arg(reason));
        return false;
    }
    disk::Ops& os = disk::ops();
    const int fd =
        os.open(QFile::encodeName(file).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        setWhy(
            why,
            i18n::translate("Store", "Sonuç %1 içine kaydedilemiyor: %2").arg(shown, disk::errnoText(errno)));
        return false;
    }
    auto fail = [&](const QString& what) {
        const int err = errno;
        os.close(fd);
        setWhy(why, i18n::translate("Store", "Sonuç %1 içine kaydedilemiyor: %2 (%3)")
                        .arg(shown, what, disk::errnoText(err)));
        return false;
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return fail(i18n::translate("Store", "boyutu okunamıyor"));
    m_setAside.clear();

    // The same line again after a failure past its write (a sync, a close): it may be in the
    // file already, and is then synced rather than written twice.
    const QByteArray whole = recordLine + kLineEnd;
    if (m_unsyncedLine == recordLine && st.st_size >= whole.size()) {
        QByteArray tail(whole.size(), '\0');
        if (::pread(fd, tail.data(), size_t(tail.size()), st.st_size - tail.size()) == tail.size() &&
            tail == whole) {
            if (os.fsync(fd) != 0) return fail(i18n::translate("Store", "diske işlenemiyor"));
            m_end = {};
            if (os.close(fd) != 0) {
                setWhy(why, i18n::translate("Store", "Sonuç %1 içine kaydedilemiyor: %2")
                                .arg(shown, disk::errnoText(errno)));
                return false;
            }
            if (!disk::syncFolder(m_folder, &reason)) {
                setWhy(why, i18n::translate("Store", "Sonuç kaydedilemiyor: %1").arg(reason));
                return false;
            }
            m_end = {st.st_size, quint64(st.st_dev), quint64(st.st_ino)};
            m_unsyncedLine.clear();
            return true;
        }
    }

    const bool knownEnd =
        m_end.size == st.st_size && m_end.device == quint64(st.st_dev) && m_end.inode == quint64(st.st_ino);
    if (!knownEnd && st.st_size > 0) {
        // A log with another header (an older program's columns) is kept as it is, aside.
        QByteArray first(qsizetype(qMin<qint64>(st.st_size, 64 * 1024)), '\0');
        const ssize_t n = ::pread(fd, first.data(), size_t(first.size()), 0);
        if (n < 0) return fail(i18n::translate("Store", "okunamıyor"));
        first.truncate(n);
        const qsizetype eol = first.indexOf('\n');
        if (eol >= 0 &&
            first.left(eol).chopped(first.left(eol).endsWith('\r') ? 1 : 0) != kBom + line(m_header)) {
            os.close(fd);
            QString reason;
            const QString aside = disk::renameAside(file, QStringLiteral("old"), &reason);
            if (aside.isEmpty()) {
                setWhy(why,
                       i18n::translate("Store", "Sonuç kaydedilemiyor: %1 başka sütunlar içeriyor ve kenara "
                                                "alınamıyor (%2)")
                           .arg(shown, reason));
                return false;
            }
            m_end = {};
            const QString keptAs = aside;
            const bool ok = appendLine(recordLine, why);
            m_setAside = keptAs;
            return ok;
        }
    }

    QByteArray bytes;
    if (knownEnd) {
        // Ends with this log's own last line: no need to read the file again.
    } else if (st.st_size == 0) {
        bytes = kBom + line(m_header) + kLineEnd;
    } else {
        // A power cut in the middle of a line leaves it as it is; the new line starts on its own.
        QByteArray old;
        if (st.st_size <= kMaxScanBytes) {
            old.resize(qsizetype(st.st_size));
            qint64 done = 0;
            while (done < old.size()) {
                const ssize_t n = ::pread(fd, old.data() + done, size_t(old.size() - done), done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return fail(i18n::translate("Store", "okunamıyor"));
                done += n;
            }
        } else {
            old.resize(1);
            if (::pread(fd, old.data(), 1, st.st_size - 1) != 1)
                return fail(i18n::translate("Store", "okunamıyor"));
        }
        // Cut inside a quoted field (an odd number of quotes so far): close it, or the next line
        // would be read as part of that field.
        const bool scanned = st.st_size <= kMaxScanBytes;
        if (scanned && old.count('"') % 2 != 0)
            bytes = '"' + kLineEnd;
        else if (old.endsWith('\r'))
            bytes = "\n";
        else if (!old.endsWith('\n'))
            bytes = kLineEnd;
        // The header goes out with the first line of a file; cut short, it is written again.
        if (scanned && !old.contains('\n')) bytes += line(m_header) + kLineEnd;
    }
    bytes += recordLine + kLineEnd;
    m_unsyncedLine = recordLine;
    if (!disk::writeAll(fd, bytes)) return fail(i18n::translate("Store", "yazılamıyor"));
    if (os.fsync(fd) != 0) return fail(i18n::translate("Store", "diske işlenemiyor"));
    m_end = {st.st_size + bytes.size(), quint64(st.st_dev), quint64(st.st_ino)};
    if (os.close(fd) != 0) {
        m_end = {};
        setWhy(
            why,
            i18n::translate("Store", "Sonuç %1 içine kaydedilemiyor: %2").arg(shown, disk::errnoText(errno)));
        return false;
    }
    // The file's name is durable only once the folder is synced. A new file needs it; so does
    // the first line of a run, since the run that made the file may have failed before its sync.
    if (!knownEnd && !disk::syncFolder(m_folder, &reason)) {
        m_end = {}; // the next try syncs the folder again
        setWhy(why, i18n::translate("Store", "Sonuç kaydedilemiyor: %1").arg(reason));
        return false;
    }
    m_unsyncedLine.clear();
    return true;
}

} // namespace store
