// The hall's broker on the console: its panel on the status bar (none without a broker, and
// room made for it at the designed size), and the operator's clicks shown at once while the
// broker hangs.
#include "brokerHarness.h"
#include "hall/matLink.h"
#include "runner.h"
#include "support.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

namespace {

hall::Settings linkedTo(quint16 port, const QString& mat) {
    hall::Settings s;
    s.brokerHost = QStringLiteral("127.0.0.1");
    s.brokerPort = port;
    s.matName = mat;
    return s;
}

QList<QLabel*> panels(const Console& c) {
    return c->statusBar->findChildren<QLabel*>();
}

// Every panel shown lies whole inside the status bar, none over another.
bool panelsFit(const Console& c) {
    int right = 0;
    for (QLabel* p : panels(c)) {
        if (p->isHidden()) continue;
        if (p->x() < right || p->geometry().right() >= c->statusBar->width()) return false;
        right = p->geometry().right() + 1;
    }
    return true;
}

} // namespace

class TestHallConsole : public QObject {
    Q_OBJECT
private slots:
    void panelFollowsTheBroker();
    void clicksShowWhileTheBrokerHangs();
};

void TestHallConsole::panelFollowsTheBroker() {
    brokertest::Broker broker;
    QString why;
    QVERIFY2(broker.start(&why), qPrintable(why));
    QTemporaryDir dir;
    Console c;
    c.mat->keepBoutsIn(dir.path());
    c->show();
    c.activate();
    QApplication::processEvents();
    QCOMPARE(c->width(), 1212);
    QVERIFY(panels(c)[kPanelHall]->isHidden());
    QVERIFY(panelsFit(c));
    const int keeping = panels(c)[kPanelKeeping]->width(); // as wide as the bar leaves it
    QVERIFY(keeping > 300);

    c.mat->applySettings(linkedTo(broker.port(), QStringLiteral("Minder_1")));
    QTRY_COMPARE(c->statusBar->panelText(kPanelHall), QStringLiteral("Salon: bağlı"));
    QApplication::processEvents();
    QLabel* salon = panels(c)[kPanelHall];
    QVERIFY(!salon->isHidden());
    QCOMPARE(salon->width(), 220);
    QVERIFY(salon->fontMetrics().horizontalAdvance(
                QStringLiteral("Salon: bağlantı yok — 12 sonuç bekliyor")) < salon->contentsRect().width());
    QVERIFY(salon->toolTip().contains(QStringLiteral("Minder_1")));
    // The saved bout's panel made the room; every panel still lies inside the bar.
    QVERIFY(panels(c)[kPanelKeeping]->width() < keeping);
    QVERIFY(panelsFit(c));
    const QList<int> fixed{110, 50, 220, 230, 50};
    for (int i = 0; i < fixed.size(); ++i)
        QCOMPARE(panels(c)[i]->width(), fixed[i]);
    QCOMPARE(panels(c)[kPanelWeb]->width(), 200);

    broker.kill();
    QTRY_COMPARE(c->statusBar->panelText(kPanelHall), QStringLiteral("Salon: bağlantı yok"));
    c.startBout(QStringLiteral("00"), QStringLiteral("10"));
    c.click(c->redIppon);
    c.click(c->endBoutButton, true); // "Maçı Bitir" with Ctrl: one result
    QCOMPARE(c->statusBar->panelText(kPanelHall), QStringLiteral("Salon: bağlantı yok — 1 sonuç bekliyor"));
    QVERIFY2(broker.start(&why), qPrintable(why));
    // With the broker, not at the hall: it says so until the hall's receipt covers it.
    QTRY_COMPARE(c->statusBar->panelText(kPanelHall), QStringLiteral("Salon: bağlı — 1 sonuç gönderiliyor"));
    QFile outbox(dir.filePath(QStringLiteral("hall-outbox.jsonl")));
    QVERIFY(outbox.open(QIODevice::ReadOnly));
    const QString folder =
        QJsonDocument::fromJson(outbox.readLine()).object().value(QLatin1String("folder")).toString();
    QProcess pub;
    pub.start(QStringLiteral("mosquitto_pub"),
              {"-h", "127.0.0.1", "-p", QString::number(broker.port()), "-q", "1", "-r", "-t",
               QString::fromUtf8(hall::heldTopic(QStringLiteral("Minder_1"))), "-m",
               QString::fromUtf8(hall::heldPayload({hall::heldOf(folder, {1})}))});
    QVERIFY(pub.waitForFinished() && pub.exitCode() == 0);
    QTRY_COMPARE(c->statusBar->panelText(kPanelHall), QStringLiteral("Salon: bağlı"));

    c.mat->applySettings({});
    QApplication::processEvents();
    QCOMPARE(c->statusBar->panelText(kPanelHall), QString());
    QVERIFY(panels(c)[kPanelHall]->isHidden());
    QCOMPARE(panels(c)[kPanelKeeping]->width(), keeping);
}

// The broker takes the connection and never answers: the clicks act and the board shows them
// before anything comes back from the network.
void TestHallConsole::clicksShowWhileTheBrokerHangs() {
    brokertest::SilentServer silent;
    Console c;
    c->show();
    c.activate();
    c.mat->applySettings(linkedTo(silent.port(), QStringLiteral("Minder_2")));
    QTRY_VERIFY(silent.bytesReceived() > 0); // the link is waiting inside its handshake
    c.startBout();
    c.click(c->redIppon);
    c.click(c->blueWazaari);
    for (const TScoreDisplay* d : bothDisplays(c)) {
        const core::View v = shownView(*d);
        QCOMPARE(v.red.score, QStringLiteral("3"));
        QCOMPARE(v.blue.score, QStringLiteral("2"));
    }
    QCOMPARE(c->statusBar->panelText(kPanelHall), QStringLiteral("Salon: bağlanıyor…"));
    QCOMPARE(c.mat->outputs().link()->counts().statesSent, 0);
    QVERIFY(c.errors.isEmpty());
}

PLINTHOR_TEST_WIDGETS(TestHallConsole)
#include "tst_hall_console.moc"
