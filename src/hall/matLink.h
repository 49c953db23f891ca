#pragma once
// A mat's link to the hall's broker: it publishes the mat's state, pictures, presence and
// results (see contract.h) and subscribes to the hall's receipt for this mat only, which
// touches nothing but the outbox: nothing received changes a bout.
//
// The bout never waits for the network: every call here hands its bytes to a worker thread of
// the link's own and returns. Only that thread talks to libmosquitto, connecting (name look-up
// included), sending and reading acknowledgements; it reaches the link's QObject only by
// queued calls. A broker that is down, slow or never answers costs the GUI thread nothing.
#include "contract.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <thread>

namespace hall {

struct LinkConfig {
    Broker broker;
    QString mat;
    QString user;     // none when empty
    QString password; // with the user only; never logged
    QString caFile;   // TLS when set
    bool operator==(const LinkConfig&) const = default;
    // The broker's port, or the default for the connection.
    quint16 port() const;
};

// A result the hall does not have yet.
struct QueuedResult {
    QString folder;
    qint64 seq = 0;
    QStringList header;
    QStringList fields;
};

class MatLink : public QObject {
    Q_OBJECT
public:
    enum class State {
        Connecting, // the first attempt, not answered yet
        Connected,
        Down,       // refused, lost, or the name not found: trying again
        NoAnswer,   // connected but the broker never answered (or a TLS handshake that hangs)
        Refused,    // the user name or password was refused, or the mat is not let in
        NotAllowed, // let in, but a message refused: the mat may not write under its name
        TlsFailed,  // the broker's certificate was not accepted, or the CA file is unusable
    };
    struct Status {
        State state = State::Connecting;
        QString detail; // why, in the library's words, for a tool tip; never the password
        bool operator==(const Status&) const = default;
    };
    // How the worker paces itself; tests shorten nothing but may read them.
    struct Timing {
        int firstRetryMs = 500;        // after a failure; doubled up to the maximum
        int maxRetryMs = 2000;         // a broker that comes back is found within this
        int notAllowedRetryMs = 10000; // the broker's rights change by hand: no hurry
        int answerTimeoutMs = 5000;    // for the TCP connection, TLS and CONNACK together
        int keepAliveSeconds = 10;     // the broker declares the mat gone after 1.5 times this
        int stopWaitMs = 1000;         // for the broker to take "offline" at a clean stop
        int resultsInFlight = 16;      // results sent ahead of their acknowledgements
        // A result the broker took and the hall's receipt does not cover after this long is sent
        // again, then after twice as long, up to the maximum; a receipt (the hall is there)
        // brings the wait back to the first.
        int resendMs = 5000;
        int maxResendMs = 300000;
    };
    // The defaults; PLINTHOR_HALL_RESEND_MS in the environment sets the first resend's wait.
    static Timing timing();

    // Starts connecting at once, on the worker; after `previous` has said goodbye when there is
    // one (a link the settings replace), so that its "offline" never follows our "online".
    explicit MatLink(const LinkConfig& config, const MatLink* previous = nullptr, QObject* parent = nullptr);
    // A clean stop, on the worker: "online" false is sent and acknowledged (waiting at most
    // stopWaitMs), then the broker is told goodbye, so that it keeps the last will to itself.
    // Returns at once; the worker ends on its own.
    ~MatLink() override;
    // The same, waiting for the goodbye (at the program's end): at most stopWaitMs and a second.
    void finish();

    const LinkConfig& config() const { return m_config; }

    // The state as the web view serves it (/state). Only the newest is kept: a state waits
    // while the one before it is not acknowledged, and a newer one replaces it.
    void publishState(const QByteArray& stateJson);
    // The PNG bytes of /emblem.png and /logo.png: sent on every connection and when they change.
    void setPictures(const QByteArray& emblemPng, const QByteArray& logoPng);
    // Results to send, in the order of their seq; each is kept until the hall's receipt covers
    // it, sent again after every reconnection and whenever the receipt lags, so it may arrive
    // more than once.
    void queueResults(const QList<QueuedResult>& results);

    Status status() const { return m_status; }

    struct Counts {
        qint64 statesHanded = 0; // publishState calls
        qint64 statesSent = 0;   // states published to the broker
        qint64 connections = 0;  // accepted by the broker
        qint64 resultsSent = 0;  // result messages published, again ones included
    };
    Counts counts() const;

signals:
    void statusChanged();
    // Every result of `folder` up to `seq` that was queued is in the hall's file.
    void acknowledged(const QString& folder, qint64 seq);

private:
    struct Shared;
    class Worker;
    bool stop(int waitMs);
    void post(); // wakes the worker
    void setStatus(const Status& s);

    LinkConfig m_config;
    Status m_status;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace hall
