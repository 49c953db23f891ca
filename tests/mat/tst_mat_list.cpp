// A tournament list played on a mat without windows: bouts loaded from the organiser's file,
// fought and declared, the results in the list and the log, the list brought back by another
// mat on the same folder, the protection of a bout and of an undeclared result, the file loaded
// again with a conflict.
#include "../fakeTime.h"
#include "mat/mat.h"
#include "runner.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using core::Award;
using core::Side;
using mat::BoutState;

namespace {

const QByteArray kList = "Maç No;Kategori;Kırmızı;Kırmızı Kulüp;Mavi;Mavi Kulüp;Süre\r\n"
                         "11;ERKEK BÜYÜKLER -60 KG;ALİ YILMAZ;ANKARA SK;VELİ KAYA;İZMİR SK;0:05\r\n"
                         "12;ERKEK BÜYÜKLER -60 KG;CAN ŞEN;BURSA SK;CEM ÖZ;ANKARA SK;\r\n"
                         "13;KIZ YILDIZLAR -48 KG;EDA AK;MUĞLA SK;ECE UZ;İZMİR SK;0:03\r\n";

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A mat on a time of the test's own, keeping its bouts in `folder`.
struct Rig {
    FakeTime time;
    mat::Mat m{&time};
    explicit Rig(const QString& folder) { m.keepBoutsIn(folder); }
    // The running bout's time runs out.
    void runOut() {
        for (int i = 0; i < 100 && m.bout().boutRunning; ++i)
            time.pass(1000);
    }
};

QStringList lastResultLine(const QString& folder) {
    const QStringList lines =
        QString::fromUtf8(readFile(folder + "/results.csv")).split("\r\n", Qt::SkipEmptyParts);
    return lines.isEmpty() ? QStringList() : lines.last().split(QLatin1Char(','));
}

} // namespace

class TestMatList : public QObject {
    Q_OBJECT
private slots:
    void boutsFromTheListFoughtAndKept();
    void protectedLikeAnActivation();
    void loadedBoutComesBackAfterAKill();
    void loadAgainWithAConflict();
    void badFilesChangeNothing();
    void resultsWithoutADataFolder();
    void declaredResultStays_data();
    void declaredResultStays();
};

void TestMatList::boutsFromTheListFoughtAndKept() {
    QTemporaryDir dir;
    const QString file = dir.filePath("draw.csv");
    QVERIFY(writeFile(file, kList));
    const QString data = dir.filePath("data");
    {
        Rig r(data);
        QSignalSpy listChanged(&r.m, &mat::Mat::listChanged);
        const mat::Mat::ListLoad load = r.m.loadList(file);
        QVERIFY2(load.error.isEmpty(), qPrintable(load.error));
        QCOMPARE(load.added, 3);
        QVERIFY(listChanged.count() > 0);
        QCOMPARE(r.m.nextUp()->number, 11);

        QVERIFY(r.m.session().loadNextBout());
        // The names, the duration and the card: in the boxes and on the board.
        QCOMPARE(r.m.inputs().red, QStringLiteral("ALİ YILMAZ"));
        QCOMPARE(r.m.inputs().boutSeconds, QStringLiteral("05"));
        QCOMPARE(r.m.bout().board().red.name, QStringLiteral("ALİ YILMAZ"));
        QCOMPARE(r.m.bout().board().blue.name, QStringLiteral("VELİ KAYA"));
        QCOMPARE(r.m.bout().card().number, 11);
        QCOMPARE(r.m.bout().card().blueClub, QStringLiteral("İZMİR SK"));
        QCOMPARE(r.m.draw().bouts[0].state, BoutState::OnMat);
        QCOMPARE(r.m.nextUp()->number, 12); // the bout on the mat is not next

        r.m.session().startPause(true);
        r.m.session().point(Side::Blue, Award::Wazaari, false);
        r.runOut();
        QVERIFY(r.m.bout().resultPending());
        QCOMPARE(r.m.draw().bouts[0].state, BoutState::OnMat); // the end alone decides nothing
        r.m.session().declareWinner();
        const mat::DrawBout& done = r.m.draw().bouts[0];
        QCOMPARE(done.state, BoutState::Done);
        QVERIFY(done.result);
        QCOMPARE(done.result->winner, std::optional<Side>(Side::Blue));
        QCOMPARE(done.result->blueScore, 2);
        QCOMPARE(done.result->decision, core::Decision::Score);
        // The log line carries the bout's number, category and clubs at its end.
        QCOMPARE(lastResultLine(data).mid(20),
                 (QStringList{"11", "ERKEK BÜYÜKLER -60 KG", "ANKARA SK", "İZMİR SK"}));

        // Bout 12 has no duration of its own: the boxes keep theirs.
        QVERIFY(r.m.session().loadNextBout());
        QCOMPARE(r.m.bout().card().number, 12);
        QCOMPARE(r.m.inputs().boutSeconds, QStringLiteral("05"));
    }
    // Another mat on the folder: the list, its result and the bout on the mat.
    Rig again(data);
    QCOMPARE(again.m.draw().bouts.size(), size_t(3));
    QCOMPARE(again.m.draw().bouts[0].state, BoutState::Done);
    QCOMPARE(again.m.draw().bouts[0].result->blueScore, 2);
    QCOMPARE(again.m.draw().bouts[1].state, BoutState::OnMat);
    QCOMPARE(again.m.bout().card().number, 12);
    QCOMPARE(again.m.bout().board().red.name, QStringLiteral("CAN ŞEN"));

    // Written back in the file's dialect (UTF-8 without a mark, semicolons, CR LF): the
    // organiser's columns, then the results.
    QString why;
    const QString out = dir.filePath("sonuclar.csv");
    QVERIFY2(again.m.exportResults(out, &why), qPrintable(why));
    const QByteArray written = readFile(out);
    QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(written).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[1].startsWith("11;ERKEK BÜYÜKLER -60 KG;ALİ YILMAZ;ANKARA SK;VELİ KAYA;İZMİR "
                                 "SK;0:05;done;VELİ KAYA;blue;0;2;score;"),
             qPrintable(lines[1]));
    QVERIFY2(lines[2].contains(";mat;"), qPrintable(lines[2]));
}

void TestMatList::protectedLikeAnActivation() {
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("d.csv"), kList));
    Rig r(dir.filePath("data"));
    QString why;
    QVERIFY(!r.m.session().loadNextBout(&why)); // no list yet
    QVERIFY(why.contains("F5"));
    QVERIFY(r.m.loadList(dir.filePath("d.csv")).error.isEmpty());
    QVERIFY(r.m.session().loadNextBout());
    r.m.session().startPause(true);
    r.m.session().point(Side::Red, Award::Ippon, false);
    // During the bout: refused, nothing changed.
    QVERIFY(!r.m.session().loadListBout(2, &why));
    QVERIFY(why.contains("sürerken"));
    QCOMPARE(r.m.bout().card().number, 11);
    r.runOut();
    // Over a result nobody declared: refused, and the score stays.
    QVERIFY(!r.m.session().loadNextBout(&why));
    QVERIFY(why.contains("ilan"));
    QCOMPARE(r.m.bout().redPoints, 3);
    QCOMPARE(r.m.bout().card().number, 11);
    r.m.session().declare(Side::Red);
    // A bout already fought is not loaded again; any waiting one is.
    QVERIFY(!r.m.session().loadListBout(0, &why));
    QVERIFY(r.m.session().loadListBout(2, &why));
    QCOMPARE(r.m.bout().card().number, 13);
    QCOMPARE(r.m.draw().bouts[1].state, BoutState::Waiting);
    // "Scoreboard Temizle" takes the list's bout off the mat.
    r.m.session().clearBoard();
    QVERIFY(r.m.bout().card().isEmpty());
    QCOMPARE(r.m.draw().onMat(), -1);
    QCOMPARE(r.m.draw().nextWaiting(), 1);
}

void TestMatList::loadedBoutComesBackAfterAKill() {
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("d.csv"), kList));
    const QString data = dir.filePath("data");
    {
        Rig r(data);
        QVERIFY(r.m.loadList(dir.filePath("d.csv")).error.isEmpty());
        QVERIFY(r.m.session().loadListBout(1));
    }
    // A bout only loaded, at rest, is nothing the saved bout brings back: the list does.
    Rig again(data);
    QCOMPARE(again.m.draw().onMat(), 1);
    QCOMPARE(again.m.bout().card().number, 12);
    QCOMPARE(again.m.inputs().blue, QStringLiteral("CEM ÖZ"));
}

void TestMatList::loadAgainWithAConflict() {
    QTemporaryDir dir;
    const QString file = dir.filePath("d.csv");
    QVERIFY(writeFile(file, kList));
    Rig r(dir.filePath("data"));
    QVERIFY(r.m.loadList(file).error.isEmpty());
    QVERIFY(r.m.session().loadNextBout());
    r.m.session().startPause(true);
    r.m.session().endBout(true);
    r.m.session().declare(Side::Red);
    // The organiser renames bout 11's blue and adds the final.
    QByteArray changed = kList;
    changed.replace("VELİ KAYA", "YUSUF ER");
    changed += "14;ERKEK BÜYÜKLER -60 KG;ALİ YILMAZ;ANKARA SK;CAN ŞEN;BURSA SK;\r\n";
    QVERIFY(writeFile(file, changed));
    const mat::Mat::ListLoad load = r.m.loadList(file);
    QCOMPARE(load.conflicts, 1);
    QCOMPARE(load.added, 1);
    const mat::DrawBout& b = r.m.draw().bouts[0];
    QCOMPARE(b.row.blueName, QStringLiteral("VELİ KAYA"));
    QCOMPARE(b.conflict->blueName, QStringLiteral("YUSUF ER"));
    QCOMPARE(b.result->redName, QStringLiteral("ALİ YILMAZ"));
    // The operator keeps the recorded result; loading the same file again asks again.
    r.m.session().resolveConflict(0, false);
    QVERIFY(!r.m.draw().bouts[0].conflict);
    QCOMPARE(r.m.loadList(file).conflicts, 1);
    // Taking the file's row: the bout waits to be fought with the new names.
    r.m.session().resolveConflict(0, true);
    QCOMPARE(r.m.draw().bouts[0].state, BoutState::Waiting);
    QCOMPARE(r.m.draw().bouts[0].row.blueName, QStringLiteral("YUSUF ER"));
    QVERIFY(!r.m.draw().bouts[0].result);
    QCOMPARE(r.m.draw().bouts.size(), size_t(4));
}

void TestMatList::badFilesChangeNothing() {
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("d.csv"), kList));
    QVERIFY(writeFile(dir.filePath("photo.csv"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)));
    QVERIFY(writeFile(dir.filePath("nonumbers.csv"), "Kırmızı;Mavi\nA;B\n"));
    Rig r(dir.filePath("data"));
    QVERIFY(r.m.loadList(dir.filePath("d.csv")).error.isEmpty());
    const QByteArray saved = readFile(dir.filePath("data/list.json"));
    QVERIFY(!saved.isEmpty());
    QVERIFY(!r.m.loadList(dir.filePath("photo.csv")).error.isEmpty());
    QVERIFY(!r.m.loadList(dir.filePath("missing.csv")).error.isEmpty());
    // Without bout numbers over a bout on the mat: refused.
    QVERIFY(r.m.session().loadNextBout());
    QVERIFY(r.m.loadList(dir.filePath("nonumbers.csv")).error.contains("numarası yok"));
    QCOMPARE(r.m.draw().bouts.size(), size_t(3));
    QCOMPARE(r.m.draw().onMat(), 0);
}

// A mat keeping nothing on disk still records its list's results.
void TestMatList::resultsWithoutADataFolder() {
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("d.csv"), kList));
    mat::Mat m;
    QVERIFY(m.loadList(dir.filePath("d.csv")).error.isEmpty());
    QVERIFY(m.session().loadNextBout());
    m.session().startPause(true);
    m.session().endBout(true);
    m.session().declare(Side::Blue);
    QCOMPARE(m.draw().bouts[0].state, BoutState::Done);
    QCOMPARE(m.draw().bouts[0].result->winner, std::optional<Side>(Side::Blue));
    QVERIFY(!QFile::exists(dir.filePath("list.json")));
}

enum class Origin { List, ListCleared, Boxes };
enum class Ending { NextBout, Clear, Start };

void TestMatList::declaredResultStays_data() {
    QTest::addColumn<Origin>("origin");
    QTest::addColumn<bool>("keepSetting");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<Ending>("ending");
    QTest::newRow("list: the next bout") << Origin::List << false << true << Ending::NextBout;
    QTest::newRow("list: cleared") << Origin::List << false << true << Ending::Clear;
    QTest::newRow("list: a new start") << Origin::List << false << true << Ending::Start;
    QTest::newRow("list, setting on") << Origin::List << true << true << Ending::NextBout;
    QTest::newRow("no list") << Origin::Boxes << false << false << Ending::Start;
    QTest::newRow("no list, setting on: a new start") << Origin::Boxes << true << true << Ending::Start;
    QTest::newRow("no list, setting on: cleared") << Origin::Boxes << true << true << Ending::Clear;
    // A list loaded, but its bout taken off the mat: the bout is the boxes'.
    QTest::newRow("list's bout cleared away") << Origin::ListCleared << false << false << Ending::Start;
    QTest::newRow("list's bout cleared away, setting on")
        << Origin::ListCleared << true << true << Ending::NextBout;
}

// After the declaration, the console's activation leaves the result on the board, the preview,
// the web view and the hall's state, or resets it to the boxes as it always has.
void TestMatList::declaredResultStays() {
    QFETCH(Origin, origin);
    QFETCH(bool, keepSetting);
    QFETCH(bool, kept);
    QFETCH(Ending, ending);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("d.csv"), kList));
    Rig r(dir.filePath("data"));
    hall::Settings s;
    s.keepResult = keepSetting;
    r.m.applySettings(s);
    if (origin != Origin::Boxes) QVERIFY(r.m.loadList(dir.filePath("d.csv")).error.isEmpty());
    if (origin == Origin::List) QVERIFY(r.m.session().loadNextBout());
    if (origin == Origin::ListCleared) {
        QVERIFY(r.m.session().loadNextBout());
        r.m.session().clearBoard();
    }
    r.m.setInput(mat::Input::BoutMinutes, QStringLiteral("00"));
    r.m.setInput(mat::Input::BoutSeconds, QStringLiteral("04"));
    r.m.session().startPause(true);
    r.m.session().point(Side::Blue, Award::Wazaari, false);
    r.runOut();
    r.m.activate(); // the result waits to be declared: nothing wipes it
    QCOMPARE(r.m.bout().bluePoints, 2);
    r.m.session().declareWinner();
    QVERIFY(r.m.bout().board().blue.winner);
    const QByteArray declared = r.m.webStateJson();
    const core::View board = r.m.bout().board();
    for (int i = 0; i < 3; ++i)
        r.m.activate();
    QCOMPARE(r.m.webStateJson() == declared, kept);
    QCOMPARE(r.m.bout().board() == board, kept);
    QCOMPARE(r.m.bout().preview() == board, kept);
    QCOMPARE(r.m.bout().bluePoints, kept ? 2 : 0);
    QCOMPARE(r.m.bout().boutLeft, kept ? 0 : 4);
    QCOMPARE(r.m.savedState().value("snapshot").toObject().value("totalBlue").toInt(-1), kept ? 2 : 0);
    if (!kept) return;
    // What takes the result off.
    QString why;
    switch (ending) {
    case Ending::NextBout:
        QVERIFY2(r.m.session().loadNextBout(&why), qPrintable(why));
        QVERIFY(r.m.bout().card().number > 0);
        break;
    case Ending::Clear:
        r.m.session().clearBoard();
        QVERIFY(r.m.bout().card().isEmpty());
        break;
    case Ending::Start:
        r.m.session().startPause(true);
        QVERIFY(r.m.bout().boutRunning);
        r.m.session().startPause(true); // paused: the next activation leaves a paused bout alone as ever
        break;
    }
    QCOMPARE(r.m.bout().bluePoints, 0);
    QVERIFY(!r.m.bout().board().blue.winner);
    QVERIFY(!r.m.bout().resultDeclared());
    QVERIFY(r.m.webStateJson() != declared);
}

PLINTHOR_TEST_GUILESS(TestMatList)
#include "tst_mat_list.moc"
