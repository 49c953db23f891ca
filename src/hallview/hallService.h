#pragma once
// The hall's program without windows: every mat's messages from the broker, the overview and
// each mat's board on the hall's web view, and every result in one file on this machine.
#include "hall/hallLink.h"
#include "hallResults.h"
#include "overview.h"

#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>

namespace web {
class BoardServer;
}

namespace hall {

struct HallOptions {
    LinkConfig link; // its mat name is not used
    QHostAddress bind = QHostAddress::Any;
    quint16 webPort = 0;
    QString folder; // the hall's own files, apart from any mat's
};

class HallService : public QObject {
    Q_OBJECT
public:
    explicit HallService(const HallOptions& options, QObject* parent = nullptr);
    ~HallService() override;

    // The folder, the results kept so far, the web view on its port, then the broker. False,
    // with why, when the folder or the port cannot be had.
    bool start(QString* why = nullptr);

    web::BoardServer& server() { return *m_server; }
    Overview& overview() { return *m_overview; }
    const HallResults& results() const { return *m_results; }
    // The broker's state and what came through it, for /status and the log.
    QByteArray statusJson() const;

private:
    void keep(const ResultMessage& r);
    void retryFailed();
    void linkStateChanged();

    HallOptions m_options;
    std::unique_ptr<web::BoardServer> m_server;
    std::unique_ptr<Overview> m_overview;
    std::unique_ptr<HallResults> m_results;
    std::unique_ptr<HallLink> m_link;
    QList<ResultMessage> m_failed; // results the disk did not take yet: tried again
    QSet<QString> m_announced;     // mats given their receipt this run
    QTimer m_retry;
    QString m_lastError;
    qint64 m_kept = 0, m_known = 0;
};

} // namespace hall
