// Nothing lost: an activation never wipes an undeclared result, the bout comes back after a
// restart, damaged saves are set aside, and every result is logged.
#include "runner.h"
#include "support.h"

#include "store/resultsLog.h"
#include "web/boardserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

class TestKeep : public QObject {
    Q_OBJECT
private slots:
    void activationKeepsTheUndeclaredResult_data();
    void activationKeepsTheUndeclaredResult();
    void clearAndStartStillReset();
    void restartBringsTheBoutBackPaused();
    void damagedSaveIsSetAside_data();
    void damagedSaveIsSetAside();
    void unwritableFolder();
    void resultsAreLogged();
    void oneClickOneChange();
    void boardPaintsAfterTheConsoleAtStart_data();
    void boardPaintsAfterTheConsoleAtStart();
};

namespace {

// Another program's window: the console is not the active window while it is.
bool activateOther(QWidget& other) {
    other.show();
    other.activateWindow();
    for (int i = 0; i < 2000 && QApplication::activeWindow() != &other; ++i)
        QCoreApplication::processEvents();
    return QApplication::activeWindow() == &other;
}

// Which window painted, in order: "console" or "board" for each paint of an element of theirs.
class PaintOrder : public QObject {
public:
    PaintOrder(QWidget& console, QWidget& board)
        : m_console(console)
        , m_board(board) {
        for (QWidget* w : console.findChildren<QWidget*>())
            w->installEventFilter(this);
        for (QWidget* w : board.findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    QStringList order;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            const QWidget* window = static_cast<QWidget*>(o)->window();
            const QString which = window == &m_board ? QStringLiteral("board") : QStringLiteral("console");
            if (order.isEmpty() || order.last() != which) order << which;
        }
        return false;
    }

private:
    QWidget& m_console;
    QWidget& m_board;
};

void endBout(Console& c, const QString& how) {
    if (how == QLatin1String("clock")) {
        c.tickBout();
        c.tickBout();
        for (int i = 0; i < 10; ++i)
            c.tickTenths();
        c.tickBout();
    } else if (how == QLatin1String("minus")) {
        for (int i = 0; i < 3; ++i)
            c.click(c->minusSecondButton);
    } else {
        c.click(c->endBoutButton, true);
    }
}

} // namespace

void TestKeep::activationKeepsTheUndeclaredResult_data() {
    QTest::addColumn<QString>("end");     // clock, minus, or "end" (Ctrl+"Maçı Bitir")
    QTest::addColumn<QString>("declare"); // 25 (by score), 28 (red), 29 (blue)
    QTest::addColumn<bool>("after");      // the activation after the declare click, not before
    for (const char* end : {"clock", "minus", "end"})
        for (const char* declare : {"25", "28", "29"})
            for (bool after : {false, true})
                QTest::addRow("%s, %s, activation %s", end, declare, after ? "after" : "before")
                    << QString::fromLatin1(end) << QString::fromLatin1(declare) << after;
}

void TestKeep::activationKeepsTheUndeclaredResult() {
    QFETCH(QString, end);
    QFETCH(QString, declare);
    QFETCH(bool, after);
    Console c;
    QWidget other;
    QVERIFY(bringConsoleForward(c));
    c.startBout(QStringLiteral("00"), QStringLiteral("03"));
    c.click(c->redIppon);
    // The bout ends while another window is active (keys on the scoreboard, a click that the
    // window manager activates the console for only afterwards).
    QVERIFY(activateOther(other));
    endBout(c, end);
    QVERIFY(!c->mat().bout().boutRunning);
    QVERIFY(c->mat().bout().resultPending());

    QAbstractButton* button = declare == QLatin1String("25")   ? c->declareWinnerButton
                              : declare == QLatin1String("28") ? c->declareRedButton
                                                               : c->declareBlueButton;
    if (!after) QVERIFY(bringConsoleForward(c));
    QCOMPARE(c->mat().bout().redPoints, 3); // the activation kept it
    c.sounds.clear();
    c.click(button);
    if (after) QVERIFY(bringConsoleForward(c));
    const bool red = declare != QLatin1String("29");
    QCOMPARE(c->mat().bout().redPoints, 3);
    for (const TScoreDisplay* d : bothDisplays(c)) {
        QCOMPARE(shown(d->redWinnerFlag), red);
        QCOMPARE(shown(d->blueWinnerFlag), !red);
        QCOMPARE(d->redScore->caption(), QStringLiteral("3"));
    }
    QCOMPARE(c.sounds, QStringList{QStringLiteral("kazanan.wav")});
    QVERIFY(!c->mat().bout().resultPending());

    // Declared: the operator's next return to the console resets as ever.
    QVERIFY(activateOther(other));
    QVERIFY(bringConsoleForward(c));
    QCOMPARE(c->mat().bout().redPoints, 0);
    QVERIFY(!shown(c.board().redWinnerFlag) && !shown(c.board().blueWinnerFlag));
}

void TestKeep::clearAndStartStillReset() {
    Console c;
    c.activate();
    c.startBout(QStringLiteral("00"), QStringLiteral("03"));
    c.click(c->blueWazaari);
    c.click(c->endBoutButton, true);
    // A correction keeps the result waiting; "GALİBİ İLAN ET" with nothing to decide too.
    c.click(c->editAfterBoutBox);
    c.click(c->redWazaari);
    c.click(c->editAfterBoutBox);
    c.click(c->declareWinnerButton);
    c.activate();
    QCOMPARE(c->mat().bout().bluePoints, 2);
    QCOMPARE(c->mat().bout().redPoints, 2);
    c.click(c->clearBoardButton); // "Scoreboard Temizle"
    QCOMPARE(c->mat().bout().bluePoints, 0);
    QVERIFY(!c->mat().bout().resultPending());

    c.startBout(QStringLiteral("00"), QStringLiteral("03"));
    c.click(c->blueWazaari);
    c.click(c->endBoutButton, true);
    c.startBout(QStringLiteral("00"), QStringLiteral("03")); // a new bout resets as ever
    QCOMPARE(c->mat().bout().bluePoints, 0);
    QVERIFY(c->mat().bout().boutRunning);
}

void TestKeep::restartBringsTheBoutBackPaused() {
    QTemporaryDir dir;
    core::View shownBefore;
    {
        Console a;
        a->mat().keepBoutsIn(dir.path());
        a.activate();
        a->redNameEdit->setText(QStringLiteral("ŞÜKRÜ, \"ÖZ\""));
        a.click(a->redNameSend);
        a.startBout(QStringLiteral("00"), QStringLiteral("05"));
        a.click(a->redWazaari);
        a.click(a->blueIppon);
        a.click(a->redC3);
        a.click(a->blueVr);
        a.click(a->redSenshu);
        for (int i = 0; i < 4; ++i)
            a.tickBout();
        for (int i = 0; i < 3; ++i)
            a.tickTenths();
        shownBefore = shownView(a.board());
        QCOMPARE(shownBefore.clock, QStringLiteral("00:00.7"));
        // Killed here: nothing closes, the objects just go.
    }
    Console b;
    b->mat().keepBoutsIn(dir.path());
    b.activate(); // its first activation finds a bout in progress
    core::View expected = shownBefore;
    expected.clockColour = core::Colour::White;
    QCOMPARE(shownView(b.board()), expected);
    QCOMPARE(shownView(*b), expected);
    QCOMPARE(b->startButton->caption(), QStringLiteral("D E V A M"));
    QCOMPARE(b->redNameEdit->text(), QStringLiteral("ŞÜKRÜ, \"ÖZ\""));
    // The duration boxes come back too: the next bout starts with them.
    QCOMPARE(b->boutMinutesBox->text(), QStringLiteral("00"));
    QCOMPARE(b->boutSecondsBox->text(), QStringLiteral("05"));
    QCOMPARE(b->mat().inputs().boutSeconds, QStringLiteral("05"));
    QVERIFY(!b->statusBar->panelText(kPanelKeeping).isEmpty());
    QCOMPARE(b->mat().bout().redPoints, 2);
    QCOMPARE(b->mat().bout().redPenalty, 3);
    // The operator goes on from there: the tenths run out, and the bout ends.
    b.click(b->startButton);
    QCOMPARE(b->startButton->caption(), QStringLiteral("D U R D U R"));
    for (int i = 0; i < 7; ++i)
        b.tickTenths();
    b.tickBout();
    QVERIFY(!b->mat().bout().boutRunning);
    b.click(b->declareWinnerButton);
    QVERIFY(shown(b.board().blueWinnerFlag)); // 3 to 2
    b->mat().flushSaved();

    // Declared: nothing left to restore.
    Console c;
    c->mat().keepBoutsIn(dir.path());
    QVERIFY(!c->mat().bout().boutRunning);
    QVERIFY(!c->mat().bout().resultPending());
    QCOMPARE(c->mat().bout().bluePoints, 0);
}

void TestKeep::damagedSaveIsSetAside_data() {
    QTest::addColumn<QByteArray>("content"); // empty: a folder in place of the file
    QTest::addColumn<bool>("folder");
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("truncated") << QByteArray("{\"format\": \"plinthor-bout\", \"version\": 1, \"st") << false;
    QTest::newRow("random bytes") << QByteArray("\x89\xff\x00\x13garbage\x01", 13) << false;
    QTest::newRow("another version") << QByteArray(
                                            "{\"format\": \"plinthor-bout\", \"version\": 99, \"state\": {}}")
                                     << false;
    // Well formed, but its bout cannot be: a penalty level above H.
    QTest::newRow("impossible bout") << QByteArray(
                                            "{\"format\": \"plinthor-bout\", \"version\": 1, \"state\": "
                                            "{\"seq\": 3, \"snapshot\": {\"penaltyRed\": 9}}}")
                                     << false;
    QTest::newRow("a folder in its place") << QByteArray() << true;
}

void TestKeep::damagedSaveIsSetAside() {
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bout.json"));
    if (folder) {
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Console c;
    c->mat().keepBoutsIn(dir.path());
    c.activate();
    const QString note = c->statusBar->panelText(kPanelKeeping);
    QVERIFY2(note.contains(QStringLiteral("bout.json.damaged")), qPrintable(note));
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("bout.json.damaged-*")});
    QCOMPARE(aside.size(), 1);
    if (!folder) {
        QFile kept(dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }
    // A clean start, and the bout is saved again.
    QVERIFY(!c->mat().bout().boutRunning);
    c.startBout();
    c.click(c->redYuko);
    c->mat().flushSaved();
    Console again;
    again->mat().keepBoutsIn(dir.path());
    QCOMPARE(again->mat().bout().redPoints, 1);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("bout.json.damaged-*")}).size(), 1);
}

void TestKeep::unwritableFolder() {
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("data"));
    {
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Console c;
    c->mat().keepBoutsIn(notAFolder);
    c.activate();
    c.startBout();
    c.click(c->redIppon);
    QTRY_VERIFY(c->statusBar->panelText(kPanelKeeping).startsWith(QStringLiteral("Maç kaydedilemiyor")));
    QCOMPARE(c->mat().bout().redPoints, 3); // the bout runs on
    c.tickBout();
    QCOMPARE(c.board().boutClock->caption(), QStringLiteral("02:59"));
}

void TestKeep::resultsAreLogged() {
    QTemporaryDir dir;
    Console c;
    c->mat().keepBoutsIn(dir.path());
    c.activate();
    c->blueNameEdit->setText(QStringLiteral("=KAYA, \"ALİ\""));
    c.startBout(QStringLiteral("00"), QStringLiteral("03"));
    c.click(c->blueWazaari);
    for (int i = 0; i < 3; ++i)
        c.click(c->minusSecondButton); // ended with "-"
    c.click(c->declareWinnerButton);
    const QString csv = dir.filePath(QStringLiteral("results.csv"));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QCOMPARE(lines.size(), 4); // header, end, declaration, and the last line's break
    const QString end = QString::fromUtf8(lines[1]);
    const QString declared = QString::fromUtf8(lines[2]);
    QVERIFY2(end.contains(QStringLiteral("minus")), qPrintable(end));
    QVERIFY2(declared.contains(QStringLiteral("\"'=KAYA, \"\"ALİ\"\"\"")), qPrintable(declared));
    QVERIFY2(declared.contains(QStringLiteral("blue")) && declared.contains(QStringLiteral("score")),
             qPrintable(declared));
    QVERIFY(lines[3].isEmpty()); // every line ends
}

// A click or a key on the console is one call into the mat, which makes one change of it: one
// snapshot, one save handed to the writer and one publish to the web view.
void TestKeep::oneClickOneChange() {
    QTemporaryDir dir;
    Console c;
    c->mat().keepBoutsIn(dir.path());
    QVERIFY(c->mat().serveWeb(QHostAddress::LocalHost, 0));
    c->boutMinutesBox->setText(QStringLiteral("00"));
    c->boutSecondsBox->setText(QStringLiteral("05"));
    const auto space = [&c] { QTest::keyClick(&*c, Qt::Key_Space); };
    struct Step {
        const char* name;
        std::function<void()> action;
    };
    const Step steps[] = {
        {"activation", [&] { c.activate(); }},
        {"Start", [&] { c.click(c->startButton); }},
        {"a point", [&] { c.click(c->redWazaari); }},
        {"Space: pause", space},
        {"Space: go on", space},
        {"Ctrl+click on the end", [&] { c.click(c->endBoutButton, true); }},
        {"declare", [&] { c.click(c->declareWinnerButton); }},
    };
    for (const Step& step : steps) {
        const mat::Counts before = c->mat().counts();
        step.action();
        const mat::Counts after = c->mat().counts();
        const mat::Counts made{after.snapshots - before.snapshots, after.saves - before.saves,
                               after.publishes - before.publishes};
        QVERIFY2(made == (mat::Counts{1, 1, 1}),
                 qPrintable(QStringLiteral("%1: %2 snapshots, %3 saves, %4 publishes")
                                .arg(QLatin1String(step.name))
                                .arg(made.snapshots)
                                .arg(made.saves)
                                .arg(made.publishes)));
    }
    QVERIFY(c.bout().board().red.winner);
}

// At the program's start a bout brought back makes the scoreboard before the console is on the
// screen: the board paints once the console has, and never stays unpainted if the console is
// not shown.
void TestKeep::boardPaintsAfterTheConsoleAtStart_data() {
    QTest::addColumn<bool>("consoleShown");
    QTest::newRow("console shown") << true;
    QTest::newRow("console never shown") << false;
}

void TestKeep::boardPaintsAfterTheConsoleAtStart() {
    QFETCH(bool, consoleShown);
    QTemporaryDir dir;
    {
        Console a;
        a->mat().keepBoutsIn(dir.path());
        a.activate();
        a.startBout();
        a.click(a->redIppon);
        a->mat().flushSaved();
    }
    Console b;
    b->paintBoardAfterConsole();
    b->mat().keepBoutsIn(dir.path());
    QVERIFY(b->frmScoreboard);
    QVERIFY(!b.board().updatesEnabled());
    PaintOrder paints(*b, b.board());
    if (consoleShown) {
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*b));
        // Right after the console's first paint, not half a second later.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(b.board().updatesEnabled());
    }
    QTRY_VERIFY_WITH_TIMEOUT(b.board().updatesEnabled(), 2000);
    if (!b.board().isVisible()) return; // one monitor: the board waits for the second
    QTRY_VERIFY(paints.order.contains(QStringLiteral("board")));
    if (consoleShown) QCOMPARE(paints.order.first(), QStringLiteral("console"));
}

PLINTHOR_TEST_WIDGETS(TestKeep)
#include "tst_keep.moc"
