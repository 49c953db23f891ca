#pragma once
// The hall's view of every mat, made from what the mats publish through the broker: each mat's
// board under /mats/<mat> and all of them at once at "/" and "/state". Nothing received
// changes anything but this view, and a message that is not what a mat sends is counted and
// dropped.
#include "hall/contract.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace web {
class BoardServer;
}

namespace hall {

class Overview : public QObject {
    Q_OBJECT
public:
    // Bounds on what the broker can make the hall hold.
    static constexpr int kMaxMats = 64;
    static constexpr qsizetype kMaxStateBytes = 64 * 1024;
    static constexpr qsizetype kMaxPictureBytes = 8 * 1024 * 1024;
    static constexpr qsizetype kMaxResultBytes = 256 * 1024;
    // States of all mats go out together at most this often: a tick on eight mats is one message.
    static constexpr int kCoalesceMs = 40;

    explicit Overview(web::BoardServer* server, QObject* parent = nullptr);

    // One message as the broker delivered it, on this object's thread.
    void receive(const QByteArray& topic, const QByteArray& payload);
    // Gets every whole result message of a known topic; keeping each once is the sink's.
    void setResultSink(std::function<void(const ResultMessage&)> sink);

    struct Counts {
        qint64 received = 0;
        qint64 ignored = 0; // not a message a mat sends, or one mat too many
        qint64 results = 0; // result messages handed on
    };
    const Counts& counts() const { return m_counts; }

    // The hall's own link to the broker ("connected", "down"...): the pages say why every card is
    // an old state while it is not connected. Empty (the start) leaves it out.
    void setBroker(const QString& state);

    // {"broker": "connected", "mats": {"<mat>": {<its /state>, "online": true}, ...}}, mats with a
    // state only; "broker" once it is known.
    QByteArray stateJson() const;
    QStringList mats() const;

signals:
    void changed();

private:
    struct Mat {
        QByteArray state; // the mat's own /state bytes; empty until one came
        bool online = false;
        QByteArray emblem, logo;
    };
    Mat* matFor(const QString& name);
    bool takeState(const QString& name, const QByteArray& payload);
    bool takePicture(const QString& name, Topic which, const QByteArray& payload);
    bool takeOnline(const QString& name, const QByteArray& payload);
    bool takeResult(const QString& name, const QByteArray& payload);
    void showSoon();
    void showNow();

    web::BoardServer* m_server;
    QHash<QString, Mat> m_mats;
    std::function<void(const ResultMessage&)> m_sink;
    Counts m_counts;
    QTimer m_coalesce;
    qint64 m_lastShownMs = -kCoalesceMs;
    QString m_broker;
};

} // namespace hall
