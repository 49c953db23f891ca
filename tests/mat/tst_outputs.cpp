// The outputs alone, fed by a state of the test's own: the web view opened on its port with the
// state as it stands, each publish served, the port taken by another, the web view closed by the
// settings; the link to the hall's broker made, kept and taken away by the settings, and its
// line on the status bar with the results that wait.
#include "fetchState.h"
#include "mat/outputs.h"
#include "runner.h"
#include "web/boardserver.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

quint16 closedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

} // namespace

class TestOutputs : public QObject {
    Q_OBJECT
private slots:
    void webViewServesTheState();
    void portTakenOrClosed();
    void linkFollowsTheSettings();
};

void TestOutputs::webViewServesTheState() {
    QByteArray state = R"({"clock":"03:00"})";
    mat::Outputs out([&] { return state; });
    QSignalSpy notes(&out, &mat::Outputs::noteChanged);
    QVERIFY(!out.active());
    out.publish("ignored"); // nobody takes it
    QString why;
    QVERIFY2(out.serveWeb(QHostAddress::LocalHost, 0, &why), qPrintable(why));
    QVERIFY(out.active());
    QVERIFY(out.web());
    const quint16 port = out.web()->port();
    QVERIFY(port != 0);
    // Opened with the state as it stands.
    QCOMPARE(fetchState(port), state);
    QCOMPARE(out.note(mat::Note::Web), out.web()->addressText());
    QVERIFY(out.noteTip(mat::Note::Web).contains(out.web()->addressText()));
    QCOMPARE(notes.count(), 1);
    QCOMPARE(notes.at(0).at(0).value<mat::Note>(), mat::Note::Web);
    const QByteArray next = R"({"clock":"02:59"})";
    out.publish(next);
    QCOMPARE(fetchState(port), next);
    QCOMPARE(out.publishes(), 2);
}

void TestOutputs::portTakenOrClosed() {
    mat::Outputs first([] { return QByteArray("{}"); });
    QVERIFY(first.serveWeb(QHostAddress::LocalHost, 0));
    const quint16 port = first.web()->port();

    mat::Outputs second([] { return QByteArray("{}"); });
    QString why;
    QVERIFY(!second.serveWeb(QHostAddress::LocalHost, port, &why));
    QVERIFY(!second.web());
    QVERIFY(!second.active());
    QCOMPARE(second.note(mat::Note::Web), QStringLiteral("Web: %1 portu kullanımda").arg(port));
    QCOMPARE(second.noteTip(mat::Note::Web), why);
    QVERIFY2(why.contains(QString::number(port)), qPrintable(why));
    QCOMPARE(second.publishes(), 0);

    // The settings without a port close it, and its line goes.
    hall::Settings s;
    s.webPort.reset();
    first.apply(s);
    QVERIFY(!first.web());
    QVERIFY(first.note(mat::Note::Web).isEmpty());
}

void TestOutputs::linkFollowsTheSettings() {
    int waiting = 3;
    mat::Outputs out([] { return QByteArray(R"({"clock":"03:00"})"); }, [&] { return waiting; });
    QList<bool> replaced;
    connect(&out, &mat::Outputs::linkReplaced, this, [&](bool linked) { replaced << linked; });
    hall::Settings s;
    s.webPort.reset();
    out.apply(s);
    QVERIFY(!out.link());
    QVERIFY(out.note(mat::Note::Hall).isEmpty());

    // A broker without the mat's name: no link, and the line says what is missing.
    s.brokerHost = QStringLiteral("127.0.0.1");
    s.brokerPort = closedPort();
    out.apply(s);
    QVERIFY(!out.link());
    QCOMPARE(out.note(mat::Note::Hall), QStringLiteral("Salon: minder adı yok"));
    QCOMPARE(replaced, (QList<bool>{false, false}));

    // With its name: one link, kept while the settings stay; the results waiting on its line.
    s.matName = QStringLiteral("A");
    out.apply(s);
    hall::MatLink* link = out.link();
    QVERIFY(link);
    QVERIFY(out.active());
    QCOMPARE(replaced.last(), true);
    QVERIFY2(out.note(mat::Note::Hall).endsWith(QStringLiteral("3 sonuç bekliyor")),
             qPrintable(out.note(mat::Note::Hall)));
    QVERIFY(out.noteTip(mat::Note::Hall).startsWith(QStringLiteral("Minder A, salon sunucusu")));
    const qsizetype made = replaced.size();
    out.apply(s);
    QCOMPARE(out.link(), link);
    QCOMPARE(replaced.size(), made);
    waiting = 0;
    out.waitingChanged();
    QVERIFY2(!out.note(mat::Note::Hall).contains(QStringLiteral("sonuç")),
             qPrintable(out.note(mat::Note::Hall)));
    QVERIFY(out.note(mat::Note::Hall).startsWith(QStringLiteral("Salon: ")));

    // Another mat's name is another link; no broker, none.
    s.matName = QStringLiteral("B");
    out.apply(s);
    QVERIFY(out.link());
    QCOMPARE(out.link()->config().mat, QStringLiteral("B"));
    QCOMPARE(replaced.size(), made + 1);
    s.brokerHost.clear();
    out.apply(s);
    QVERIFY(!out.link());
    QVERIFY(!out.active());
    QCOMPARE(replaced.last(), false);
    QVERIFY(out.note(mat::Note::Hall).isEmpty());
}

PLINTHOR_TEST_GUILESS(TestOutputs)
#include "tst_outputs.moc"
