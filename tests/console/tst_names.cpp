// Competitor names: Turkish capitals as they are typed, and the ">" buttons.
#include "runner.h"
#include "support.h"

#include "widgets/colors.h"

#include <QApplication>
#include <QClipboard>
#include <QtMath>

namespace {

// Serves both sides with one lookup: tests reach the box under test with `red` and the opposite
// one with `!red`.
QLineEdit* box(Console& c, bool red) {
    return red ? c->redNameEdit : c->blueNameEdit;
}

// The operator types into a box that has the keyboard focus in the active console.
bool focusBox(Console& c, QLineEdit* e) {
    // The window has to be active first: setFocus() in an inactive window only remembers the
    // widget, and focusWidget() would not return it.
    if (!bringConsoleForward(c)) return false;
    e->setFocus(Qt::MouseFocusReason);
    // Removes the starting name (AKA or AO), so callers can compare the whole text with what they
    // typed.
    e->clear();
    return QApplication::focusWidget() == e;
}

} // namespace

// Follows a competitor's name along its whole path: keys into a box, ">" to the scoreboard's
// label, then a preview refresh to the console's own label. The letter conversion is tested alone
// first, then through real key events. Every test that needs the window builds its own Console, so
// names and bouts do not leak between tests. Qt Test pairs each _data slot with the test of the
// same name.
class TestNames : public QObject {
    Q_OBJECT
private slots:
    void upperCaseLetter_data();
    void upperCaseLetter();
    void typing_data();
    void typing();
    void backspaceStillDeletes();
    void pastedTextIsNotConverted();
    void sendButtonsWriteOnlyTheScoreboard();
    void nameSentDuringABoutReachesThePreviewAtTheNextTick();
    void longNameWidensToTheRight();
    void sendButtonsTakeNoFocus();
};

void TestNames::upperCaseLetter_data() {
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<QChar>("result");
    // The Turkish letters.
    QTest::newRow("i") << QChar(0x0069) << QChar(0x0130);
    // Dotted and dotless i are separate pairs in Turkish. Plain Unicode uppercasing turns U+0069
    // into U+0049, so the row above fails if the conversion falls back on it.
    QTest::newRow("dotless i") << QChar(0x0131) << QChar(0x0049);
    QTest::newRow("c cedilla") << QChar(0x00E7) << QChar(0x00C7);
    QTest::newRow("g breve") << QChar(0x011F) << QChar(0x011E);
    QTest::newRow("o diaeresis") << QChar(0x00F6) << QChar(0x00D6);
    QTest::newRow("s cedilla") << QChar(0x015F) << QChar(0x015E);
    QTest::newRow("u diaeresis") << QChar(0x00FC) << QChar(0x00DC);
    // The rest of a to z.
    QTest::newRow("a") << QChar('a') << QChar('A');
    QTest::newRow("h") << QChar('h') << QChar('H');
    QTest::newRow("j") << QChar('j') << QChar('J');
    QTest::newRow("z") << QChar('z') << QChar('Z');
    // Unchanged: capitals, digits, spaces, control characters and other letters.
    QTest::newRow("A") << QChar('A') << QChar('A');
    QTest::newRow("I") << QChar('I') << QChar('I');
    QTest::newRow("capital dotted I") << QChar(0x0130) << QChar(0x0130);
    QTest::newRow("capital S cedilla") << QChar(0x015E) << QChar(0x015E);
    QTest::newRow("digit") << QChar('7') << QChar('7');
    QTest::newRow("space") << QChar(' ') << QChar(' ');
    QTest::newRow("backspace") << QChar(0x0008) << QChar(0x0008);
    // These have a place in Unicode's case rules but not in the Turkish alphabet, so they must
    // come back as typed.
    QTest::newRow("a diaeresis") << QChar(0x00E4) << QChar(0x00E4);
    QTest::newRow("e acute") << QChar(0x00E9) << QChar(0x00E9);
    QTest::newRow("sharp s") << QChar(0x00DF) << QChar(0x00DF);
    // U+0060 and U+007B are the direct neighbours of a to z (U+0061 to U+007A) and catch a range
    // that is one too wide at either end.
    QTest::newRow("before a") << QChar('`') << QChar('`');
    QTest::newRow("after z") << QChar('{') << QChar('{');
}

void TestNames::upperCaseLetter() {
    QFETCH(QChar, typed);
    QFETCH(QChar, result);
    QCOMPARE(core::upperCaseLetter(typed), result);
}

void TestNames::typing_data() {
    QTest::addColumn<bool>("red");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("red ışık") << true << QStringLiteral("ışık") << QStringLiteral("IŞIK");
    QTest::newRow("red irmak") << true << QStringLiteral("irmak") << QStringLiteral("İRMAK");
    QTest::newRow("red ä") << true << QStringLiteral("ä") << QStringLiteral("ä");
    QTest::newRow("blue çağrı öztürk")
        << false << QStringLiteral("çağrı öztürk") << QStringLiteral("ÇAĞRI ÖZTÜRK");
    // Mixed input: "A" is already a capital, "l" and "i" become "L" and "İ", and the space and
    // digit pass through.
    QTest::newRow("blue Ali 2") << false << QStringLiteral("Ali 2") << QStringLiteral("ALİ 2");
}

void TestNames::typing() {
    QFETCH(bool, red);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Console c;
    QLineEdit* e = box(c, red);
    QVERIFY(focusBox(c, e));
    QVERIFY(typeKeys(e, typed));
    QCOMPARE(e->text(), shown);
    QCOMPARE(box(c, !red)->text(),
             red ? QStringLiteral("AO") : QStringLiteral("AKA")); // the other box is untouched
}

void TestNames::backspaceStillDeletes() {
    Console c;
    QVERIFY(focusBox(c, c->blueNameEdit));
    QVERIFY(typeKeys(c->blueNameEdit, QStringLiteral("şık")));
    // The box holds "ŞIK" by now; Backspace takes the K and leaves "ŞI".
    QTest::keyClick(c->blueNameEdit, Qt::Key_Backspace);
    QCOMPARE(c->blueNameEdit->text(), QStringLiteral("ŞI"));
}

void TestNames::pastedTextIsNotConverted() {
    Console c;
    c->redNameEdit->clear();
    // insert() changes the text without any key event; the second half takes the operator's route,
    // Ctrl+V from the clipboard.
    c->redNameEdit->insert(QStringLiteral("ışık"));
    QCOMPARE(c->redNameEdit->text(), QStringLiteral("ışık"));

    QVERIFY(focusBox(c, c->blueNameEdit));
    QApplication::clipboard()->setText(QStringLiteral("irmak"));
    QTest::keyClick(c->blueNameEdit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(c->blueNameEdit->text(), QStringLiteral("irmak"));
}

void TestNames::sendButtonsWriteOnlyTheScoreboard() {
    for (const bool red : {true, false}) {
        Console c;
        QAbstractButton* send = red ? static_cast<QAbstractButton*>(c->redNameSend) : c->blueNameSend;
        box(c, red)->setText(QStringLiteral("EMRE"));
        c.click(send); // before the scoreboard exists: nothing
        QVERIFY(c->frmScoreboard == nullptr);

        c.activate();
        const auto name = [&](const TScoreDisplay& d) { return (red ? d.redName : d.blueName)->caption(); };
        const auto other = [&](const TScoreDisplay& d) { return (red ? d.blueName : d.redName)->caption(); };
        box(c, red)->setText(QStringLiteral("ŞÜKRÜ"));
        // A decoy: if the button sent both names, the other label would read "YOK" instead of its
        // starting name.
        box(c, !red)->setText(QStringLiteral("YOK"));
        c.click(send);
        QCOMPARE(name(c.board()), QStringLiteral("ŞÜKRÜ"));
        QCOMPARE(other(c.board()), red ? QStringLiteral("AO") : QStringLiteral("AKA"));
        // "EMRE" was in the box when the console was activated, and that is the name the preview
        // still holds; the click changed only the scoreboard.
        QCOMPARE(name(*c), QStringLiteral("EMRE")); // the preview waits for the next refresh
        c->mat().session().refreshPreview();
        QCOMPARE(name(*c), QStringLiteral("ŞÜKRÜ"));
    }
}

void TestNames::nameSentDuringABoutReachesThePreviewAtTheNextTick() {
    Console c;
    c.activate();
    c.startBout();
    QVERIFY(focusBox(c, c->blueNameEdit));
    QVERIFY(typeKeys(c->blueNameEdit, QStringLiteral("göktuğ")));
    c.click(c->blueNameSend);
    QCOMPARE(c.board().blueName->caption(), QStringLiteral("GÖKTUĞ"));
    QCOMPARE(c->blueName->caption(), QStringLiteral("AO"));
    // No refreshPreview() here: the tick itself has to carry the name over, so the preview goes
    // from "AO" to "GÖKTUĞ".
    c.tickBout();
    QCOMPARE(c->blueName->caption(), QStringLiteral("GÖKTUĞ"));
    // Rules out that the name arrived because the bout ended.
    QVERIFY(c->mat().bout().boutRunning);
}

// A long name grows its label to the right from its fixed left edge, on one line, in both windows.
void TestNames::longNameWidensToTheRight() {
    Console c;
    c.activate();
    // Long, but within the room the arrangement gives a name (a longer one shrinks: tst_fit).
    const QString longName = QStringLiteral("KARAMANOĞLU");
    for (const TScoreDisplay* d : bothDisplays(c)) {
        widgets::Label* label = d->redName;
        const QRect before = label->geometry();
        QCOMPARE(label->caption(), QStringLiteral("AKA"));
        c->redNameEdit->setText(longName);
        c.click(c->redNameSend);
        // The click alone updates only the scoreboard's label; the preview's label, the other one
        // in this loop, needs the refresh.
        c->mat().session().refreshPreview();
        QCOMPARE(label->caption(), longName);
        const QRect after = label->geometry();
        QCOMPARE(after.topLeft(), before.topLeft());
        QCOMPARE(after.height(), before.height());
        // Eleven letters against the three of "AKA", so more than triple the width is expected;
        // the message prints the width found.
        QVERIFY2(after.width() > 3 * before.width(), qPrintable(QString::number(after.width())));
        // Rounded up to whole pixels, so a fractional advance such as 210.3 gets 211 and the last
        // letter is not clipped.
        QCOMPARE(after.width(), qCeil(QFontMetricsF(label->font()).horizontalAdvance(longName)));

        // Drawn whole, in the side's colour, right to its last letter.
        const QImage img = label->grab().toImage();
        // Looks for one pixel of exactly clRed in the last 12 columns. Blended edge pixels do not
        // count, and a name cut short or drawn too far left leaves the strip empty.
        bool inkAtTheEnd = false;
        for (int y = 0; y < img.height() && !inkAtTheEnd; ++y)
            for (int x = img.width() - 12; x < img.width(); ++x)
                if (img.pixelColor(x, y) == widgets::clRed) inkAtTheEnd = true;
        QVERIFY(inkAtTheEnd);
        // Restores the short name: the next display starts from "AKA" on the same console, and the
        // label must shrink back to exactly its old rectangle.
        c->redNameEdit->setText(QStringLiteral("AKA"));
        c.click(c->redNameSend);
        c->mat().session().refreshPreview();
        QCOMPARE(label->geometry(), before);
    }
}

void TestNames::sendButtonsTakeNoFocus() {
    Console c;
    // With NoFocus, a click on ">" leaves the keyboard in the box where the operator was typing.
    QCOMPARE(c->redNameSend->focusPolicy(), Qt::NoFocus);
    QCOMPARE(c->blueNameSend->focusPolicy(), Qt::NoFocus);
    QCOMPARE(c->redNameSend->text(), QStringLiteral(">"));
    QCOMPARE(c->blueNameSend->text(), QStringLiteral(">"));
    QCOMPARE(c->redNameEdit->text(), QStringLiteral("AKA"));
    QCOMPARE(c->blueNameEdit->text(), QStringLiteral("AO"));
}

// The .moc include has to stay below the class: Q_OBJECT is used in a .cpp here, and without that
// include the meta-object code would be missing at link time.
PLINTHOR_TEST_WIDGETS(TestNames)
#include "tst_names.moc"
