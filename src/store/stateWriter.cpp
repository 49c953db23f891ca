#include "stateWriter.h"

#include "boutFile.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QMetaObject>
#include <QtGlobal>

#include <chrono>
#include <memory>
#include <utility>

#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace store {

namespace {
// How long the idle worker sleeps at most: a wake-up it missed delays a write by no more.
constexpr int kMissedWakeMs = 50;
} // namespace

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
    delete m_mail.exchange(nullptr);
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

// The GUI thread takes no lock here: the worker runs behind the bout's threads, and one that
// is preempted while it holds its lock would keep the GUI thread waiting, on a busy machine
// for a whole turn of the scheduler (a tick late by tens of milliseconds). The newest state
// goes into a mailbox of one; a state the worker has not taken yet is superseded, and freed
// here. The wake-up is sent without the lock: a worker that is just going to sleep may miss
// it, so it never sleeps for long while a state waits (kMissedWakeMs). The journal already
// holds the state, so a late write loses nothing.
void StateWriter::hand(Work work) {
    auto* mail = new Mail{std::move(work), m_seq.load(std::memory_order_relaxed) + 1};
    m_seq.store(mail->seq, std::memory_order_release);
    const std::unique_ptr<Mail> superseded(m_mail.exchange(mail, std::memory_order_acq_rel));
    m_handedOver.fetch_add(1, std::memory_order_relaxed);
    m_wake.notify_one();
}

bool StateWriter::takeMail() {
    const std::unique_ptr<Mail> mail(m_mail.exchange(nullptr, std::memory_order_acq_rel));
    if (!mail) return false;
    m_pending = std::move(mail->work);
    m_pendingSeq = mail->seq;
    m_hasPending = true;
    return true;
}

bool StateWriter::flush() {
    std::unique_lock lock(m_mutex);
    const std::int64_t target = m_seq.load(std::memory_order_acquire);
    if (m_writtenSeq >= target) return true;
    // Wait for an attempt that starts after this call, so that a failed write is tried again now.
    const std::int64_t startedBefore = m_started;
    m_retryNow = true;
    m_wake.notify_one();
    m_done.wait(lock, [&] {
        return m_writtenSeq >= target || (m_attemptedSeq >= target && m_attempts > startedBefore) ||
               (!m_hasPending && !m_mail.load(std::memory_order_acquire) && m_attempts == m_started);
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
    Stats s = m_stats;
    s.handedOver = m_handedOver.load(std::memory_order_relaxed);
    return s;
}

void StateWriter::run() {
#ifdef Q_OS_LINUX
    // The bout's clicks and ticks come first: on a busy machine the disk can wait a moment, and
    // the journal already holds the newest state.
    const sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#endif
    const auto mailWaits = [this] { return m_mail.load(std::memory_order_acquire) != nullptr; };
    std::unique_lock lock(m_mutex);
    for (;;) {
        while (!takeMail() && !m_hasPending && !m_stop)
            m_wake.wait_for(lock, std::chrono::milliseconds(kMissedWakeMs),
                            [&] { return mailWaits() || m_stop; });
        if (!m_hasPending) return;
        if (m_failing && !m_retryNow && !m_stop && m_attemptedSeq == m_pendingSeq) {
            // This state failed last time: wait a while before trying it again, unless something
            // newer comes or someone waits for it.
            m_wake.wait_for(lock, std::chrono::milliseconds(m_retryMs),
                            [&] { return m_retryNow || m_stop || mailWaits(); });
            takeMail();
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
