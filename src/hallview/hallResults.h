#pragma once
// Every mat's results in one file on the hall's machine: the mat's name, then the columns of a
// mat's results.csv, then the result's key (the mat's data folder id and its number there).
// Each result is kept exactly once however often and in whatever order the broker delivers it;
// the keys are read back from the file itself, so a restart, or a power cut in the middle of a
// line, neither loses one nor writes one twice.
#include "hall/contract.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace store {
class ResultsLog;
}

namespace hall {

class HallResults {
public:
    explicit HallResults(const QString& folder);
    ~HallResults();

    static QStringList header();
    QString path() const;

    enum class Outcome { Kept, Known, Failed };
    // Failed (with why) when the line could not be written; the key is not kept then, so the
    // broker's next delivery tries again.
    Outcome keep(const ResultMessage& r, QString* why = nullptr);
    qsizetype size() const { return m_keys.size(); }
    // The mat's receipt: what of each of its data folders is in the file, on the disk.
    QList<Held> held(const QString& mat) const;
    // The mats with a result in the file.
    QStringList mats() const { return m_seqs.keys(); }
    // The file as /results.csv serves it: the header, then every whole line once, in the file's
    // order; what a power cut left of a line, or a line written again after a failed sync, is not.
    QByteArray csv() const;

private:
    static QString key(const QString& mat, const QString& folder, qint64 seq);
    static QString keyOf(const QStringList& record);
    void readKeys();
    bool closeCutLine(QString* why);

    QString m_folder;
    std::unique_ptr<store::ResultsLog> m_log;
    QSet<QString> m_keys;
    // The same keys by mat and folder, in order: the receipts are made from them.
    QHash<QString, QMap<QString, QList<qint64>>> m_seqs;
    void remember(const QString& mat, const QString& folder, qint64 seq);
    // A last line the power cut short, found at the start: the file's size then, or -1.
    qint64 m_cutSize = -1;
    bool m_cutInQuotes = false;
};

} // namespace hall
