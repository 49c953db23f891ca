// Whatever lands in the duration and name boxes, typed or pasted: a clear error or the text as
// it stands, never a hang, a crash or a lost score.
#include "runner.h"
#include "support.h"

#include "platform/errors.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <climits>

class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void durationText_data();
    void durationText();
    void longTextErrorBoxFitsTheScreen();
    void nameText_data();
    void nameText();
};

namespace {

// A score on the board before the bad input: it must survive it.
void scoreSomething(Console& c) {
    c->editAfterBoutBox->setChecked(true);
    c.click(c->redIppon);
    c.click(c->blueYuko);
    c.click(c->redC2);
    c.click(c->blueSenshu);
}

void verifyScoreKept(Console& c) {
    QCOMPARE(c->mat().bout().redPoints, 3);
    QCOMPARE(c->mat().bout().bluePoints, 1);
    QCOMPARE(c->mat().bout().redPenalty, 2);
    QVERIFY(c->mat().bout().blueSenshu);
    QCOMPARE(c->redScore->caption(), QStringLiteral("3"));
    QCOMPARE(c.board().blueScore->caption(), QStringLiteral("1"));
}

const QString kInvalid = QStringLiteral("%1: '%2' geçerli bir tam sayı değil");

QString boxName(const QString& box) {
    return QStringLiteral("%1 (%2)").arg(
        box.startsWith(QStringLiteral("bout")) ? QStringLiteral("Maç süresi") : QStringLiteral("Ek süre"),
        box.contains(QStringLiteral("Minutes")) ? QStringLiteral("dakika") : QStringLiteral("saniye"));
}

} // namespace

void TestBadInput::durationText_data() {
    QTest::addColumn<QString>(
        "box"); // holds "02" before; the bout's other box "00", the extra time's its default
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>(
        "pasted"); // over the selected text; otherwise typed key by key into the emptied box
    QTest::addColumn<QString>("held"); // what the box then holds
    QTest::addColumn<int>("seconds");  // the duration taken, or -1
    QTest::addColumn<QString>("error");
    const QString zeros(10000, QLatin1Char('0'));
    auto ok = [](const char* name, const char* box, const QString& text, bool pasted, const QString& held,
                 int seconds) {
        QTest::newRow(name) << box << text << pasted << held << seconds << QString();
    };
    auto bad = [](const char* name, const char* box, const QString& text, bool pasted, const QString& held) {
        QTest::newRow(name) << box << text << pasted << held << -1
                            << kInvalid.arg(boxName(QString::fromLatin1(box)), quotedAsInMessages(held));
    };
    constexpr bool typed = false, pasted = true;
    // Digits go in as they are.
    ok("one digit", "boutMinutesBox", "7", typed, "7", 420);
    ok("seconds", "boutSecondsBox", "45", typed, "45", 45);
    ok("longest bout", "boutMinutesBox", "35791394", typed, "35791394", 2147483640);
    ok("pasted digits", "extraMinutesBox", "01", pasted, "01", 70);
    ok("10,000 characters of leading zeros", "boutMinutesBox", zeros + "3", pasted, zeros + "3", 180);
    // Typed: every key that is not a digit is refused, the digits stay.
    ok("leading blanks", "boutMinutesBox", "   2", typed, "2", 120);
    ok("plus sign", "boutMinutesBox", "+1", typed, "1", 60);
    ok("minus sign", "boutSecondsBox", "-5", typed, "5", 5);
    ok("dollar hex", "boutSecondsBox", "$2D", typed, "2", 2);
    ok("0x hex", "boutSecondsBox", "0x1e", typed, "01", 1);
    ok("decimal comma", "boutMinutesBox", "1,5", typed, "15", 900);
    ok("letter O for zero", "boutSecondsBox", "3O", typed, "3", 3);
    bad("letters only", "extraSecondsBox", "on", typed, "");
    bad("a blank only", "boutMinutesBox", " ", typed, "");
    // Pasted: the white space a spreadsheet's cell brings goes, anything else is refused whole.
    ok("a cell's line end", "boutSecondsBox", "30\n", pasted, "30", 30);
    ok("tab before", "boutMinutesBox", "\t5", pasted, "5", 300);
    ok("no-break space before", "boutMinutesBox", QString::fromUtf8("\u00A05"), pasted, "5", 300);
    ok("10,000 blanks before", "boutMinutesBox", QString(9999, QLatin1Char(' ')) + "1", pasted, "1", 60);
    ok("blank inside", "boutMinutesBox", "1 0", pasted, "10", 600);
    ok("pasted letters", "boutMinutesBox", "1e2", pasted, "02", 120);
    ok("pasted negative", "boutMinutesBox", "-1", pasted, "02", 120);
    ok("pasted hex", "boutSecondsBox", "$2D", pasted, "02", 2);
    ok("pasted time", "boutMinutesBox", "2:30", pasted, "02", 120);
    ok("NUL after", "boutMinutesBox", QString(QLatin1Char('5')) + QChar(0), pasted, "02", 120);
    ok("devanagari digit", "boutMinutesBox", QString::fromUtf8("३"), pasted, "02", 120);
    ok("superscript two", "boutMinutesBox", QString::fromUtf8("²"), pasted, "02", 120);
    ok("mathematical bold digit", "boutMinutesBox", QString::fromUtf8("𝟑"), pasted, "02", 120);
    ok("10,000 letters", "boutSecondsBox", QString(10000, QLatin1Char('x')), pasted, "02", 2);
    ok("extra time letters", "extraSecondsBox", "on", pasted, "02", 2);
    // What the digits alone cannot make right.
    bad("pasted nothing", "boutSecondsBox", QString(), pasted, "");
    bad("40 nines, quoted whole", "boutSecondsBox", QString(40, QLatin1Char('9')), pasted,
        QString(40, QLatin1Char('9')));
    bad("10,000 nines, quoted in part", "boutMinutesBox", QString(10000, QLatin1Char('9')), pasted,
        QString(10000, QLatin1Char('9')));
    QTest::newRow("one second too long")
        << "boutSecondsBox"
        << "08" << typed << "08" << -1
        << "Maç süresi: '35791394:08' geçerli bir süre değil: saniye olarak sayılamayacak kadar uzun";
}

// Through the real boxes and buttons: the bout clock's boxes by its start, the extra time's by
// its own button.
void TestBadInput::durationText() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(QString, held);
    QFETCH(int, seconds);
    QFETCH(QString, error);
    Console c;
    QVERIFY(bringConsoleForward(c)); // its activation is the first reset
    scoreSomething(c);
    c->boutMinutesBox->setText(QStringLiteral("00"));
    c->boutSecondsBox->setText(QStringLiteral("00"));
    if (QTest::currentDataTag() == QByteArray("one second too long"))
        c->boutMinutesBox->setText(QStringLiteral("35791394"));
    auto* combo = c->findChild<widgets::ComboBox*>(box);
    QVERIFY(combo);
    combo->setText(QStringLiteral("02"));
    if (pasted) {
        pasteOver(combo->lineEdit(), text);
    } else {
        combo->lineEdit()->clear();
        QVERIFY(typeKeys(combo->lineEdit(), text));
    }
    QCOMPARE(combo->text(), held);
    const bool bout = box.startsWith(QStringLiteral("bout"));
    c.click(bout ? c->startButton : c->extraStartButton);

    if (seconds >= 0) {
        QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors.join(QLatin1Char('\n'))));
        if (bout) {
            QCOMPARE(c->mat().bout().boutLeft, seconds);
            QCOMPARE(c->mat().bout().boutRunning, seconds > 0);
            QCOMPARE(c->redScore->caption(), QStringLiteral("0")); // a start clears the last bout
        } else {
            QCOMPARE(c->mat().bout().extraLeft, seconds);
            QCOMPARE(c.board().extraClock->caption(), core::timeText(seconds));
            verifyScoreKept(c);
        }
        return;
    }
    QCOMPARE(c.errors, QStringList{error});
    QVERIFY(!c->mat().bout().boutRunning);
    QVERIFY(!c.boutTimer().enabled() && !c.extraTimer().enabled());
    verifyScoreKept(c);
    // Once the text is put right, the same button works.
    combo->setText(QStringLiteral("01"));
    c.click(bout ? c->startButton : c->extraStartButton);
    QCOMPARE(c.errors.size(), 1);
    QVERIFY(bout ? c->mat().bout().boutRunning : c.extraTimer().enabled());
}

// The real error box for a text of 10,000 characters is no larger than the screen, shows its
// whole message, has its button in reach, and closes.
void TestBadInput::longTextErrorBoxFitsTheScreen() {
    Console c;
    QVERIFY(bringConsoleForward(c));
    c->boutMinutesBox->setText(QString(10000, QLatin1Char('x')));
    platform::setErrorSink({});
    QRect boxGeometry;
    int widest = INT_MIN; // how far the widest word of the message reaches past its label
    QRect buttonGeometry;
    QString text;
    std::function<void()> watch = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, watch);
            return;
        }
        QTRY_VERIFY(box->isVisible());
        boxGeometry = box->frameGeometry();
        // Every word of the message fits in its label: nothing is cut off at the box's edge.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            for (const QString& word : label->text().split(QLatin1Char(' ')))
                widest = qMax(widest, label->fontMetrics().horizontalAdvance(word) - label->width());
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        buttonGeometry = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        text = box->text();
        ok->click();
    };
    QTimer::singleShot(0, watch);
    c.click(c->startButton);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(text, QStringLiteral("Maç süresi (dakika): '%1' geçerli bir tam sayı değil")
                       .arg(quotedAsInMessages(QString(10000, QLatin1Char('x')))));
    QVERIFY2(widest != INT_MIN && widest <= 0, qPrintable(QString::number(widest)));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QVERIFY2(boxGeometry.width() <= screen.width() && boxGeometry.height() <= screen.height(),
             qPrintable(QStringLiteral("box %1 x %2").arg(boxGeometry.width()).arg(boxGeometry.height())));
    QVERIFY(boxGeometry.contains(buttonGeometry));
    QVERIFY(!c->mat().bout().boutRunning);
}

void TestBadInput::nameText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("shown"); // what the box, and so the scoreboard, then holds
    auto row = [](const char* name, const QString& text, bool pasted, const QString& shown) {
        QTest::newRow(name) << text << pasted << shown;
    };
    QString mixed;
    for (int i = 0; i < 1000; ++i)
        mixed += QString::fromUtf8("İş محمد🥋");
    mixed.truncate(10000);
    row("2,000 characters typed", QString(2000, QLatin1Char('k')), false, QString(2000, QLatin1Char('K')));
    row("10,000 characters pasted", mixed, true, mixed);
    row("right to left typed", QString::fromUtf8("محمد علي"), false, QString::fromUtf8("محمد علي"));
    row("right to left pasted", QString::fromUtf8("דוד כהן"), true, QString::fromUtf8("דוד כהן"));
    row("both directions", QString::fromUtf8("ali محمد 12"), false, QString::fromUtf8("ALİ محمد 12"));
    row("direction override", QString::fromUtf8("\u202Eışık\u202C"), true,
        QString::fromUtf8("\u202Eışık\u202C"));
    row("emoji typed", QString::fromUtf8("🥋 zeynep 🏆"), false, QString::fromUtf8("🥋 ZEYNEP 🏆"));
    row("emoji family pasted", QString::fromUtf8("👩‍👩‍👧 ayşe"), true,
        QString::fromUtf8("👩‍👩‍👧 ayşe"));
    row("combining marks", QString::fromUtf8("çe\u0301"), false, QString::fromUtf8("ÇE\u0301"));
    row("control characters typed",
        QStringLiteral("a\tb\x01"
                       "c\x7f"),
        false, QStringLiteral("ABC"));
    row("zero width and byte order marks", QString::fromUtf8("\u200B\uFEFFali"), true,
        QString::fromUtf8("\u200B\uFEFFali"));
    row("a lone half of a surrogate pair", QString(QChar(0xD83E)) + QStringLiteral("ali"), true,
        QString(QChar(0xD83E)) + QStringLiteral("ali"));
    row("nothing", QString(), true, QString());
}

// A name goes to the scoreboard with ">", reaches the preview with the next refresh, and both
// windows draw it; the score stays as it was.
void TestBadInput::nameText() {
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(QString, shown);
    Console c;
    QVERIFY(bringConsoleForward(c));
    scoreSomething(c);
    widgets::Edit* edit = c->redNameEdit;
    edit->selectAll();
    if (pasted)
        pasteOver(edit, text);
    else
        QVERIFY(typeKeys(edit, text));
    QCOMPARE(edit->text(), shown);
    c.click(c->redNameSend);
    QCOMPARE(c.board().redName->caption(), edit->text());
    c.click(c->blueYuko, true);
    c.click(c->blueYuko);
    QCOMPARE(c->redName->caption(), edit->text());
    QVERIFY(!c.board().grab().isNull());
    QVERIFY(!c->grab().isNull());
    verifyScoreKept(c);
    QVERIFY(c.errors.isEmpty());
}

PLINTHOR_TEST_WIDGETS(TestBadInput)
#include "tst_badinput.moc"
