// The session alone, without disk or outputs: one change per action, the order of its signals
// that the keeper and the outputs rely on, a restore, and the hall's rules for a declared result.
#include "../fakeTime.h"
#include "core/convert.h"
#include "mat/session.h"
#include "runner.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using core::Award;
using core::Side;

namespace {

const QByteArray kList = "Maç No;Kategori;Kırmızı;Kırmızı Kulüp;Mavi;Mavi Kulüp;Süre\r\n"
                         "11;ERKEK BÜYÜKLER -60 KG;ALİ YILMAZ;ANKARA SK;VELİ KAYA;İZMİR SK;0:05\r\n"
                         "12;ERKEK BÜYÜKLER -60 KG;CAN ŞEN;BURSA SK;CEM ÖZ;ANKARA SK;\r\n";

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The session's signals by name, in the order they came.
struct Heard {
    QStringList names;
    explicit Heard(mat::Session& s) {
        QObject::connect(&s, &mat::Session::changed, [this] { names << "changed"; });
        QObject::connect(&s, &mat::Session::inputEdited, [this] { names << "inputEdited"; });
        QObject::connect(&s, &mat::Session::inputsChanged, [this] { names << "inputsChanged"; });
        QObject::connect(&s, &mat::Session::result,
                         [this](const core::Result& r) { names << (r.declared ? "declared" : "ended"); });
        QObject::connect(&s, &mat::Session::drawEdited, [this] { names << "drawEdited"; });
        QObject::connect(&s, &mat::Session::listChanged, [this] { names << "listChanged"; });
        QObject::connect(&s, &mat::Session::nextUpChanged, [this] { names << "nextUpChanged"; });
    }
    QStringList take() { return std::exchange(names, {}); }
};

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void oneActionOneChange();
    void listSignalsKeepFirst();
    void typedBoxesAreNotTheSessionsOwnChange();
    void restoredPausedUntilCarriedOn();
    void declaredResultKeptByTheRules_data();
    void declaredResultKeptByTheRules();
};

// Whatever steps of the bout an action takes, `changed` comes once.
void TestSession::oneActionOneChange() {
    FakeTime time;
    mat::Session s(&time);
    Heard heard(s);
    struct Row {
        const char* what;
        std::function<void()> action;
        QStringList expected;
    };
    const QStringList one{"changed"};
    const Row rows[] = {
        {"activation", [&] { s.activate(); }, one},
        {"start: reset, board shown, names, start", [&] { s.startPause(true); }, one},
        {"point", [&] { s.point(Side::Red, Award::Ippon, false); }, one},
        {"a second's tick", [&] { time.pass(1000); }, one},
        {"pause", [&] { s.startPause(true); }, one},
        {"end with Ctrl", [&] { s.endBout(true); }, {"ended", "changed"}},
        {"declare", [&] { s.declareWinner(); }, {"declared", "changed"}},
        {"the clear: names back and a reset", [&] { s.clearBoard(); }, {"inputsChanged", "changed"}},
    };
    for (const Row& r : rows) {
        r.action();
        QCOMPARE(heard.take(), r.expected);
    }
    QCOMPARE(s.bout().boutLeft, 180);
    QCOMPARE(s.input(mat::Input::Red), QStringLiteral("AKA"));
}

// The list is kept (drawEdited) before anyone is told it changed, and a result is heard (to be
// logged) before the list records it.
void TestSession::listSignalsKeepFirst() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("draw.csv"));
    QVERIFY(writeFile(file, kList));
    FakeTime time;
    mat::Session s(&time);
    Heard heard(s);
    const mat::Session::ListLoad load = s.loadList(file);
    QVERIFY2(load.error.isEmpty(), qPrintable(load.error));
    QCOMPARE(load.added, 2);
    QCOMPARE(heard.take(), (QStringList{"drawEdited", "listChanged", "nextUpChanged"}));
    QCOMPARE(s.nextUp()->number, 11);

    QVERIFY(s.loadNextBout());
    QCOMPARE(heard.take(), (QStringList{"drawEdited", "listChanged", "inputsChanged", "changed"}));
    QCOMPARE(s.input(mat::Input::Red), QStringLiteral("ALİ YILMAZ"));
    QCOMPARE(s.boutDuration(), 5);
    QCOMPARE(s.draw().bouts[0].state, mat::BoutState::OnMat);

    s.startPause(false);
    s.point(Side::Blue, Award::Wazaari, false);
    heard.take();
    time.pass(5000);
    QVERIFY(!s.bout().boutRunning);
    s.declareWinner();
    const QStringList names = heard.take();
    QVERIFY2(names.indexOf("declared") >= 0 && names.indexOf("declared") < names.indexOf("drawEdited"),
             qPrintable(names.join(' ')));
    QCOMPARE(names.mid(names.indexOf("drawEdited")), (QStringList{"drawEdited", "listChanged", "changed"}));
    QCOMPARE(s.draw().bouts[0].state, mat::BoutState::Done);
    QCOMPARE(s.draw().bouts[0].result->winner, Side::Blue);
    QCOMPARE(s.nextUp()->number, 12);
}

// A box typed in is the keeper's to save; only the session's own change of the boxes is told
// to the windows.
void TestSession::typedBoxesAreNotTheSessionsOwnChange() {
    mat::Session s;
    Heard heard(s);
    s.setInput(mat::Input::Blue, QStringLiteral("ECE"));
    s.setInput(mat::Input::Blue, QStringLiteral("ECE"));
    QCOMPARE(heard.take(), QStringList{"inputEdited"});
    QCOMPARE(s.inputs().blue, QStringLiteral("ECE"));
    s.setInput(mat::Input::BoutSeconds, QStringLiteral("x"));
    bool refused = false;
    try {
        s.boutDuration();
    } catch (const core::ConvertError&) {
        refused = true;
    }
    QVERIFY(refused);
    QCOMPARE(heard.take(), QStringList{"inputEdited"});
}

// A bout brought back waits paused where it was, with its boxes, until it is carried on.
void TestSession::restoredPausedUntilCarriedOn() {
    FakeTime time;
    mat::Session before(&time);
    before.setInput(mat::Input::Red, QStringLiteral("ALİ"));
    before.activate();
    before.startPause(false);
    before.point(Side::Red, Award::Yuko, false);
    time.pass(2000);

    mat::Session after(&time);
    Heard heard(after);
    QVERIFY(!after.restoredPaused());
    after.restore(before.inputs(), before.bout().snapshot());
    QCOMPARE(heard.take(), (QStringList{"inputsChanged", "changed"}));
    QVERIFY(after.restoredPaused());
    QCOMPARE(after.inputs(), before.inputs());
    QCOMPARE(after.bout().boutPhase(), core::Phase::Paused);
    QCOMPARE(after.bout().redPoints, 1);
    QCOMPARE(after.bout().boutLeft, 178);
    time.pass(3000);
    QCOMPARE(after.bout().boutLeft, 178);
    QVERIFY(after.restoredPaused());
    after.startPause(false);
    QVERIFY(!after.restoredPaused());
    time.pass(1000);
    QCOMPARE(after.bout().boutLeft, 177);
}

void TestSession::declaredResultKeptByTheRules_data() {
    QTest::addColumn<bool>("keepResult");
    QTest::newRow("the hall keeps it") << true;
    QTest::newRow("an activation takes it off") << false;
}

// Without a list, only the hall's rule keeps a declared result through an activation.
void TestSession::declaredResultKeptByTheRules() {
    QFETCH(bool, keepResult);
    FakeTime time;
    mat::Session s(&time);
    s.setRules(false, keepResult);
    s.activate();
    s.startPause(false);
    s.point(Side::Red, Award::Ippon, false);
    s.endBout(true);
    s.declareWinner();
    QVERIFY(s.bout().resultDeclared());
    QCOMPARE(s.keepsDeclaredResult(), keepResult);
    s.activate();
    QCOMPARE(s.bout().resultDeclared(), keepResult);
    QCOMPARE(s.bout().redPoints, keepResult ? 3 : 0);
}

PLINTHOR_TEST_GUILESS(TestSession)
#include "tst_session.moc"
