// A mat linked to a real Mosquitto broker: its state, pictures and presence retained as the web
// view serves them, its last will after a kill, and its results through a broker that is down,
// killed, refusing the password or hanging, with the mat restarted in between. Nothing here
// waits for the network on the mat's side; the tests wait for the broker's side to see it.
#include "brokerHarness.h"
#include "runner.h"

#include "../fakeTime.h"
#include "../store/storeSupport.h"
#include "hall/matLink.h"
#include "mat/mat.h"
#include "store/outbox.h"
#include "store/resultsLog.h"
#include "web/boardserver.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

using brokertest::Broker;
using brokertest::SilentServer;
using brokertest::Subscriber;
using core::Award;
using core::Side;
using hall::Topic;

namespace {

const QString kBound = QStringLiteral("Salon: bağlı");

// A mat on a time of the test's own.
struct Rig {
    FakeTime time;
    mat::Mat m{&time};
    void seconds(int n) { time.pass(n * 1000); }
    // A bout with a point for red, ended with Ctrl: one line of results.csv.
    void boutEnded(const QString& red) {
        m.activate();
        m.setInput(mat::Input::Red, red);
        m.setInput(mat::Input::Blue, QStringLiteral("MAVİ"));
        m.session().startPause(false);
        m.session().point(Side::Red, Award::Ippon, false);
        m.session().endBout(true);
    }
};

hall::Settings linkedTo(quint16 port, const QString& mat, const QString& user = {},
                        const QString& password = {}, const QString& caFile = {}) {
    hall::Settings s;
    s.brokerHost = QStringLiteral("127.0.0.1");
    s.brokerPort = port;
    s.matName = mat;
    s.brokerUser = user;
    s.brokerPassword = password;
    s.brokerCaFile = caFile;
    return s;
}

Subscriber::Options subscriber(const QString& user, const QString& password,
                               const QByteArray& persistentId = {}, const QString& caFile = {}) {
    Subscriber::Options o;
    o.user = user;
    o.password = password;
    o.persistentId = persistentId;
    o.caFile = caFile;
    return o;
}

Broker::Options withUsers(const QList<Broker::User>& users, const QString& acl = {}) {
    Broker::Options o;
    o.users = users;
    o.acl = acl;
    return o;
}

QByteArray fetch(quint16 port, const QString& path) {
    QNetworkAccessManager net;
    QNetworkReply* reply =
        net.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    return reply->readAll();
}

QByteArray topicOf(const char* mat, Topic t) {
    return hall::topic(QLatin1String(mat), t);
}

// The newest state the subscriber has for `mat`, as /state bytes.
QByteArray stateSeen(const Subscriber& s, const char* mat) {
    const auto m = s.last(topicOf(mat, Topic::State));
    return m ? hall::stateOf(m->payload).value_or(QByteArray()) : QByteArray();
}

QList<hall::ResultMessage> resultsSeen(const Subscriber& s, const char* mat) {
    QList<hall::ResultMessage> out;
    for (const Subscriber::Message& m : s.on(topicOf(mat, Topic::Results)))
        if (const auto r = hall::parseResult(m.payload)) out.append(*r);
    return out;
}

// The seqs in the order they first arrived.
QList<qint64> firstArrivals(const QList<hall::ResultMessage>& results) {
    QList<qint64> out;
    for (const hall::ResultMessage& r : results)
        if (!out.contains(r.seq)) out.append(r.seq);
    return out;
}

// results.csv's lines, header left out, each as its fields.
QList<QStringList> csvLines(const QString& folder) {
    QList<QStringList> records =
        storetest::parseCsv(storetest::readAll(folder + QStringLiteral("/results.csv")));
    if (!records.isEmpty()) records.removeFirst();
    return records;
}

// The hall's receipt for what `seen` holds of the mat's results, written as the hall writes it
// (retained) by `user`; false when the broker did not take the connection.
bool giveReceipt(quint16 port, const char* mat, const QList<hall::ResultMessage>& seen,
                 const QString& user = {}, const QString& password = {}) {
    QMap<QString, QList<qint64>> byFolder;
    for (const hall::ResultMessage& r : seen)
        if (!byFolder[r.folder].contains(r.seq)) byFolder[r.folder].append(r.seq);
    QList<hall::Held> held;
    for (auto it = byFolder.begin(); it != byFolder.end(); ++it) {
        std::sort(it->begin(), it->end());
        held << hall::heldOf(it.key(), *it);
    }
    QStringList args{"-h",
                     "127.0.0.1",
                     "-p",
                     QString::number(port),
                     "-q",
                     "1",
                     "-r",
                     "-t",
                     QString::fromUtf8(hall::heldTopic(QLatin1String(mat))),
                     "-m",
                     QString::fromUtf8(hall::heldPayload(held))};
    if (!user.isEmpty()) args << "-u" << user << "-P" << password;
    QProcess pub;
    pub.start(QStringLiteral("mosquitto_pub"), args);
    return pub.waitForFinished() && pub.exitStatus() == QProcess::NormalExit && pub.exitCode() == 0;
}

// The ACL file docs/hall.md gives: the code block after its "plinthor-acl" mark.
QString aclOfTheDocs() {
    const QString doc = QString::fromUtf8(storetest::readAll(QStringLiteral(PLINTHOR_HALL_DOC)));
    const qsizetype mark = doc.indexOf(QLatin1String("plinthor-acl"));
    const qsizetype start = doc.indexOf(QLatin1String("```\n"), mark);
    const qsizetype end = doc.indexOf(QLatin1String("```"), start + 4);
    if (mark < 0 || start < 0 || end < 0) return {};
    return doc.mid(start + 4, end - start - 4);
}

// The mat in a process of its own (mat_driver), driven by lines on its input.
class Driver {
public:
    Driver(const QString& folder, quint16 port, const QString& mat) {
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }); // gone with the test
        m_p.start(QStringLiteral(PLINTHOR_MAT_DRIVER),
                  {folder, QStringLiteral("127.0.0.1:%1").arg(port), mat});
    }
    ~Driver() {
        if (m_p.state() != QProcess::NotRunning) kill();
    }
    // Waits for a line of output that starts with `text` (or is it, when `exact`).
    bool waitFor(const QByteArray& text, int ms = 10000, bool exact = false) {
        QElapsedTimer t;
        t.start();
        while (true) {
            for (const QByteArray& line : m_out.split('\n'))
                if (exact ? line == text : line.startsWith(text)) return true;
            if (t.elapsed() > ms || m_p.state() == QProcess::NotRunning) return false;
            m_p.waitForReadyRead(20);
            m_out += m_p.readAllStandardOutput();
        }
    }
    bool command(const QByteArray& c) {
        m_p.write(c + '\n');
        return waitFor("DONE " + c);
    }
    void kill() {
        ::kill(pid_t(m_p.processId()), SIGKILL);
        m_p.waitForFinished();
    }
    bool quit() {
        m_p.write("quit\n");
        return m_p.waitForFinished(10000) && m_p.exitStatus() == QProcess::NormalExit;
    }
    QByteArray output() const { return m_out; }

private:
    QProcess m_p;
    QByteArray m_out;
};

} // namespace

class TestHallLink : public QObject {
    Q_OBJECT
private slots:
    void stateRetainedAsTheWebViewServesIt();
    void picturesAndPresenceRetained();
    void lastWillWhenTheMatIsKilled();
    void resultsWaitForTheBrokerThroughARestart();
    void brokerKilledMidBout();
    void passwordRefused();
    void hangingBrokerHoldsNothingUp();
    void slowBrokerGetsTheNewestStateOnly();
    void tlsWithTheHallsCa();
    void eachMatWritesUnderItsOwnNameOnly();
    void noBrokerNoLink();
};

// The broker keeps the newest state retained: the web view's /state bytes with the mat's name.
void TestHallLink::stateRetainedAsTheWebViewServesIt() {
    Broker broker;
    QString why;
    QVERIFY2(broker.start(&why), qPrintable(why));
    QTemporaryDir dir;
    Rig r;
    r.m.keepBoutsIn(dir.path());
    r.m.applySettings(linkedTo(broker.port(), QStringLiteral("Tatami_1")));
    QVERIFY(r.m.serveWeb(QHostAddress::LocalHost, 0));
    QTRY_COMPARE(r.m.note(mat::Note::Hall), kBound);

    Subscriber live(broker.port());
    QTRY_VERIFY(live.subscribed());
    r.m.activate();
    r.m.setInput(mat::Input::Red, QStringLiteral("ŞEYMA ÖZ"));
    r.m.session().startPause(false);
    r.m.session().point(Side::Red, Award::Wazaari, false);
    r.seconds(3);                    // thirty-odd changes in a row
    r.m.session().startPause(false); // paused: the state stays
    const QByteArray served = fetch(r.m.outputs().web()->port(), QStringLiteral("/state"));
    QVERIFY(served.contains("ŞEYMA ÖZ"));
    QTRY_COMPARE(stateSeen(live, "Tatami_1"), served);

    // A subscriber that comes later gets it from the broker's memory.
    Subscriber late(broker.port());
    QTRY_VERIFY(late.last(topicOf("Tatami_1", Topic::State)));
    const Subscriber::Message m = *late.last(topicOf("Tatami_1", Topic::State));
    QVERIFY(m.retained);
    QCOMPARE(QJsonDocument::fromJson(m.payload).object().value(QStringLiteral("mat")).toString(),
             QStringLiteral("Tatami_1"));
    QCOMPARE(hall::stateOf(m.payload), std::optional<QByteArray>(served));
    QCOMPARE(m.payload, hall::statePayload(QStringLiteral("Tatami_1"), served));
}

// Emblem, logo and "online" are retained; new pictures replace them; a clean stop leaves "false".
void TestHallLink::picturesAndPresenceRetained() {
    Broker broker;
    QString why;
    QVERIFY2(broker.start(&why), qPrintable(why));
    quint16 webPort = 0;
    QByteArray ownEmblem = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(5000, 'e');
    {
        Rig r;
        hall::Settings s = linkedTo(broker.port(), QStringLiteral("M2"));
        webPort = brokertest::freePort();
        s.webPort = webPort;
        r.m.applySettings(s);
        QVERIFY(r.m.outputs().web());
        QTRY_COMPARE(r.m.note(mat::Note::Hall), kBound);
        Subscriber early(broker.port());
        QTRY_VERIFY(early.subscribed());
        {
            Subscriber late(broker.port());
            QTRY_VERIFY(late.last(topicOf("M2", Topic::Logo)));
            const QList<std::pair<Topic, QByteArray>> retained{
                {Topic::Emblem, fetch(webPort, QStringLiteral("/emblem.png"))},
                {Topic::Logo, fetch(webPort, QStringLiteral("/logo.png"))},
                {Topic::Online, QByteArray("true")}};
            QCOMPARE(retained[0].second, web::BoardServer::builtInPicture(QStringLiteral("/emblem.png")));
            for (const auto& [t, bytes] : retained) {
                const auto m = late.last(topicOf("M2", t));
                QVERIFY2(m, hall::topicName(t).constData());
                QVERIFY(m->retained);
                QVERIFY(!bytes.isEmpty());
                QCOMPARE(m->payload, bytes);
            }
        }
        s.emblem = {QStringLiteral("/hall/amblem.png"), ownEmblem};
        r.m.applySettings(s);
        QCOMPARE(fetch(webPort, QStringLiteral("/emblem.png")), ownEmblem);
        QTRY_COMPARE(early.last(topicOf("M2", Topic::Emblem))->payload, ownEmblem);
        // The same settings again: nothing new is sent.
        const qsizetype emblems = early.on(topicOf("M2", Topic::Emblem)).size();
        r.m.applySettings(s);
        QTest::qWait(200);
        QCOMPARE(early.on(topicOf("M2", Topic::Emblem)).size(), emblems);
    }
    // The mat is gone (the program's end): it said so itself before it said goodbye.
    Subscriber after(broker.port());
    QTRY_VERIFY(after.last(topicOf("M2", Topic::Online)));
    QCOMPARE(after.last(topicOf("M2", Topic::Online))->payload, QByteArray("false"));
    QVERIFY(after.last(topicOf("M2", Topic::Online))->retained);
    QCOMPARE(after.last(topicOf("M2", Topic::Emblem))->payload, ownEmblem);
    // A goodbye, not a lost connection: the broker had no last will to send.
    QTRY_VERIFY(broker.log().contains(QLatin1String("Client plinthor-mat-M2 disconnected.")));
    QVERIFY(!broker.log().contains(QLatin1String("Client plinthor-mat-M2 closed its connection")));
}

// Killed, the mat cannot say goodbye: the broker's last will marks it offline, retained.
void TestHallLink::lastWillWhenTheMatIsKilled() {
    Broker broker;
    QString why;
    QVERIFY2(broker.start(&why), qPrintable(why));
    QTemporaryDir dir;
    Subscriber live(broker.port());
    QTRY_VERIFY(live.subscribed());
    Driver d(dir.path(), broker.port(), QStringLiteral("Tatami_3"));
    QVERIFY(d.waitFor("NOTE " + kBound.toUtf8()));
    QTRY_COMPARE(live.last(topicOf("Tatami_3", Topic::Online))->payload, QByteArray("true"));
    d.kill();
    QTRY_COMPARE(live.last(topicOf("Tatami_3", Topic::Online))->payload, QByteArray("false"));
    Subscriber late(broker.port());
    QTRY_VERIFY(late.last(topicOf("Tatami_3", Topic::Online)));
    QCOMPARE(late.last(topicOf("Tatami_3", Topic::Online))->payload, QByteArray("false"));
    QVERIFY(late.last(topicOf("Tatami_3", Topic::Online))->retained);

    // Started again, it takes its old session over and is online, whatever the old one left.
    Driver again(dir.path(), broker.port(), QStringLiteral("Tatami_3"));
    QVERIFY(again.waitFor("NOTE " + kBound.toUtf8()));
    QTRY_COMPARE(live.last(topicOf("Tatami_3", Topic::Online))->payload, QByteArray("true"));
    QVERIFY(again.quit());
    QTRY_COMPARE(live.last(topicOf("Tatami_3", Topic::Online))->payload, QByteArray("false"));
}

// Three results while the broker is down, the mat killed and started again in between: when the
// broker comes up, all three arrive in order, each at least once, under keys that do not change.
void TestHallLink::resultsWaitForTheBrokerThroughARestart() {
    Broker broker;
    QString why;
    QVERIFY2(broker.start(&why), qPrintable(why));
    // The hall's session is on the broker before it goes down: it waits there for the results.
    Subscriber hallSide(broker.port(), subscriber({}, {}, "hall-results"));
    QTRY_VERIFY(hallSide.subscribed());
    broker.kill();

    QTemporaryDir dir;
    {
        Driver a(dir.path(), broker.port(), QStringLiteral("Tatami_4"));
        QVERIFY(a.waitFor("NOTE Salon: bağlantı yok"));
        QVERIFY(a.command("end"));
        QVERIFY(a.command("declare"));
        QVERIFY2(a.waitFor("NOTE Salon: bağlantı yok — 2 sonuç bekliyor"), a.output().constData());
        a.kill();
    }
    QCOMPARE(csvLines(dir.path()).size(), 2);
    Driver b(dir.path(), broker.port(), QStringLiteral("Tatami_4"));
    QVERIFY2(b.waitFor("NOTE Salon: bağlantı yok — 2 sonuç bekliyor"), b.output().constData());
    QVERIFY(b.command("end"));
    QVERIFY(b.waitFor("NOTE Salon: bağlantı yok — 3 sonuç bekliyor"));

    QVERIFY2(broker.start(&why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(firstArrivals(resultsSeen(hallSide, "Tatami_4")).size() == 3, 10000);
    // The broker has them, the hall has not said so: the mat keeps all three.
    QVERIFY2(b.waitFor("NOTE " + kBound.toUtf8() + " — 3 sonuç gönderiliyor"), b.output().constData());
    QVERIFY(giveReceipt(broker.port(), "Tatami_4", resultsSeen(hallSide, "Tatami_4")));
    QVERIFY2(b.waitFor("NOTE " + kBound.toUtf8(), 10000, true), b.output().constData());
    const QList<hall::ResultMessage> got = resultsSeen(hallSide, "Tatami_4");
    QCOMPARE(firstArrivals(got), (QList<qint64>{1, 2, 3}));
    const QList<QStringList> lines = csvLines(dir.path());
    QCOMPARE(lines.size(), 3);
    for (const hall::ResultMessage& r : got) {
        QCOMPARE(r.mat, QStringLiteral("Tatami_4"));
        QCOMPARE(r.folder, got.constFirst().folder);
        QCOMPARE(r.header, store::ResultsLog::header());
        QCOMPARE(r.fields, lines[r.seq - 1]); // the line as results.csv holds it
    }
    QCOMPARE(lines[0][1], QStringLiteral("end"));
    QCOMPARE(lines[1][1], QStringLiteral("declared"));
    QVERIFY(b.quit());

    // All at the hall: the outbox holds nothing more, under the same folder id.
    store::Outbox outbox(dir.path());
    QVERIFY(outbox.open());
    QCOMPARE(outbox.folderId(), got.constFirst().folder);
    QCOMPARE(outbox.pending().size(), 0);
    QCOMPARE(outbox.nextSeq(), 4);

    // Once more on the same folder: nothing new under a new key.
    const qsizetype before = hallSide.on(topicOf("Tatami_4", Topic::Results)).size();
    Driver c(dir.path(), broker.port(), QStringLiteral("Tatami_4"));
    QVERIFY(c.waitFor("NOTE " + kBound.toUtf8()));
    QVERIFY(c.command("end"));
    QTRY_COMPARE(firstArrivals(resultsSeen(hallSide, "Tatami_4")).size(), 4);
    QVERIFY(c.quit());
    const QList<hall::ResultMessage> all = resultsSeen(hallSide, "Tatami_4");
    QCOMPARE(all.size(), before + 1);
    QCOMPARE(all.constLast().seq, 4);
    QCOMPARE(all.constLast().folder, got.constFirst().folder);
}

// The broker crashes mid-bout and comes back on the same folder: the mat connects again within
// five seconds and sends the result and the state it holds.
void TestHallLink::brokerKilledMidBout() {
    Broker broker;
    QString why;
    QVERIFY2(broker.start(&why), qPrintable(why));
    Subscriber hallSide(broker.port(), subscriber({}, {}, "hall-midbout"));
    QTRY_VERIFY(hallSide.subscribed());
    QTemporaryDir dir;
    Rig r;
    r.m.keepBoutsIn(dir.path());
    r.m.applySettings(linkedTo(broker.port(), QStringLiteral("Tatami_5")));
    QTRY_COMPARE(r.m.note(mat::Note::Hall), kBound);
    r.m.activate();
    r.m.session().startPause(false);
    r.seconds(2);
    QTRY_COMPARE(stateSeen(hallSide, "Tatami_5"), r.m.webStateJson());

    broker.kill();
    QTRY_VERIFY(r.m.note(mat::Note::Hall).startsWith(QStringLiteral("Salon: bağlantı yok")));
    r.m.session().point(Side::Blue, Award::Yuko, false);
    r.seconds(2);
    r.m.session().endBout(true);
    QCOMPARE(r.m.hallWaiting(), 1);
    QCOMPARE(r.m.note(mat::Note::Hall), QStringLiteral("Salon: bağlantı yok — 1 sonuç bekliyor"));

    QVERIFY2(broker.start(&why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(firstArrivals(resultsSeen(hallSide, "Tatami_5")), QList<qint64>{1}, 5000);
    // The broker's acknowledgement is not the hall's: the result stays until the hall's receipt.
    QTRY_COMPARE(r.m.note(mat::Note::Hall), kBound + QStringLiteral(" — 1 sonuç gönderiliyor"));
    QCOMPARE(r.m.hallWaiting(), 1);
    QVERIFY(giveReceipt(broker.port(), "Tatami_5", resultsSeen(hallSide, "Tatami_5")));
    QTRY_VERIFY_WITH_TIMEOUT(r.m.hallWaiting() == 0, 5000);
    QTRY_COMPARE(r.m.note(mat::Note::Hall), kBound);
    QCOMPARE(resultsSeen(hallSide, "Tatami_5").constFirst().fields, csvLines(dir.path()).constFirst());
    QTRY_COMPARE(stateSeen(hallSide, "Tatami_5"), r.m.webStateJson());
}

// A password the broker refuses: the console says so, and every result waits on disk until the
// password is put right.
void TestHallLink::passwordRefused() {
    Broker broker(withUsers({{QStringLiteral("Tatami_6"), QStringLiteral("doğru-şifre")},
                             {QStringLiteral("hall"), QStringLiteral("salon")}}));
    QString why;
    QVERIFY2(broker.start(&why), qPrintable(why));
    Subscriber hallSide(broker.port(), subscriber("hall", "salon", "hall-password"));
    QTRY_VERIFY(hallSide.subscribed());
    QTemporaryDir dir;
    {
        Rig r;
        r.m.keepBoutsIn(dir.path());
        r.m.applySettings(linkedTo(broker.port(), QStringLiteral("Tatami_6"), QStringLiteral("Tatami_6"),
                                   QStringLiteral("yanlış")));
        QTRY_COMPARE(r.m.note(mat::Note::Hall), QStringLiteral("Salon: şifre reddedildi"));
        QVERIFY(!r.m.noteTip(mat::Note::Hall).contains(QStringLiteral("yanlış")));
        r.boutEnded(QStringLiteral("KIRMIZI"));
        QCOMPARE(r.m.note(mat::Note::Hall), QStringLiteral("Salon: şifre reddedildi — 1 sonuç bekliyor"));
    }
    // Restarted, still refused: the result is still waiting, on disk.
    Rig r;
    r.m.keepBoutsIn(dir.path());
    r.m.applySettings(linkedTo(broker.port(), QStringLiteral("Tatami_6"), QStringLiteral("Tatami_6"),
                               QStringLiteral("yanlış")));
    QTRY_COMPARE(r.m.note(mat::Note::Hall), QStringLiteral("Salon: şifre reddedildi — 1 sonuç bekliyor"));
    r.boutEnded(QStringLiteral("İKİNCİ"));
    QCOMPARE(r.m.hallWaiting(), 2);
    QVERIFY(resultsSeen(hallSide, "Tatami_6").isEmpty());

    r.m.applySettings(linkedTo(broker.port(), QStringLiteral("Tatami_6"), QStringLiteral("Tatami_6"),
                               QStringLiteral("doğru-şifre")));
    QTRY_COMPARE(r.m.note(mat::Note::Hall), kBound + QStringLiteral(" — 2 sonuç gönderiliyor"));
    QTRY_COMPARE(firstArrivals(resultsSeen(hallSide, "Tatami_6")), (QList<qint64>{1, 2}));
    QVERIFY(giveReceipt(broker.port(), "Tatami_6", resultsSeen(hallSide, "Tatami_6"), QStringLiteral("hall"),
                        QStringLiteral("salon")));
    QTRY_COMPARE(r.m.note(mat::Note::Hall), kBound);
    QCOMPARE(r.m.hallWaiting(), 0);
}

// A broker that takes the connection and never answers: every operation of the bout returns
// and shows at once, the state is handed over, and the console says the broker does not answer.
void TestHallLink::hangingBrokerHoldsNothingUp() {
    SilentServer silent;
    QVERIFY(silent.port() != 0);
    QTemporaryDir dir;
    Rig r;
    r.m.keepBoutsIn(dir.path());
    r.m.applySettings(linkedTo(silent.port(), QStringLiteral("Tatami_7")));
    QCOMPARE(r.m.note(mat::Note::Hall), QStringLiteral("Salon: bağlanıyor…"));
    // The link is inside its handshake: its CONNECT went out and nothing came back.
    QTRY_VERIFY(silent.bytesReceived() > 0);
    const qint64 handed = r.m.outputs().link()->counts().statesHanded;
    r.m.activate();
    r.m.session().startPause(false);
    r.m.session().point(Side::Red, Award::Ippon, false);
    r.seconds(1);
    QCOMPARE(r.m.bout().redPoints, 3);
    QVERIFY(r.m.webStateJson().contains("\"score\":3"));
    QVERIFY(r.m.outputs().link()->counts().statesHanded > handed);
    QCOMPARE(r.m.outputs().link()->counts().statesSent, 0);
    r.m.session().endBout(true);
    QCOMPARE(r.m.hallWaiting(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(
        r.m.note(mat::Note::Hall).startsWith(QStringLiteral("Salon: sunucu yanıt vermiyor")), 15000);
    QCOMPARE(r.m.note(mat::Note::Hall), QStringLiteral("Salon: sunucu yanıt vermiyor — 1 sonuç bekliyor"));
    // It tries again, and the program still stops at once (nothing to say goodbye to).
    QTRY_VERIFY(silent.connections() >= 2);
}

// A broker that accepts the mat and then acknowledges nothing: one state goes out, the others
// wait as one, the newest.
void TestHallLink::slowBrokerGetsTheNewestStateOnly() {
    SilentServer slow(true);
    Rig r;
    r.m.applySettings(linkedTo(slow.port(), QStringLiteral("Tatami_8")));
    QTRY_COMPARE(r.m.note(mat::Note::Hall), kBound);
    QTRY_COMPARE(r.m.outputs().link()->counts().statesSent, 1);
    r.m.activate();
    r.m.session().startPause(false);
    for (int i = 0; i < 100; ++i) { // two hundred changes
        r.m.session().point(Side::Red, Award::Yuko, false);
        r.m.session().point(Side::Red, Award::Yuko, true);
    }
    QVERIFY(r.m.outputs().link()->counts().statesHanded > 200);
    QTest::qWait(300);
    QCOMPARE(r.m.outputs().link()->counts().statesSent, 1);
}

// With a CA file the link speaks TLS and checks the broker's certificate; a broker whose
// certificate another CA signed is refused.
void TestHallLink::tlsWithTheHallsCa() {
    QTemporaryDir certs, otherCerts;
    QString why;
    const auto tls = brokertest::makeTlsFiles(certs.path(), &why);
    QVERIFY2(tls, qPrintable(why));
    const auto other = brokertest::makeTlsFiles(otherCerts.path(), &why);
    QVERIFY2(other, qPrintable(why));
    Broker::Options options;
    options.tls = tls;
    Broker broker(options);
    QVERIFY2(broker.start(&why), qPrintable(why));
    Subscriber hallSide(broker.port(), subscriber({}, {}, {}, tls->caFile));
    QTRY_VERIFY(hallSide.subscribed());
    Rig r;
    r.m.applySettings(linkedTo(broker.port(), QStringLiteral("Tatami_9"), {}, {}, tls->caFile));
    QTRY_COMPARE(r.m.note(mat::Note::Hall), kBound);
    r.m.activate();
    QTRY_COMPARE(stateSeen(hallSide, "Tatami_9"), r.m.webStateJson());

    r.m.applySettings(linkedTo(broker.port(), QStringLiteral("Tatami_9"), {}, {}, other->caFile));
    QTRY_COMPARE(r.m.note(mat::Note::Hall), QStringLiteral("Salon: TLS bağlantısı kurulamadı"));
    r.m.applySettings(linkedTo(broker.port(), QStringLiteral("Tatami_9"), {}, {},
                               certs.filePath(QStringLiteral("missing.crt"))));
    QTRY_COMPARE(r.m.note(mat::Note::Hall), QStringLiteral("Salon: TLS bağlantısı kurulamadı"));
}

// The broker set up as docs/hall.md has it: a password per mat, each mat writes under its own
// name only, and the hall and the TVs only read.
void TestHallLink::eachMatWritesUnderItsOwnNameOnly() {
    const QString acl = aclOfTheDocs();
    QVERIFY(acl.contains(QLatin1String("pattern write plinthor/v1/mats/%u/#")));
    Broker broker(withUsers({{"Tatami_1", "p1"}, {"Tatami_2", "p2"}, {"hall", "ph"}, {"tv", "pt"}}, acl));
    QString why;
    QVERIFY2(broker.start(&why), qPrintable(why));
    Subscriber hallSide(broker.port(), subscriber("hall", "ph"));
    QTRY_VERIFY(hallSide.subscribed());

    QTemporaryDir oneDir;
    Rig one;
    one.m.keepBoutsIn(oneDir.path());
    one.m.applySettings(linkedTo(broker.port(), QStringLiteral("Tatami_1"), QStringLiteral("Tatami_1"),
                                 QStringLiteral("p1")));
    QTRY_COMPARE(one.m.note(mat::Note::Hall), kBound);
    QTRY_COMPARE(stateSeen(hallSide, "Tatami_1"), one.m.webStateJson());

    // The receipts: a mat may not write its own, nor a TV; the hall may, and the mat reads it.
    one.boutEnded(QStringLiteral("KIRMIZI"));
    QTRY_COMPARE(firstArrivals(resultsSeen(hallSide, "Tatami_1")), QList<qint64>{1});
    QVERIFY(giveReceipt(broker.port(), "Tatami_1", resultsSeen(hallSide, "Tatami_1"),
                        QStringLiteral("Tatami_1"), QStringLiteral("p1")));
    QVERIFY(giveReceipt(broker.port(), "Tatami_1", resultsSeen(hallSide, "Tatami_1"), QStringLiteral("tv"),
                        QStringLiteral("pt")));
    QTRY_VERIFY(broker.log().count(QLatin1String("Denied PUBLISH")) >= 2);
    QCOMPARE(one.m.hallWaiting(), 1);
    QVERIFY(hallSide.on(hall::heldTopic(QStringLiteral("Tatami_1"))).isEmpty());
    QVERIFY(giveReceipt(broker.port(), "Tatami_1", resultsSeen(hallSide, "Tatami_1"), QStringLiteral("hall"),
                        QStringLiteral("ph")));
    QTRY_COMPARE(one.m.hallWaiting(), 0);
    QTRY_COMPARE(one.m.note(mat::Note::Hall), kBound);
    QTRY_COMPARE(hallSide.on(hall::heldTopic(QStringLiteral("Tatami_1"))).size(), 1);

    // Mat 2 logged in with mat 1's user: it may not write under its own name. The broker says
    // so, the console shows it, and its result stays queued rather than counted as delivered.
    QTemporaryDir dir;
    Rig two;
    two.m.keepBoutsIn(dir.path());
    two.m.applySettings(linkedTo(brokertest::freePort(), QStringLiteral("Tatami_2"))); // nobody there
    two.boutEnded(QStringLiteral("KIRMIZI"));
    QCOMPARE(two.m.hallWaiting(), 1);
    two.m.applySettings(linkedTo(broker.port(), QStringLiteral("Tatami_2"), QStringLiteral("Tatami_1"),
                                 QStringLiteral("p1")));
    QTRY_COMPARE(two.m.note(mat::Note::Hall),
                 QStringLiteral("Salon: bu minder adına yazma izni yok — 1 sonuç bekliyor"));
    QTRY_VERIFY(broker.log().contains(QLatin1String("'plinthor/v1/mats/Tatami_2/results'")));
    QVERIFY(broker.log().contains(QLatin1String("Denied PUBLISH from plinthor-mat-Tatami_2")));
    QCOMPARE(two.m.hallWaiting(), 1);
    QVERIFY(hallSide.on(topicOf("Tatami_2", Topic::State)).isEmpty());
    QVERIFY(hallSide.on(topicOf("Tatami_2", Topic::Results)).isEmpty());

    // A TV writing a state of its own: dropped, the mat's stays.
    QProcess pub;
    pub.start(QStringLiteral("mosquitto_pub"),
              {"-h", "127.0.0.1", "-p", QString::number(broker.port()), "-u", "tv", "-P", "pt", "-q", "1",
               "-r", "-t", QString::fromUtf8(topicOf("Tatami_1", Topic::State)), "-m",
               R"({"mat":"Tatami_1"})"});
    QVERIFY(pub.waitForFinished());
    Subscriber late(broker.port(), subscriber("hall", "ph"));
    QTRY_VERIFY(late.last(topicOf("Tatami_1", Topic::State)));
    QCOMPARE(hall::stateOf(late.last(topicOf("Tatami_1", Topic::State))->payload).value_or(QByteArray()),
             one.m.webStateJson());
}

// Without a broker, or without a mat name, nothing connects and the console shows no hall.
void TestHallLink::noBrokerNoLink() {
    QTemporaryDir dir;
    Rig r;
    r.m.keepBoutsIn(dir.path());
    r.m.applySettings({});
    QVERIFY(!r.m.outputs().link());
    QCOMPARE(r.m.note(mat::Note::Hall), QString());
    r.boutEnded(QStringLiteral("A"));
    QVERIFY(!QFile::exists(dir.filePath(QLatin1String(store::Outbox::kFileName))));

    hall::Settings noName = linkedTo(1883, QString());
    r.m.applySettings(noName);
    QVERIFY(!r.m.outputs().link());
    QCOMPARE(r.m.note(mat::Note::Hall), QStringLiteral("Salon: minder adı yok"));
    r.m.applySettings({});
    QCOMPARE(r.m.note(mat::Note::Hall), QString());
}

PLINTHOR_TEST_GUILESS(TestHallLink)
#include "tst_hall_link.moc"
