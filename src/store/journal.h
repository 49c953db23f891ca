#pragma once
// The newest state of the bout, written on the GUI thread before the change is shown: a program
// that crashes or is killed a moment after a change has that change kept, even before the state
// writer's thread has synced it into bout.json. It is not synced itself: after a power cut it may
// be torn or gone, which its checksum tells, and bout.json is used instead.
//
// Where the user's runtime folder is in memory (tmpfs, as /run/user/<uid> is on a desktop), the
// journal is two files there, mapped and written in turn with a copy and no system call: a kill
// cannot take back what is in a mapped page, and a copy cut short by one leaves the other file
// whole. Otherwise it is bout.journal in the data folder, written in one pwrite().
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace store {

class Journal {
public:
    // `memory`: the folder for the journal in memory (see memoryFolder()), or empty for the data
    // folder's bout.journal.
    explicit Journal(const QString& folder, const QString& memory = {});
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // `seq` orders the journal against bout.json: the newer of the two is the bout.
    bool write(qint64 seq, const QByteArray& json);
    // Whether the entries go to memory; false once memory has failed and bout.journal took over.
    bool inMemory() const { return m_slots[0].map != nullptr; }

    struct Entry {
        qint64 seq = 0;
        QJsonObject state;
    };
    // Every whole entry of `folder`'s journal, in bout.journal and in `memory`, newest first.
    static QList<Entry> entries(const QString& folder, const QString& memory = {});
    // The newest of them, if there is one.
    static std::optional<Entry> read(const QString& folder, const QString& memory = {});
    // The same from one file's bytes.
    static std::optional<Entry> parse(const QByteArray& bytes);
    static QString path(const QString& folder);
    // The two files of `folder`'s journal in `memory`. They are named after the data folder's path
    // and its identity on disk: a folder removed and made again does not find the old one's.
    static QStringList memoryPaths(const QString& folder, const QString& memory);
    // "<XDG_RUNTIME_DIR>/plinthor" when that folder is ours alone (0700) and in memory; empty
    // otherwise, and the journal is kept in the data folder.
    static QString memoryFolder();

private:
    struct Slot {
        int fd = -1;
        char* map = nullptr;
        size_t size = 0;
    };
    bool openMemory(const QString& folder, const QString& memory);
    bool writeMemory(const char* head, size_t headSize, const QByteArray& json);
    void closeMemory();
    bool openFile();

    QString m_folder;
    int m_fd = -1;
    Slot m_slots[2];
    int m_next = 0; // the slot the next entry goes to: never the one with the newest entry
};

} // namespace store
