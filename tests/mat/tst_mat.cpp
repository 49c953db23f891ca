// The mat without windows: a whole bout driven as the console drives it, kept on disk, logged,
// served, and brought back by another mat on the same folder; and one change per action.
#include "../fakeTime.h"
#include "core/convert.h"
#include "fetchState.h"
#include "mat/mat.h"
#include "runner.h"
#include "web/boardserver.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <functional>

using core::Award;
using core::Side;

namespace {

// A mat with its outputs recorded, on a time of the test's own.
struct Rig {
    FakeTime time;
    mat::Mat m{&time};
    QStringList cues;

    Rig() {
        QObject::connect(&m, &mat::Mat::cue, [this](core::Cue c) { cues << core::cueFile(c); });
    }
    void seconds(int n) { time.pass(n * 1000); }
};

// Whether `action` stops with the error a bad duration box gives.
bool refused(const std::function<void()>& action) {
    try {
        action();
    } catch (const core::ConvertError&) {
        return true;
    }
    return false;
}

QStringList resultLines(const QString& folder) {
    QFile f(folder + QStringLiteral("/results.csv"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeFirst(); // the header
    // The time of day differs from run to run: everything after it is the result.
    for (QString& l : lines)
        l = l.section(QLatin1Char(','), 1);
    return lines;
}

} // namespace

class TestMat : public QObject {
    Q_OBJECT
private slots:
    void wholeBoutKeptLoggedServedAndRestored();
    void oneActionOneChange();
    void badDurationChangesNothing();
    void crashLeftoversRemovedAtStart();
};

void TestMat::wholeBoutKeptLoggedServedAndRestored() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        Rig a;
        a.m.keepBoutsIn(dir.path());
        a.m.activate(); // the console's first activation: a fresh board
        a.m.setInput(mat::Input::Red, QStringLiteral("AYŞE YILMAZ"));
        a.m.setInput(mat::Input::Blue, QStringLiteral("ZEYNEP ÇİFTÇİ"));
        a.m.setInput(mat::Input::BoutMinutes, QStringLiteral("00"));
        a.m.setInput(mat::Input::BoutSeconds, QStringLiteral("05"));
        a.m.session().startPause(true);
        QVERIFY(a.m.bout().boutRunning);
        QVERIFY(a.m.boardShown());
        QCOMPARE(a.m.bout().board().red.name, QStringLiteral("AYŞE YILMAZ"));
        QCOMPARE(a.m.bout().board().clock, QStringLiteral("00:05"));
        a.m.session().point(Side::Red, Award::Wazaari, false);
        a.m.session().point(Side::Blue, Award::Yuko, false);
        a.m.session().point(Side::Blue, Award::Yuko, true); // taken back
        a.m.session().penaltyStep(Side::Blue, false);
        a.seconds(2);
        a.m.session().startPause(true); // paused
        QCOMPARE(a.m.bout().boutPhase(), core::Phase::Paused);
        QCOMPARE(a.cues, (QStringList{"baslat.wav", "durdur.wav"}));
        // The program ends here with the bout paused at 00:03.
    }
    Rig b;
    b.m.keepBoutsIn(dir.path());
    QCOMPARE(b.m.note(mat::Note::Keeping),
             QStringLiteral("Kesilen maç geri yüklendi: sürdürmek için D E V A M"));
    QCOMPARE(b.m.bout().boutPhase(), core::Phase::Paused);
    QCOMPARE(b.m.bout().boutLeft, 3);
    QCOMPARE(b.m.bout().redPoints, 2);
    QCOMPARE(b.m.bout().bluePoints, 0);
    QCOMPARE(b.m.bout().bluePenalty, 1);
    QCOMPARE(b.m.inputs().red, QStringLiteral("AYŞE YILMAZ"));
    QCOMPARE(b.m.inputs().boutSeconds, QStringLiteral("05"));
    QCOMPARE(b.m.bout().board().blue.name, QStringLiteral("ZEYNEP ÇİFTÇİ"));
    QVERIFY(b.m.serveWeb(QHostAddress::LocalHost, 0));

    b.m.session().startPause(true); // goes on where it stopped
    b.seconds(3);
    QVERIFY(!b.m.bout().boutRunning);
    QVERIFY(b.m.bout().resultPending());
    QCOMPARE(b.m.bout().board().clock, QStringLiteral("00:00.0"));
    b.m.activate(); // over a result nobody declared: kept
    QCOMPARE(b.m.bout().redPoints, 2);
    b.m.session().declareWinner();
    QVERIFY(b.m.bout().board().red.winner);
    QCOMPARE(b.cues, (QStringList{"baslat.wav", "buzzertwice.wav", "kazanan.wav"}));

    QCOMPARE(resultLines(dir.path()),
             (QStringList{
                 "end,AYŞE YILMAZ,ZEYNEP ÇİFTÇİ,2,0,0,1,0,0,0,0,,C1,,,,00:05,00:05.0,clock,,,,",
                 "declared,AYŞE YILMAZ,ZEYNEP ÇİFTÇİ,2,0,0,1,0,0,0,0,,C1,,red,score,00:05,00:05.0,,,,,"}));

    const QJsonObject web = QJsonDocument::fromJson(fetchState(b.m.outputs().web()->port())).object();
    const QJsonObject red = web.value(QStringLiteral("red")).toObject();
    const QJsonObject blue = web.value(QStringLiteral("blue")).toObject();
    QCOMPARE(red.value(QStringLiteral("name")).toString(), QStringLiteral("AYŞE YILMAZ"));
    QCOMPARE(red.value(QStringLiteral("score")).toInt(), 2);
    QCOMPARE(red.value(QStringLiteral("wazaari")).toInt(), 1);
    QVERIFY(red.value(QStringLiteral("winner")).toBool());
    QCOMPARE(blue.value(QStringLiteral("penalty")).toInt(), 1);
    QVERIFY(!blue.value(QStringLiteral("winner")).toBool());
    QCOMPARE(web.value(QStringLiteral("clock")).toObject().value(QStringLiteral("text")).toString(),
             QStringLiteral("00:00.0"));
    QVERIFY(!web.value(QStringLiteral("clock")).toObject().value(QStringLiteral("running")).toBool());

    // Declared: nothing is left to bring back, and the log stays as it is.
    b.m.flushSaved();
    Rig c;
    c.m.keepBoutsIn(dir.path());
    QVERIFY(!c.m.bout().resultPending());
    QCOMPARE(c.m.bout().redPoints, 0);
    QCOMPARE(c.m.note(mat::Note::Keeping), QString());
    QCOMPARE(resultLines(dir.path()).size(), 2);
}

// However many steps of the bout an action takes, it makes one snapshot, hands one save to the
// writer and publishes once; a live client of the web view receives exactly one message.
void TestMat::oneActionOneChange() {
    QTemporaryDir dir;
    Rig r;
    r.m.keepBoutsIn(dir.path());
    QVERIFY(r.m.serveWeb(QHostAddress::LocalHost, 0));
    QWebSocket live;
    QSignalSpy messages(&live, &QWebSocket::binaryMessageReceived);
    live.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(r.m.outputs().web()->port())));
    QVERIFY(messages.wait(5000)); // the state at once
    // The windows hear of a change once it is saved, and before it is published.
    QList<mat::Counts> heard;
    connect(&r.m, &mat::Mat::changed, this, [&] { heard << r.m.counts(); });

    struct Row {
        const char* name;
        std::function<void(mat::Mat&)> action;
        mat::Counts expected;
    };
    const Row rows[] = {
        {"activation", [](mat::Mat& m) { m.activate(); }, {1, 1, 1}},
        {"start: reset, board shown, names, start",
         [](mat::Mat& m) { m.session().startPause(true); },
         {1, 1, 1}},
        {"point", [](mat::Mat& m) { m.session().point(Side::Red, Award::Ippon, false); }, {1, 1, 1}},
        {"pause", [](mat::Mat& m) { m.session().startPause(true); }, {1, 1, 1}},
        {"end with Ctrl", [](mat::Mat& m) { m.session().endBout(true); }, {1, 1, 1}},
        {"declare", [](mat::Mat& m) { m.session().declareWinner(); }, {1, 1, 1}},
        // The board does not show what is typed: saved, not published.
        {"a name typed", [](mat::Mat& m) { m.setInput(mat::Input::Red, QStringLiteral("ALİ")); }, {1, 1, 0}},
        {"the clear: names back and a reset", [](mat::Mat& m) { m.session().clearBoard(); }, {1, 1, 1}},
        {"extra time stopped and reloaded",
         [](mat::Mat& m) {
             m.session().extraStartStop();
             m.session().extraStartStop();
         },
         {2, 2, 2}},
    };
    for (const Row& row : rows) {
        const mat::Counts before = r.m.counts();
        messages.clear();
        heard.clear();
        row.action(r.m);
        const mat::Counts after = r.m.counts();
        if (row.expected.publishes > 0) {
            QVERIFY2(!heard.isEmpty(), row.name);
            QCOMPARE(heard.first().saves, before.saves + 1);
            QCOMPARE(heard.first().publishes, before.publishes);
        }
        const mat::Counts made{after.snapshots - before.snapshots, after.saves - before.saves,
                               after.publishes - before.publishes};
        QVERIFY2(made == row.expected, qPrintable(QStringLiteral("%1: %2 snapshots, %3 saves, %4 publishes")
                                                      .arg(QLatin1String(row.name))
                                                      .arg(made.snapshots)
                                                      .arg(made.saves)
                                                      .arg(made.publishes)));
        // What reached the client, once the server has sent all it will.
        QTest::qWait(100);
        QVERIFY2(
            messages.size() == row.expected.publishes,
            qPrintable(QStringLiteral("%1: %2 messages").arg(QLatin1String(row.name)).arg(messages.size())));
        // The web view's state of the bout as it is now, in the bytes Qt makes of it, as they always were.
        if (!messages.isEmpty()) {
            const QByteArray last = messages.last().at(0).toByteArray();
            QCOMPARE(last, core::webStateJson(r.m.bout().snapshot()));
            QCOMPARE(QJsonDocument(QJsonDocument::fromJson(last).object()).toJson(QJsonDocument::Compact),
                     last);
        }
    }
}

// A bad duration stops the start before anything changes: nothing is saved or published.
void TestMat::badDurationChangesNothing() {
    QTemporaryDir dir;
    Rig r;
    r.m.keepBoutsIn(dir.path());
    r.m.activate();
    r.m.session().point(Side::Red, Award::Yuko, false); // closed gate: nothing
    r.m.setInput(mat::Input::BoutSeconds, QStringLiteral("x"));
    const mat::Counts before = r.m.counts();
    const core::Snapshot was = r.m.bout().snapshot();
    QVERIFY(refused([&] { r.m.session().startPause(true); }));
    QVERIFY(refused([&] { r.m.session().clearBoard(); }));
    QCOMPARE(r.m.counts(), before);
    QCOMPARE(r.m.bout().snapshot(), was);
    QCOMPARE(r.m.inputs().red, QStringLiteral("AKA"));
    // An activation reports the same bad text once: closing its error box activates again.
    QVERIFY(refused([&] { r.m.activate(); }));
    QVERIFY(!refused([&] { r.m.activate(); }));
    r.m.setInput(mat::Input::BoutSeconds, QStringLiteral("y"));
    QVERIFY(refused([&] { r.m.activate(); }));
}

// A crash in the middle of a save leaves its new file under a temporary name: the next start
// removes those of its own files that are older than itself, and nothing else.
void TestMat::crashLeftoversRemovedAtStart() {
    QTemporaryDir dir;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    const QDateTime after = QDateTime::currentDateTime().addSecs(3600);
    struct Row {
        const char* name;
        bool old;
        bool removed;
    };
    const Row rows[] = {
        {"bout.json.a1B2c3", true, true},
        {"list.json.ZZZZZZ", true, true},
        {"hall-outbox.jsonl.000000", true, true},
        {"bout.json.a1B2c3", false, false},  // newer than the program: someone is writing it
        {"bout.json.a1B2c", true, false},    // five characters
        {"bout.json.a1B2c3d", true, false},  // seven
        {"bout.json.a1-2c3", true, false},   // not a letter or digit
        {"results.csv.a1B2c3", true, false}, // not a file we replace whole
        {"notes.json.a1B2c3", true, false},  // not ours
        {"xbout.json.a1B2c3", true, false},  // not ours either
        {"bout.json.damaged-20261217-101010", true, false},
    };
    QDir folder(dir.path());
    QVERIFY(folder.mkdir(QStringLiteral("new")));
    QDir fresh(folder.filePath(QStringLiteral("new")));
    for (const Row& row : rows) {
        // The one newer file goes to a folder of its own: its name is the same as an old one's.
        const QString path = (row.old ? folder : fresh).filePath(QLatin1String(row.name));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(row.name);
        QVERIFY(f.flush()); // a write after the time would set it again
        QVERIFY(f.setFileTime(row.old ? before : after, QFileDevice::FileModificationTime));
    }
    Rig r;
    r.m.keepBoutsIn(dir.path());
    Rig n;
    n.m.keepBoutsIn(fresh.path());
    for (const Row& row : rows)
        QVERIFY2(QFile::exists((row.old ? folder : fresh).filePath(QLatin1String(row.name))) == !row.removed,
                 row.name);
}

PLINTHOR_TEST_GUILESS(TestMat)
#include "tst_mat.moc"
