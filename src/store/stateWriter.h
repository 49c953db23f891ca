#pragma once
// Saves the bout on a worker thread so that the GUI thread never waits for the disk. The program
// hands over every change; the worker writes the newest one it has, so a burst of changes
// during a slow write costs one more write, and a state never follows a newer one onto disk.
#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace store {

class StateWriter : public QObject {
    Q_OBJECT
public:
    explicit StateWriter(const QString& folder, QObject* parent = nullptr);
    ~StateWriter() override; // writes what was handed over, then stops the worker

    const QString& folder() const { return m_folder; }

    // GUI thread: hands the state over and returns without waiting for the worker in any way;
    // one thread hands over (save and clear). `stateJson` is the compact UTF-8 JSON of one
    // object (QJsonDocument::Compact), the same bytes the journal gets: shared, not copied, and
    // written inside the file's envelope as they are, checked in one pass but never read into
    // objects. Bytes that are not one JSON object are refused as a failed write (saveFailed);
    // the last good save stays.
    void save(QByteArray stateJson);
    // For tests and the benchmark: serialises on the calling thread, then hands the bytes over.
    void save(const QJsonObject& state);
    // Leaves nothing to restore, in order with the saves before it.
    void clear();

    // Blocks until everything handed over has been written, or its write has failed (one more
    // attempt is made at once if the last failed). True when the newest state is on disk.
    bool flush();

    // Synchronous save, for tests and the benchmark: save() then flush().
    bool saveNow(QByteArray stateJson, QString* why = nullptr);
    bool saveNow(const QJsonObject& state, QString* why = nullptr);

    // How long the worker waits before writing again after a failure, when nothing newer comes.
    void setRetryInterval(int milliseconds);

    // Runs on the worker after each write that reached the disk, with the state's bytes as
    // handed over, or a null QByteArray for a clear. For tests: it can record the order, or
    // sleep to make the disk slow.
    void setAfterWriteHook(std::function<void(const QByteArray&)> hook);

    struct Stats {
        std::int64_t handedOver = 0;  // calls to save() and clear()
        std::int64_t written = 0;     // writes that reached the disk
        std::int64_t failed = 0;      // writes that failed
        std::int64_t lastWriteNs = 0; // time of the last write on the worker, envelope included
        std::int64_t maxWriteNs = 0;
        std::int64_t totalWriteNs = 0;
    };
    Stats stats() const;

signals:
    // Once when saving starts failing, and once when it works again: for the status bar.
    void saveFailed(const QString& why);
    void saveRecovered();

private:
    // A state's bytes, or a clear: kept apart, so that no bytes handed over can mean "clear".
    struct Work {
        QByteArray json;
        bool clear = false;
    };
    // A state handed over and not yet taken by the worker.
    struct Mail {
        Work work;
        std::int64_t seq;
    };
    void hand(Work work);
    bool takeMail(); // worker, with m_mutex held: the newest state handed over becomes m_pending
    void run();

    const QString m_folder;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // the worker waits for work
    std::condition_variable m_done; // flush() waits for writes
    std::atomic<Mail*> m_mail{nullptr};
    std::atomic<std::int64_t> m_seq{0};        // of the newest state handed over
    std::atomic<std::int64_t> m_handedOver{0}; // calls to save() and clear()
    Work m_pending;
    bool m_hasPending = false;
    std::int64_t m_pendingSeq = 0;   // of m_pending
    std::int64_t m_attemptedSeq = 0; // of the newest state the worker tried to write
    std::int64_t m_writtenSeq = 0;   // of the newest state that reached the disk
    std::int64_t m_started = 0;      // writes begun
    std::int64_t m_attempts = 0;     // writes ended
    bool m_retryNow = false;
    bool m_stop = false;
    bool m_failing = false;
    QString m_lastWhy;
    int m_retryMs = 1000;
    std::function<void(const QByteArray&)> m_afterWrite;
    Stats m_stats;
    std::thread m_thread;
};

} // namespace store
