// The windows in the program's languages: the console's words and the board's "CEZA" come from
// the catalog of the language chosen at start, while the karate terms, the keys and every name
// the operator types are shown as they are in both.
#include "runner.h"
#include "support.h"

#include "i18n/language.h"

#include <QLineEdit>

namespace {

// The program in a language for as long as it lives (the windows take their words when made).
struct InLanguage {
    explicit InLanguage(const QString& code) { i18n::use(code); }
    ~InLanguage() { i18n::use(QStringLiteral("tr")); }
};

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void captions_data();
    void captions();
    void startButtonThroughABout_data();
    void startButtonThroughABout();
    void namesUnchanged_data();
    void namesUnchanged();
    void durationMessage_data();
    void durationMessage();
};

void TestLanguage::captions_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("widget"); // object name, on the console or (board.) the scoreboard
    QTest::addColumn<QString>("text");
    // The real widgets' texts: Turkish as ever, English from the catalog.
    const struct {
        const char* widget;
        const char* tr;
        const char* en;
    } rows[] = {
        {"startButton", "B A Ş L A T", "S T A R T"},
        {"extraStartButton", "BAŞLAT", "START"},
        {"endBoutButton", "Maçı Bitir", "End Bout"},
        {"declareWinnerButton", "GALİBİ İLAN ET", "DECLARE WINNER"},
        {"declareRedButton", "KIRMIZI GALİP İLAN ET", "DECLARE RED WINNER"},
        {"declareBlueButton", "MAVİ GALİP İLAN ET", "DECLARE BLUE WINNER"},
        {"boardButton", "Scoreboard Aç / Kapa", "Scoreboard On / Off"},
        {"clearBoardButton", "Scoreboard Temizle", "Clear Scoreboard"},
        {"listButton", "Maç listesi", "Bout list"},
        {"nextBoutButton", "Sonraki maç", "Next bout"},
        {"redPenaltyStep", "CEZA", "FOULS"},
        {"bluePenaltyStep", "CEZA", "FOULS"},
        {"redNameCaption", "Kırmızı Taraf", "Red Side"},
        {"boutTimeCaption", "Süre", "Time"},
        {"redPenaltyCaption", "CEZA", "FOULS"}, // the preview's
        {"board.redPenaltyCaption", "CEZA", "FOULS"},
        {"board.bluePenaltyCaption", "CEZA", "FOULS"},
        // Karate terms and marks stay as they are.
        {"redSenshu", "Senshu", "Senshu"},
        {"redVr", "VR", "VR"},
        {"redC1", "C1 >", "C1 >"},
        {"redHC", "HC >", "HC >"},
        {"redYuko", "Yuko 1 (0)", "Yuko 1 (0)"},
        {"blueIppon", "Ippon 3 (0)", "Ippon 3 (0)"},
        {"board.redLampCaption4", "HC", "HC"},
        {"board.redVrMark", "VR", "VR"},
    };
    for (const auto& r : rows) {
        QTest::addRow("tr %s", r.widget)
            << QStringLiteral("tr") << QString::fromLatin1(r.widget) << QString::fromUtf8(r.tr);
        QTest::addRow("en %s", r.widget)
            << QStringLiteral("en") << QString::fromLatin1(r.widget) << QString::fromUtf8(r.en);
    }
}

void TestLanguage::captions() {
    QFETCH(QString, language);
    QFETCH(QString, widget);
    QFETCH(QString, text);
    const InLanguage inLanguage(language);
    Console c;
    c.activate();
    QWidget* root = &*c;
    QString name = widget;
    if (name.startsWith(QLatin1String("board."))) {
        root = &c.board();
        name = name.mid(6);
    }
    QWidget* w = root->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(widget));
    QString shown;
    if (auto* b = qobject_cast<widgets::BitBtn*>(w))
        shown = b->caption();
    else if (auto* l = qobject_cast<widgets::Label*>(w))
        shown = l->shownText();
    else if (auto* p = qobject_cast<widgets::Panel*>(w))
        shown = p->caption();
    QCOMPARE(shown, text);
    // The window's title and a key's tooltip come in the same language.
    QCOMPARE(c->windowTitle(), language == QLatin1String("en") ? QStringLiteral("Operator Console")
                                                               : QStringLiteral("Yönetim Konsolu"));
    QCOMPARE(c->startButton->toolTip(),
             language == QLatin1String("en")
                 ? QStringLiteral("Starts, pauses or carries on the bout\nKey: Space")
                 : QStringLiteral("Maçı başlatır, durdurur ya da sürdürür\nTuş: Space"));
}

void TestLanguage::startButtonThroughABout_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("captions"); // at rest, running, paused, running again
    QTest::newRow("tr") << QStringLiteral("tr")
                        << QStringList{"B A Ş L A T", "D U R D U R", "D E V A M", "D U R D U R"};
    QTest::newRow("en") << QStringLiteral("en")
                        << QStringList{"S T A R T", "S T O P", "R E S U M E", "S T O P"};
}

// The start button's caption follows the clock in the language of the start.
void TestLanguage::startButtonThroughABout() {
    QFETCH(QString, language);
    QFETCH(QStringList, captions);
    const InLanguage inLanguage(language);
    Console c;
    c.activate();
    QStringList seen{c->startButton->caption()};
    c.startBout();
    seen << c->startButton->caption();
    c.click(c->startButton);
    seen << c->startButton->caption();
    c.click(c->startButton);
    seen << c->startButton->caption();
    QCOMPARE(seen, captions);
}

void TestLanguage::namesUnchanged_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    for (const char* language : {"tr", "en"}) {
        const QString code = QString::fromLatin1(language);
        QTest::addRow("%s turkish letters", language) << code << QStringLiteral("ŞÜKRÜ İĞDECİ");
        // Names that are words of the catalog are still names.
        QTest::addRow("%s a catalog word", language) << code << QStringLiteral("CEZA");
        QTest::addRow("%s another", language) << code << QStringLiteral("B A Ş L A T");
    }
}

// A typed name reaches the board and the preview exactly as typed, in either language.
void TestLanguage::namesUnchanged() {
    QFETCH(QString, language);
    QFETCH(QString, name);
    const InLanguage inLanguage(language);
    Console c;
    QVERIFY(bringConsoleForward(c));
    c->blueNameEdit->clear();
    QVERIFY(typeKeys(c->blueNameEdit, name));
    QCOMPARE(c->blueNameEdit->text(), name);
    c.click(c->blueNameSend);
    QCOMPARE(c.board().blueName->caption(), name);
    c->mat().session().refreshPreview();
    QCOMPARE(c->blueName->caption(), name);
    QCOMPARE(c->mat().bout().board().blue.name, name);
}

void TestLanguage::durationMessage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("tr bout minutes") << "tr"
                                     << "boutMinutesBox" << QString()
                                     << "Maç süresi (dakika): '' geçerli bir tam sayı değil";
    QTest::newRow("en bout minutes") << "en"
                                     << "boutMinutesBox" << QString()
                                     << "Bout time (minutes): '' is not a valid integer value";
    QTest::newRow("en bout seconds") << "en"
                                     << "boutSecondsBox" << QString()
                                     << "Bout time (seconds): '' is not a valid integer value";
    QTest::newRow("en extra minutes")
        << "en"
        << "extraMinutesBox" << QString() << "Extra time (minutes): '' is not a valid integer value";
    QTest::newRow("en extra seconds")
        << "en"
        << "extraSecondsBox" << QString() << "Extra time (seconds): '' is not a valid integer value";
    QTest::newRow("en too long")
        << "en"
        << "boutMinutesBox"
        << "99999999"
        << "Bout time: '99999999:00' is not a valid duration: it is too long to count in "
           "seconds";
}

// A duration the start cannot take is named by its box, in the console's language.
void TestLanguage::durationMessage() {
    QFETCH(QString, language);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const InLanguage inLanguage(language);
    Console c;
    c.activate();
    auto* combo = c->findChild<widgets::ComboBox*>(box);
    QVERIFY(combo);
    pasteOver(combo->lineEdit(), text);
    c.click(box.startsWith(QStringLiteral("bout")) ? c->startButton : c->extraStartButton);
    QCOMPARE(c.errors, QStringList{message});
}

PLINTHOR_TEST_WIDGETS(TestLanguage)
#include "tst_language.moc"
