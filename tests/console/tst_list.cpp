// The tournament list from the console: F5 and F7 between bouts only, the next bout into the
// name boxes and onto the board and its card, refusals shown to the operator, and the bout
// keys working while the list window is active.
#include "forms/formList.h"
#include "runner.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

const QByteArray kList = "Maç No;Kategori;Kırmızı;Kırmızı Kulüp;Mavi;Mavi Kulüp;Süre\r\n"
                         "7;KIZ YILDIZLAR -48 KG;EDA AK;MUĞLA SK;ECE UZ;İZMİR SK;1:30\r\n"
                         "8;KIZ YILDIZLAR -48 KG;NUR EL;ORDU SK;SU AY;RİZE SK;\r\n";

void key(QWidget* to, int k) {
    QTest::keyClick(to, Qt::Key(k));
}

// A console keeping its bout in a folder of its own, with the list loaded from a file.
struct Listed {
    QTemporaryDir dir;
    Console c;
    Listed() {
        QFile f(dir.filePath("draw.csv"));
        if (!f.open(QIODevice::WriteOnly) || f.write(kList) != kList.size()) qFatal("cannot write the list");
        f.close();
        c->mat().keepBoutsIn(dir.filePath("data"));
        c.activate();
        c->listLoaded(c->mat().loadList(dir.filePath("draw.csv")));
    }
};

} // namespace

class TestList : public QObject {
    Q_OBJECT
private slots:
    void nextBoutOntoTheMat();
    void keysActOnlyBetweenBouts();
    void refusalsAreShown();
    void boutKeysWorkInTheListWindow();
    void f5AsksForTheFileWhenThereIsNoList();
    void loadReportStays();
};

void TestList::nextBoutOntoTheMat() {
    Listed l;
    Console& c = l.c;
    key(&*c, Qt::Key_F7);
    QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors.join('\n')));
    QCOMPARE(c->redNameEdit->text(), QStringLiteral("EDA AK"));
    QCOMPARE(c->blueNameEdit->text(), QStringLiteral("ECE UZ"));
    QCOMPARE(c->boutMinutesBox->text(), QStringLiteral("01"));
    QCOMPARE(c->boutSecondsBox->text(), QStringLiteral("30"));
    QCOMPARE(c.board().redName->caption(), QStringLiteral("EDA AK"));
    QCOMPARE(c.board().cardTitle->caption(), QStringLiteral("KIZ YILDIZLAR -48 KG · MAÇ 7"));
    QCOMPARE(c.board().blueClub->caption(), QStringLiteral("İZMİR SK"));
    // The console's own activation afterwards keeps the bout that was loaded.
    c.activate();
    QCOMPARE(c.board().cardTitle->caption(), QStringLiteral("KIZ YILDIZLAR -48 KG · MAÇ 7"));
    QCOMPARE(c.board().blueName->caption(), QStringLiteral("ECE UZ"));
    // The start plays it for the list's duration.
    c.click(c->startButton);
    QCOMPARE(c.board().boutClock->caption(), QStringLiteral("01:30"));
}

void TestList::keysActOnlyBetweenBouts() {
    Listed l;
    Console& c = l.c;
    key(&*c, Qt::Key_F7);
    c.click(c->startButton);
    QVERIFY(c.bout().boutRunning);
    // During the bout neither key nor click does anything: no window, no error box, no change.
    for (int k : {Qt::Key_F5, Qt::Key_F7})
        key(&*c, k);
    c.click(c->nextBoutButton);
    c.click(c->listButton);
    QVERIFY(!c->frmList || !c->frmList->isVisible());
    QVERIFY(c.errors.isEmpty());
    QCOMPARE(c.bout().card().number, 7);
    QCOMPARE(c->redNameEdit->text(), QStringLiteral("EDA AK"));
    QVERIFY(c.bout().boutRunning);
    // Paused is still in the bout.
    c.click(c->startButton);
    key(&*c, Qt::Key_F7);
    QCOMPARE(c.bout().card().number, 7);
    // F5 between bouts shows the list.
    c.click(c->endBoutButton, true);
    c.click(c->declareRedButton);
    key(&*c, Qt::Key_F5);
    QVERIFY(c->frmList && c->frmList->isVisible());
    QCOMPARE(c->frmList->table->rowCount(), 2);
    QCOMPARE(c->frmList->table->item(0, 7)->text(), QStringLiteral("AKA 0 - 0"));
    QCOMPARE(c->frmList->table->item(1, 7)->text(), QStringLiteral("bekliyor"));
}

void TestList::refusalsAreShown() {
    Listed l;
    Console& c = l.c;
    key(&*c, Qt::Key_F7);
    c.click(c->startButton);
    c.click(c->redIppon);
    c.click(c->endBoutButton, true); // ended: the result waits for its declaration
    key(&*c, Qt::Key_F7);
    QCOMPARE(c.errors.size(), 1);
    QVERIFY2(c.errors[0].contains(QStringLiteral("ilan")), qPrintable(c.errors[0]));
    QCOMPARE(c.bout().redPoints, 3);
    QCOMPARE(c.bout().card().number, 7);
    c.click(c->declareWinnerButton);
    key(&*c, Qt::Key_F7);
    QCOMPARE(c.bout().card().number, 8);
    // Nothing left to fight: said, not silently ignored.
    c.click(c->startButton);
    c.click(c->endBoutButton, true);
    c.click(c->declareRedButton);
    key(&*c, Qt::Key_F7);
    QCOMPARE(c.errors.size(), 2);
    QVERIFY2(c.errors[1].contains(QStringLiteral("kalmadı")), qPrintable(c.errors[1]));
}

void TestList::boutKeysWorkInTheListWindow() {
    Listed l;
    Console& c = l.c;
    key(&*c, Qt::Key_F5);
    TfrmList* w = c->frmList;
    QVERIFY(w && w->isVisible());
    w->activateWindow();
    // Space starts, the keypad scores, F7 and F5 stay list keys: all from the list's window.
    key(w, Qt::Key_F7);
    QCOMPARE(c.bout().card().number, 7);
    key(w, Qt::Key_Space);
    QVERIFY(c.bout().boutRunning);
    QTest::keyClick(w->table, Qt::Key_9, Qt::KeypadModifier);
    QCOMPARE(c.bout().redPoints, 3);
    // A double click on a row during the bout loads nothing, and says why.
    w->table->selectRow(1);
    emit w->table->cellDoubleClicked(1, 0);
    QCOMPARE(c.bout().card().number, 7);
    QCOMPARE(c.errors.size(), 1);
}

void TestList::f5AsksForTheFileWhenThereIsNoList() {
    Console c;
    c.activate();
    key(&*c, Qt::Key_F5);
    QVERIFY(c->frmList && c->frmList->isVisible());
    auto* dialog = c->frmList->findChild<QFileDialog*>(QStringLiteral("listFileDialog"));
    QVERIFY(dialog);
    // The clock keeps its keys while the dialog is open: it is no modal loop.
    key(&*c, Qt::Key_Space);
    QVERIFY(c.bout().boutRunning);
}

// The report of the last load tells what it did, and stays after a save and a restart.
void TestList::loadReportStays() {
    QTemporaryDir dir;
    const QString path = dir.filePath("draw.csv");
    QFile f(path);
    const QByteArray withBadRow = kList + "9;KIZ YILDIZLAR -48 KG;;;;;\r\n";
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(withBadRow) == withBadRow.size());
    f.close();
    const QString report =
        QStringLiteral("0 maç eklendi, 0 güncellendi, 2 sonuçlu ya da minderdeki maç korundu, 0 "
                       "maç çıkarıldı, 0 çakışma.\nSatır 4 atlandı: Kırmızı adı boş; Mavi adı boş");
    {
        Console c;
        c->mat().keepBoutsIn(dir.filePath("data"));
        c.activate();
        c->listLoaded(c->mat().loadList(path));
        QVERIFY(c->frmList);
        QVERIFY2(c->frmList->messages->toPlainText().startsWith(QStringLiteral("2 maç eklendi")),
                 qPrintable(c->frmList->messages->toPlainText()));
        // Bout 7 declared, bout 8 on the mat: the file loaded again keeps both.
        key(&*c, Qt::Key_F7);
        c.click(c->startButton);
        c.click(c->redIppon);
        c.click(c->endBoutButton, true);
        c.click(c->declareWinnerButton);
        key(&*c, Qt::Key_F7);
        QCOMPARE(c.bout().card().number, 8);
        c->frmList->loadFile(path);
        QCOMPARE(c->frmList->messages->toPlainText(), report);
        c->frmList->exportTo(dir.filePath("out.csv"));
        QCOMPARE(c->frmList->messages->toPlainText(),
                 QStringLiteral("Sonuçlar kaydedildi: %1\n")
                         .arg(QDir::toNativeSeparators(dir.filePath("out.csv"))) +
                     report);
        QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors.join('\n')));
    }
    Console again;
    again->mat().keepBoutsIn(dir.filePath("data"));
    again.activate();
    key(&*again, Qt::Key_F5);
    QVERIFY(again->frmList && again->frmList->isVisible());
    // The counts and the lines left out; the reasons were in the language of the load.
    QCOMPARE(again->frmList->messages->toPlainText(),
             report.left(report.indexOf(QStringLiteral(": Kırmızı"))) + QStringLiteral("."));
}

PLINTHOR_TEST_WIDGETS(TestList)
#include "tst_list.moc"
