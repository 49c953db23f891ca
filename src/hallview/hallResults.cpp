#include "hallResults.h"

#include "store/resultsLog.h"

#include <QFile>

namespace hall {

namespace {

const QString kFileName = QStringLiteral("hall-results.csv");
const QString kMatColumn = QStringLiteral("Mat");
const QString kFolderColumn = QStringLiteral("Mat folder");
const QString kSeqColumn = QStringLiteral("Mat result");

} // namespace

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
    const QStringList columns = header();
    const int last = int(columns.size()) - 1;
    const QByteArray bytes = f.readAll();
    for (const store::ResultsLog::Record& record :
         store::ResultsLog::records(bytes, bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0)) {
        const QStringList& r = record.fields;
        if (r.size() != columns.size() || r == columns) continue; // the header, or a line of another file
        bool number = false;
        const qint64 seq = r[last].toLongLong(&number);
        if (number) m_keys.insert(key(r[0], r[last - 1], seq));
    }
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
    if (!m_log) m_log = std::make_unique<store::ResultsLog>(m_folder, kFileName, header());
    // Every mat's text is guarded again: a mat's file guards it, but nothing received is trusted.
    QList<bool> text(fields.size(), true);
    if (!m_log->appendFields(fields, text, why)) return Outcome::Failed;
    m_keys.insert(k);
    return Outcome::Kept;
}

} // namespace hall
