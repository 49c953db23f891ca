#pragma once
// The newest state of the bout, written on the GUI thread in one write() to a file kept open:
// a program that crashes or is killed a moment after a change has that change on disk, even
// before the state writer's thread has synced it into bout.json. It is not synced itself: after
// a power cut it may be torn, which its checksum tells, and bout.json is used instead.
#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace store {

class Journal {
public:
    explicit Journal(const QString& folder);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // `seq` orders the journal against bout.json: the newer of the two is the bout.
    bool write(qint64 seq, const QByteArray& json);

    struct Entry {
        qint64 seq = 0;
        QJsonObject state;
    };
    // The journal of `folder` if it is whole, nothing otherwise.
    static std::optional<Entry> read(const QString& folder);
    // The same from the file's bytes.
    static std::optional<Entry> parse(const QByteArray& bytes);
    static QString path(const QString& folder);

private:
    int m_fd = -1;
};

} // namespace store
