#include "stateWriter.h"

#include "boutFile.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QMetaObject>
#include <QtGlobal>

#include <chrono>
#include <utility>

#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace store {

StateWriter::StateWriter(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder) {
    m_thread = std::thread([this] { run(); });
}

StateWriter::~StateWriter() {
    flush();
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void StateWriter::save(QByteArray stateJson) {
    hand({std::move(stateJson), false});
}

void StateWriter::save(const QJsonObject& state) {
    save(QJsonDocument(state).toJson(QJsonDocument::Compact));
}

void StateWriter::clear() {
    hand({QByteArray(), true});
}

void StateWriter::hand(Work work) {
    Work superseded; // freed after the lock is released
    {
        std::lock_guard lock(m_mutex);
        superseded = std::exchange(m_pending, std::move(work));
        m_hasPending = true;
        m_pendingSeq = ++m_seq;
        ++m_stats.handedOver;
    }
    m_wake.notify_one();
}

bool StateWriter::flush() {
    std::unique_lock lock(m_mutex);
    const std::int64_t target = m_seq;
    if (m_writtenSeq >= target) return true;
    // Wait for an attempt that starts after this call, so that a failed write is tried again now.
    const std::int64_t startedBefore = m_started;
    m_retryNow = true;
    m_wake.notify_one();
    m_done.wait(lock, [&] {
        return m_writtenSeq >= target || (m_attemptedSeq >= target && m_attempts > startedBefore) ||
               (!m_hasPending && m_attempts == m_started);
    });
    return m_writtenSeq >= target;
}

bool StateWriter::saveNow(const QJsonObject& state, QString* why) {
    return saveNow(QJsonDocument(state).toJson(QJsonDocument::Compact), why);
}

bool StateWriter::saveNow(QByteArray stateJson, QString* why) {
    save(std::move(stateJson));
    const bool ok = flush();
    if (!ok && why) {
        std::lock_guard lock(m_mutex);
        *why = m_lastWhy;
    }
    return ok;
}

void StateWriter::setRetryInterval(int milliseconds) {
    {
        std::lock_guard lock(m_mutex);
        m_retryMs = milliseconds;
    }
    m_wake.notify_one();
}

void StateWriter::setAfterWriteHook(std::function<void(const QByteArray&)> hook) {
    std::lock_guard lock(m_mutex);
    m_afterWrite = std::move(hook);
}

StateWriter::Stats StateWriter::stats() const {
    std::lock_guard lock(m_mutex);
    return m_stats;
}

void StateWriter::run() {
#ifdef Q_OS_LINUX
    // The bout's clicks and ticks come first: on a busy machine the disk can wait a moment, and
    // the journal already holds the newest state.
    const sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#endif
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_hasPending || m_stop; });
        if (!m_hasPending) return;
        if (m_failing && !m_retryNow && !m_stop && m_attemptedSeq == m_pendingSeq) {
            // This state failed last time: wait a while before trying it again, unless something
            // newer comes or someone waits for it.
            const std::int64_t seq = m_pendingSeq;
            m_wake.wait_for(lock, std::chrono::milliseconds(m_retryMs),
                            [&] { return m_retryNow || m_stop || m_pendingSeq != seq; });
        }
        m_retryNow = false;
        const Work work = std::exchange(m_pending, Work());
        const std::int64_t seq = m_pendingSeq;
        m_hasPending = false;
        ++m_started;
        const auto hook = m_afterWrite;
        lock.unlock();

        QElapsedTimer timer;
        timer.start();
        QString why;
        const bool ok = work.clear ? clearState(m_folder, &why) : writeStateJson(m_folder, work.json, &why);
        const std::int64_t ns = timer.nsecsElapsed();
        if (ok && hook) hook(work.json);

        lock.lock();
        ++m_attempts;
        m_attemptedSeq = seq;
        m_stats.lastWriteNs = ns;
        m_stats.maxWriteNs = std::max(m_stats.maxWriteNs, ns);
        m_stats.totalWriteNs += ns;
        if (ok) {
            ++m_stats.written;
            m_writtenSeq = seq;
            if (m_failing) {
                m_failing = false;
                QMetaObject::invokeMethod(
                    this, [this] { emit saveRecovered(); }, Qt::QueuedConnection);
            }
        } else {
            ++m_stats.failed;
            m_lastWhy = why;
            if (!m_hasPending && !m_stop) {
                // Kept for the retry; anything newer replaces it.
                m_pending = work;
                m_pendingSeq = seq;
                m_hasPending = true;
            }
            if (!m_failing) {
                m_failing = true;
                QMetaObject::invokeMethod(
                    this, [this, why] { emit saveFailed(why); }, Qt::QueuedConnection);
            }
        }
        m_done.notify_all();
    }
}

} // namespace store
