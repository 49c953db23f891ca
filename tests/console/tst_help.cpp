// The console explains itself: F1's key card from the keyboard's own tables, tooltips shown on
// hover while another window is active, the state line through a bout, "Maçı Bitir" without
// Ctrl, and the question before closing during a bout.
#include "forms/formMainButtons.h"
#include "runner.h"
#include "support.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

namespace {

const QByteArray kList = "Maç No;Kategori;Kırmızı;Kırmızı Kulüp;Mavi;Mavi Kulüp;Süre\r\n"
                         "7;KIZ YILDIZLAR -48 KG;EDA AK;MUĞLA SK;ECE UZ;İZMİR SK;0:03\r\n"
                         "8;KIZ YILDIZLAR -48 KG;NUR EL;ORDU SK;SU AY;RİZE SK;\r\n";

QString stateLine(Console& c) {
    return c->stateLine->text();
}

// Answers the question that the next modal box asks, and counts the boxes.
struct Answer {
    // Built as {0, button}, so this order of members matters.
    int asked = 0;
    QMessageBox::StandardButton with;
    // Call it before close(), never after: close() blocks inside the box's own event loop, and the
    // zero timer fires there. The timer holds this object's address, so the Answer must live until
    // the timer has run. One call answers one box.
    void arm() {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no message box open the timer does nothing, and asked stays 0.
            if (!box) return;
            ++asked;
            box->button(with)->click();
        });
    }
};

} // namespace

// Each test builds its own Console, drives it by keys, clicks and hand-made clock ticks, and
// mostly reads back the one state line. No test waits for real seconds to pass on the bout clock.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void keyCardListsEveryKey();
    void tooltipsOnHoverWithoutAClick();
    void stateLineThroughABout();
    void stateLineWithTheList();
    void stateLineAfterARestore();
    void endWithoutCtrlSaysSo();
    void closingDuringABoutAsksOnce();
};

void TestHelp::keyCardListsEveryKey() {
    Console c;
    c.activate();
    QTest::keyClick(c.form.get(), Qt::Key_F1);
    auto* card = c->findChild<QDialog*>(QStringLiteral("keyCard"));
    QVERIFY(card && card->isVisible());
    auto* table = card->findChild<QTableWidget*>(QStringLiteral("keyTable"));
    QVERIFY(table);
    // The row count must match both key tables together, so a row too many fails here even though
    // the lookups below would still find their keys.
    QCOMPARE(size_t(table->rowCount()), console::buttons().size() + console::otherKeys().size());
    QVERIFY(card->findChild<QPushButton*>(QStringLiteral("printButton")));
    // Every key the keyboard acts on, with what the button's tooltip says it does.
    QStringList keys;
    for (int i = 0; i < table->rowCount(); ++i)
        keys << table->item(i, 0)->text();
    for (const console::Button& b : console::buttons()) {
        // indexOf gives -1 for a key that has no row; the check after it must come before
        // item(row, 1) is used.
        const int row = int(keys.indexOf(QString::fromLatin1(b.key.name)));
        QVERIFY2(row >= 0, b.key.name);
        // A button's tooltip has two parts: the first line says what it does, and the lines after
        // it must name the key. The card's text need only start with that first line, since it may
        // add how to undo, as the Num 7 row does.
        const QString tip = ((*c).*(b.member))->toolTip();
        QVERIFY2(table->item(row, 1)->text().startsWith(tip.section(u'\n', 0, 0)), qPrintable(tip));
        QVERIFY2(tip.section(u'\n', 1).contains(QString::fromLatin1(b.key.name)), qPrintable(tip));
    }
    for (const char* k : {"F1", "F9", "Enter", "Esc", "Alt+F4"})
        QVERIFY2(keys.contains(QLatin1String(k)), k);
    QCOMPARE(table->item(int(keys.indexOf("Num 7")), 1)->text(),
             QStringLiteral("Kırmızıya Yuko: 1 puan (Ctrl+Num 7 geri alır)"));
    // The page printed is the same table.
    const QString html = console::keyCardHtml();
    QVERIFY(html.contains(
        QStringLiteral("<td><b>Ctrl+End</b></td><td>Maçı hemen bitirir; yalnız Ctrl ile</td>")));
    // F1 again brings the same card forward.
    QTest::keyClick(c.form.get(), Qt::Key_F1);
    QCOMPARE(c->findChildren<QDialog*>(QStringLiteral("keyCard")).size(), 1);
}

void TestHelp::tooltipsOnHoverWithoutAClick() {
    Console c;
    c->show();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // Without another active window the test would prove nothing, because Qt shows tooltips in the
    // active window anyway.
    if (QApplication::activeWindow() != &other) QSKIP("this platform gives no active window");
    // Qt shows no tooltips in an inactive window unless the window has this attribute.
    QVERIFY(c->testAttribute(Qt::WA_AlwaysShowToolTips));
    QWidget* b = c->redIppon;
    QTest::mouseMove(b, b->rect().center());
    // The second move, one pixel on, happens with the pointer already inside the button; the
    // tooltip then appears after Qt's delay, hence the wait.
    QTest::mouseMove(b, b->rect().center() + QPoint(1, 1));
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 3000);
    QCOMPARE(QToolTip::text(), b->toolTip());
    QToolTip::hideText();
}

void TestHelp::stateLineThroughABout() {
    Console c;
    c.activate();
    QVERIFY2(stateLine(c).contains(QStringLiteral("B A Ş L A T")), qPrintable(stateLine(c)));
    // Minutes, then seconds: a bout of two seconds.
    c.startBout(QStringLiteral("00"), QStringLiteral("02"));
    QCOMPARE(stateLine(c), QStringLiteral("Maç sürüyor: durdurmak için Space"));
    c.click(c->startButton);
    QCOMPARE(stateLine(c), QStringLiteral("Maç durdu: sürdürmek için D E V A M (Space)"));
    c.click(c->startButton);
    // Each round is one second: ten tenths, then the second's tick. Two rounds use up the two
    // seconds; the limit of three stops the loop if the clock never ends, and the check below then
    // fails.
    for (int s = 0; s < 3 && c.bout().boutRunning; ++s) {
        for (int t = 0; t < 10; ++t)
            c.tickTenths();
        c.tickBout();
    }
    QVERIFY(!c.bout().boutRunning);
    QCOMPARE(stateLine(c), QStringLiteral("Süre bitti: galibi ilan edin (F8, F6 ya da F10)"));
    c.click(c->declareRedButton);
    QVERIFY2(stateLine(c).startsWith(QStringLiteral("Sonuç ilan edildi.")), qPrintable(stateLine(c)));
    // Ended by hand: the line says so.
    c.startBout();
    // The second argument holds Ctrl down, without which this button does not end a bout.
    c.click(c->endBoutButton, true);
    QCOMPARE(stateLine(c), QStringLiteral("Maç bitirildi: galibi ilan edin (F8, F6 ya da F10)"));
}

void TestHelp::stateLineWithTheList() {
    QTemporaryDir dir;
    Console c;
    // The folder is declared before the Console, so it is removed only after the Console that
    // writes to it has gone.
    c->mat().keepBoutsIn(dir.filePath("data"));
    c.activate();
    QFile f(dir.filePath("draw.csv"));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kList) == kList.size());
    // Closing writes out the buffered bytes before loadList opens the file.
    f.close();
    c->listLoaded(c->mat().loadList(dir.filePath("draw.csv")));
    QCOMPARE(stateLine(c), QStringLiteral("Sıradaki maç 7: EDA AK – ECE UZ (F7)"));
    QTest::keyClick(c.form.get(), Qt::Key_F7);
    QCOMPARE(stateLine(c), QStringLiteral("Maç 7 hazır: başlatmak için B A Ş L A T (Space)"));
    c.click(c->startButton);
    // Ending by hand saves ticking through the list's three seconds. Only the declaration moves
    // the line on to bout 8.
    c.click(c->endBoutButton, true);
    c.click(c->declareBlueButton);
    QCOMPARE(stateLine(c), QStringLiteral("Sonuç ilan edildi. Sıradaki maç 8: NUR EL – SU AY (F7)"));
}

void TestHelp::stateLineAfterARestore() {
    QTemporaryDir dir;
    {
        Console c;
        c->mat().keepBoutsIn(dir.filePath("data"));
        c.activate();
        c.startBout();
        c.click(c->redYuko);
        // The point has to be in the save before the second console reads the folder. The bout is
        // left undeclared, so there is something to restore.
        c->mat().flushSaved();
    }
    Console c;
    // The bout comes back within this call: the checks below run without an activation or a turn
    // of the event loop.
    c->mat().keepBoutsIn(dir.filePath("data"));
    QCOMPARE(c.bout().redPoints, 1);
    QCOMPARE(stateLine(c),
             QStringLiteral("Kesilen maç geri yüklendi ve duruyor: sürdürmek için D E V A M (Space)"));
    c.click(c->redYuko); // a correction while paused: still the restored bout
    QVERIFY(stateLine(c).startsWith(QStringLiteral("Kesilen maç")));
    // One click goes on, the next pauses. After that the line has the wording of an ordinary
    // pause, no longer that of a restored bout.
    c.click(c->startButton);
    c.click(c->startButton);
    QCOMPARE(stateLine(c), QStringLiteral("Maç durdu: sürdürmek için D E V A M (Space)"));
}

void TestHelp::endWithoutCtrlSaysSo() {
    Console c;
    c.activate();
    c.click(c->endBoutButton); // between bouts it has nothing to end and says nothing
    QVERIFY(!stateLine(c).contains(QStringLiteral("Ctrl")));
    c.startBout();
    // First the mouse, then the End key, both without Ctrl: the bout must survive each.
    for (const bool byKey : {false, true}) {
        if (byKey)
            QTest::keyClick(c.form.get(), Qt::Key_End);
        else
            c.click(c->endBoutButton);
        QVERIFY(c.bout().boutRunning);
        QVERIFY2(stateLine(c).contains(QStringLiteral("Ctrl+End")), qPrintable(stateLine(c)));
    }
    c.click(c->endBoutButton, true);
    QVERIFY(!c.bout().boutRunning);
    QVERIFY2(stateLine(c).contains(QStringLiteral("galibi ilan edin")), qPrintable(stateLine(c)));
}

void TestHelp::closingDuringABoutAsksOnce() {
    Console c;
    c->askBeforeClosingABout = true;
    c->show();
    c.activate();
    c.startBout();
    Answer no{0, QMessageBox::No};
    no.arm();
    // "No" makes close() return false, and the window, the bout and its timer all carry on.
    QVERIFY(!c->close());
    QCOMPARE(no.asked, 1);
    QVERIFY(c->isVisible());
    QVERIFY(c.bout().boutRunning);
    QVERIFY(c.boutTimer().enabled());
    Answer yes{0, QMessageBox::Yes};
    yes.arm();
    QVERIFY(c->close());
    QCOMPARE(yes.asked, 1);
    // Between bouts it closes at once.
    Console rest;
    rest->askBeforeClosingABout = true;
    rest->show();
    rest.activate();
    Answer none{0, QMessageBox::Yes};
    none.arm();
    QVERIFY(rest->close());
    // No box ran an event loop here, so the armed timer is still waiting. This turn lets it look
    // for a box; without it the count would be 0 whatever happened.
    QApplication::processEvents();
    QCOMPARE(none.asked, 0);
}

PLINTHOR_TEST_WIDGETS(TestHelp)
#include "tst_help.moc"
