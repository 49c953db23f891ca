// Whatever lands in the duration and name boxes, typed or pasted: a clear error or the text as
// it stands, never a hang, a crash or a lost score.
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

// Enters text into a box as the operator does: typed key by key when a keyboard can type it,
// otherwise pasted from the clipboard.
bool enter(QLineEdit* box, const QString& text) {
    box->selectAll();
    bool typable = text.size() <= 64 && !text.isEmpty();
    for (QChar ch : text)
        typable = typable && ch.isPrint() && !ch.isSurrogate();
    if (typable) return typeKeys(box, text);
    pasteOver(box, text);
    return true;
}

// A score on the board before the bad input: it must survive it.
void scoreSomething(Console& c) {
    c->ChkSkorDuzenle->setChecked(true);
    c.click(c->BitBtnKirmiziIppon);
    c.click(c->BitBtnMaviYuko);
    c.click(c->BitBtn14);
    c.click(c->BitBtn11);
}

void verifyScoreKept(Console& c) {
    QCOMPARE(c->mat().bout().Puan_Kirmizi, 3);
    QCOMPARE(c->mat().bout().Puan_Mavi, 1);
    QCOMPARE(c->mat().bout().Ceza_Kirmizi, 2);
    QVERIFY(c->mat().bout().Senshu_Mavi);
    QCOMPARE(c->PanelKirmiziPuan->caption(), QStringLiteral("3"));
    QCOMPARE(c.board().PanelMaviPuan->caption(), QStringLiteral("1"));
}

const QString kInvalid = QStringLiteral("'%1' is not a valid integer value");
const QString kNegative = QStringLiteral("'%1' is not a valid duration: it must not be negative");

} // namespace

void TestBadInput::durationText_data() {
    QTest::addColumn<QString>("box"); // the bout's other box holds "00", the extra time's its default
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds"); // the duration taken, or -1
    QTest::addColumn<QString>("error");
    const QString zeros(10000, QLatin1Char('0'));
    auto ok = [](const char* name, const char* box, const QString& text, int seconds) {
        QTest::newRow(name) << box << text << seconds << QString();
    };
    auto bad = [](const char* name, const char* box, const QString& text, const QString& message) {
        QTest::newRow(name) << box << text << -1 << message.arg(quotedAsInMessages(text));
    };
    // Every form of the integer syntax.
    ok("one digit", "MacDakika", "7", 420);
    ok("seconds", "MacSaniye", "45", 45);
    ok("leading blanks", "MacDakika", "   2", 120);
    ok("plus sign", "MacDakika", "+1", 60);
    ok("minus zero", "MacDakika", "-0", 0);
    ok("dollar hex", "MacSaniye", "$2D", 45);
    ok("0x hex", "MacSaniye", "0x1e", 30);
    ok("0X hex", "MacSaniye", "0X0A", 10);
    ok("signed hex", "MacSaniye", "+$F", 15);
    ok("many leading zeros", "MacDakika", "0000000000000000000002", 120);
    ok("10,000 characters of leading zeros", "MacDakika", zeros + "3", 180);
    ok("10,000 blanks before", "MacDakika", QString(9999, QLatin1Char(' ')) + "1", 60);
    ok("longest bout", "MacDakika", "35791394", 2147483640);
    ok("hex extra time", "EkDakika", "$1", 70);
    // Slips of the hand.
    bad("blank", "MacDakika", " ", kInvalid);
    bad("plus alone", "MacDakika", "+", kInvalid);
    bad("minus alone", "MacSaniye", "-", kInvalid);
    bad("both signs", "MacDakika", "+-1", kInvalid);
    bad("two minus signs", "MacDakika", "--1", kInvalid);
    bad("sign then blank", "MacDakika", "- 1", kInvalid);
    bad("0x alone", "MacSaniye", "0x", kInvalid);
    bad("blank inside", "MacDakika", "1 0", kInvalid);
    bad("blank after", "MacSaniye", "10 ", kInvalid);
    bad("tab before", "MacDakika", "\t5", kInvalid);
    bad("no-break space before", "MacDakika", QString::fromUtf8("\u00A05"), kInvalid);
    bad("NUL after", "MacDakika", QString(QLatin1Char('5')) + QChar(0), kInvalid);
    bad("newline after", "MacSaniye", "30\n", kInvalid);
    bad("decimal comma", "MacDakika", "1,5", kInvalid);
    bad("exponent", "MacDakika", "1e2", kInvalid);
    bad("hex without its prefix", "MacSaniye", "1F", kInvalid);
    bad("not a hex digit", "MacSaniye", "0x1G", kInvalid);
    bad("devanagari digit", "MacDakika", QString::fromUtf8("३"), kInvalid);
    bad("superscript two", "MacDakika", QString::fromUtf8("²"), kInvalid);
    bad("mathematical bold digit", "MacDakika", QString::fromUtf8("𝟑"), kInvalid);
    bad("hex past 32 bits", "MacSaniye", "$100000000", kInvalid);
    bad("10,000 nines", "MacDakika", QString(10000, QLatin1Char('9')), kInvalid);
    bad("10,000 letters", "MacSaniye", QString(10000, QLatin1Char('x')), kInvalid);
    bad("3 and 9,999 blanks", "MacDakika", "3" + QString(9999, QLatin1Char(' ')), kInvalid);
    bad("40 characters, quoted whole", "MacSaniye", QString(39, QLatin1Char('0')) + "z", kInvalid);
    bad("41 characters, quoted in part", "MacSaniye", QString(40, QLatin1Char('0')) + "z", kInvalid);
    bad("10,000 characters, negative", "MacDakika", "-" + zeros.left(9998) + "1", kNegative);
    bad("all hex bits", "MacDakika", "$FFFFFFFF", kNegative);
    bad("hex sign bit", "MacSaniye", "0x80000000", kNegative);
    bad("smallest integer", "MacDakika", "-2147483648", kNegative);
    bad("extra time letters", "EkSaniye", "on", kInvalid);
    QTest::newRow("one second too long")
        << "MacSaniye"
        << "08" << -1 << "'35791394:08' is not a valid duration: it is too long to count in seconds";
}

// Through the real boxes and buttons: the bout clock's boxes by its start, the extra time's by
// its own button.
void TestBadInput::durationText() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, seconds);
    QFETCH(QString, error);
    Console c;
    QVERIFY(bringConsoleForward(c)); // its activation is the first reset
    scoreSomething(c);
    c->ComboBoxMacDakika->setText(QStringLiteral("00"));
    c->ComboBoxMacSaniye->setText(QStringLiteral("00"));
    if (QTest::currentDataTag() == QByteArray("one second too long"))
        c->ComboBoxMacDakika->setText(QStringLiteral("35791394"));
    auto* combo = c->findChild<vcl::ComboBox*>(QStringLiteral("ComboBox") + box);
    QVERIFY(combo);
    QVERIFY(enter(combo->lineEdit(), text));
    QCOMPARE(combo->text(), text); // the box holds exactly what was entered
    const bool bout = box.startsWith(QStringLiteral("Mac"));
    c.click(bout ? c->BitBtnBaslatDurdur : c->BitBtnEkSureBaslatDurdur);

    if (seconds >= 0) {
        QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors.join(QLatin1Char('\n'))));
        if (bout) {
            QCOMPARE(c->mat().bout().Sure_Mac, seconds);
            QCOMPARE(c->mat().bout().Mac_DevamEdiyor, seconds > 0);
            QCOMPARE(c->PanelKirmiziPuan->caption(), QStringLiteral("0")); // a start clears the last bout
        } else {
            QCOMPARE(c->mat().bout().Sure_Ek, seconds);
            QCOMPARE(c.board().PanelEkSaat->caption(), core::TimeText(seconds));
            verifyScoreKept(c);
        }
        return;
    }
    QCOMPARE(c.errors, QStringList{error});
    QVERIFY(!c->mat().bout().Mac_DevamEdiyor);
    QVERIFY(!c->Timer1->enabled() && !c->Timer3->enabled());
    verifyScoreKept(c);
    // Once the text is put right, the same button works.
    combo->setText(QStringLiteral("01"));
    c.click(bout ? c->BitBtnBaslatDurdur : c->BitBtnEkSureBaslatDurdur);
    QCOMPARE(c.errors.size(), 1);
    QVERIFY(bout ? c->mat().bout().Mac_DevamEdiyor : c->Timer3->enabled());
}

// The real error box for a text of 10,000 characters is no larger than the screen, shows its
// whole message, has its button in reach, and closes.
void TestBadInput::longTextErrorBoxFitsTheScreen() {
    Console c;
    QVERIFY(bringConsoleForward(c));
    c->ComboBoxMacDakika->setText(QString(10000, QLatin1Char('x')));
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
    c.click(c->BitBtnBaslatDurdur);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(text, QStringLiteral("'%1' is not a valid integer value")
                       .arg(quotedAsInMessages(QString(10000, QLatin1Char('x')))));
    QVERIFY2(widest != INT_MIN && widest <= 0, qPrintable(QString::number(widest)));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QVERIFY2(boxGeometry.width() <= screen.width() && boxGeometry.height() <= screen.height(),
             qPrintable(QStringLiteral("box %1 x %2").arg(boxGeometry.width()).arg(boxGeometry.height())));
    QVERIFY(boxGeometry.contains(buttonGeometry));
    QVERIFY(!c->mat().bout().Mac_DevamEdiyor);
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
    vcl::Edit* edit = c->EditKirmiziSporcu;
    edit->selectAll();
    if (pasted)
        pasteOver(edit, text);
    else
        QVERIFY(typeKeys(edit, text));
    QCOMPARE(edit->text(), shown);
    c.click(c->SpeedButton1);
    QCOMPARE(c.board().LabelKirmiziSporcu->caption(), edit->text());
    c.click(c->BitBtnMaviYuko, true);
    c.click(c->BitBtnMaviYuko);
    QCOMPARE(c->LabelKirmiziSporcu->caption(), edit->text());
    QVERIFY(!c.board().grab().isNull());
    QVERIFY(!c->grab().isNull());
    verifyScoreKept(c);
    QVERIFY(c.errors.isEmpty());
}

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
