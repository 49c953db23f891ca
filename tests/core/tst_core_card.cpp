// The tournament list's card: its line on the board, the two views that show it, its place in
// the saved state and in the web view's state, and saves from before cards that still restore.
#include "i18n/language.h"
#include "randomSnapshot.h"
#include "rig.h"
#include "runner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

Q_DECLARE_METATYPE(core::Card)

using core::Card;
using core::Side;

namespace {

const Card kFull{12, QStringLiteral("ERKEK BÜYÜKLER -60 KG"), QStringLiteral("ŞAHİNLER SPOR KULÜBÜ"),
                 QStringLiteral("IĞDIR GÜNEŞ SK")};

// A bout as the program saved it before there were cards: reset to AKA and AO, 3:00, then
// "r2 b1" and the clock stopped at 02:58.
const char kOldSave[] =
    R"({"board":{"blue":{"lamps":[false,false,false,false,false],"name":"AO","score":"1","senshu":false,)"
    R"("vr":false,"winner":false},"clock":"02:58","clockColour":"white","extra":"00:10","extraShown":false,)"
    R"("red":{"lamps":[false,false,false,false,false],"name":"AKA","score":"2","senshu":true,"vr":false,)"
    R"("winner":false}},"boutClock":"paused","boutSeconds":178,"correction":false,"countsBlue":{"ippon":0,)"
    R"("wazaari":0,"yuko":1},"countsRed":{"ippon":0,"wazaari":1,"yuko":0},"displayCreated":true,)"
    R"("durationSet":180,"endedBy":0,"extraClock":"rest","extraSeconds":10,"penaltyBlue":0,"penaltyRed":0,)"
    R"("resultPending":false,"secondsRun":2,"senshuBlue":false,"senshuRed":true,"tenths":0,)"
    R"("tenthsClock":"rest","totalBlue":1,"totalRed":2})";

// The web view's state of a fresh bout (AKA, AO, 3:00, extra 0:10) as it was before cards.
const char kOldWebState[] =
    R"({"blue":{"ippon":0,"name":"AO","penalty":0,"score":0,"senshu":false,"vr":false,"wazaari":0,)"
    R"("winner":false,"yuko":0},"clock":{"colour":"white","running":false,"text":"03:00"},)"
    R"("extra":{"shown":false,"text":"00:00"},"red":{"ippon":0,"name":"AKA","penalty":0,"score":0,)"
    R"("senshu":false,"vr":false,"wazaari":0,"winner":false,"yuko":0}})";

} // namespace

class TestCoreCard : public QObject {
    Q_OBJECT
private slots:
    void title_data();
    void title();
    void shownFromKept_data();
    void shownFromKept();
    void bothViewsAtOnce();
    void keptThroughResetsAndBouts();
    void savedAndRestored_data();
    void savedAndRestored();
    void oldSaveRestoresWithoutCard();
    void webState_data();
    void webState();
};

void TestCoreCard::title_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("redClub");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("empty");
    QTest::newRow("both") << 12 << "ERKEK BÜYÜKLER -60 KG"
                          << ""
                          << "ERKEK BÜYÜKLER -60 KG · MAÇ 12" << false;
    QTest::newRow("number only") << 12 << ""
                                 << ""
                                 << "MAÇ 12" << false;
    QTest::newRow("category only") << 0 << "KATA"
                                   << ""
                                   << "KATA" << false;
    QTest::newRow("nothing") << 0 << ""
                             << ""
                             << "" << true;
    // A card with only a club is a card, yet it has no line of its own.
    QTest::newRow("club only") << 0 << ""
                               << "ŞAHİN SK"
                               << "" << false;
    QTest::newRow("large number") << 2147483647 << ""
                                  << ""
                                  << "MAÇ 2147483647" << false;
}

void TestCoreCard::title() {
    QFETCH(int, number);
    QFETCH(QString, category);
    QFETCH(QString, redClub);
    QFETCH(QString, title);
    QFETCH(bool, empty);
    const Card c{number, category, redClub, {}};
    QCOMPARE(core::cardTitle(c), title);
    QCOMPARE(core::cardTitleShown(c), title);
    // In English the bout's word only: the kept title stays as it is.
    i18n::use(QStringLiteral("en"));
    const QString shownEn = core::cardTitleShown(c), keptEn = core::cardTitle(c);
    // The windows show a view's kept line (one read back from a saved bout too) the same way.
    const QString shownFromKeptEn = core::cardTitleShown(keptEn);
    i18n::use(QStringLiteral("tr"));
    QCOMPARE(shownFromKeptEn, shownEn);
    QCOMPARE(core::cardTitleShown(title), title);
    QCOMPARE(shownEn, QString(title).replace(QStringLiteral("MAÇ "), QStringLiteral("BOUT ")));
    QCOMPARE(keptEn, title);
    QCOMPARE(c.isEmpty(), empty);
    QCOMPARE(c.club(Side::Red), redClub);
    QCOMPARE(c.club(Side::Blue), QString());
}

// Only the bout's own word at the end changes: a category that reads like one stays as the list
// has it.
void TestCoreCard::shownFromKept_data() {
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("english");
    QTest::newRow("number") << "MAÇ 7"
                            << "BOUT 7";
    QTest::newRow("category and number") << "KUMİTE · MAÇ 7"
                                         << "KUMİTE · BOUT 7";
    QTest::newRow("category ending like a bout") << "KIZLAR MAÇ 7"
                                                 << "KIZLAR MAÇ 7";
    QTest::newRow("category with a bout inside, then the number") << "MAÇ 1 · FİNAL · MAÇ 2"
                                                                  << "MAÇ 1 · FİNAL · BOUT 2";
    QTest::newRow("category alone, with the separator") << "A · MAÇ X"
                                                        << "A · MAÇ X";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCoreCard::shownFromKept() {
    QFETCH(QString, kept);
    QFETCH(QString, english);
    i18n::use(QStringLiteral("en"));
    const QString shown = core::cardTitleShown(kept);
    i18n::use(QStringLiteral("tr"));
    QCOMPARE(shown, english);
    QCOMPARE(core::cardTitleShown(kept), kept);
}

// One change: the scoreboard and the preview both have the card at once, though the preview
// otherwise follows the board only at its refresh.
void TestCoreCard::bothViewsAtOnce() {
    Rig r;
    r.reset();
    r.b.sendName(Side::Red, QStringLiteral("ALİ")); // reaches the preview only later
    const int before = r.changes;
    r.b.setCard(kFull);
    QCOMPARE(r.changes, before + 1);
    QCOMPARE(r.b.card(), kFull);
    for (const core::View* v : {&r.b.board(), &r.b.preview()}) {
        QCOMPARE(v->title, QStringLiteral("ERKEK BÜYÜKLER -60 KG · MAÇ 12"));
        QCOMPARE(v->red.club, kFull.redClub);
        QCOMPARE(v->blue.club, kFull.blueClub);
    }
    QCOMPARE(r.b.board().red.name, QStringLiteral("ALİ"));
    QCOMPARE(r.b.preview().red.name, QStringLiteral("AKA"));
    // An empty card takes it all away again.
    r.b.setCard({});
    QVERIFY(r.b.card().isEmpty());
    for (const core::View* v : {&r.b.board(), &r.b.preview()}) {
        QCOMPARE(v->title, QString());
        QCOMPARE(v->red.club, QString());
        QCOMPARE(v->blue.club, QString());
    }
}

// Only setCard changes the card: resets, bouts, results and clearing keep it.
void TestCoreCard::keptThroughResetsAndBouts() {
    Rig r;
    r.reset();
    r.b.setCard(kFull);
    const core::View shownBefore = r.b.board();
    r.start(5);
    r.score(QStringLiteral("r3 b1"));
    r.b.senshu(Side::Red);
    r.ticks(6); // the clock runs out
    QVERIFY(r.b.resultPending());
    r.b.declareWinner();
    r.reset();
    QCOMPARE(r.b.card(), kFull);
    QCOMPARE(r.b.board().title, shownBefore.title);
    QCOMPARE(r.b.preview().title, shownBefore.title);
    QCOMPARE(r.b.board().blue.club, kFull.blueClub);
    QCOMPARE(r.b.preview().red.club, kFull.redClub);
}

void TestCoreCard::savedAndRestored_data() {
    QTest::addColumn<Card>("card");
    QTest::newRow("full") << kFull;
    QTest::newRow("number only") << Card{7, {}, {}, {}};
    QTest::newRow("clubs only") << Card{0, {}, QStringLiteral("A \"B\"\n"), QStringLiteral("İ")};
    // Written as the operator's list had it: a number no list should give is still kept.
    QTest::newRow("negative number") << Card{-3, QStringLiteral("KATA"), {}, {}};
    QTest::newRow("none") << Card{};
}

// The card goes into the saved state and comes back with the bout, on both views.
void TestCoreCard::savedAndRestored() {
    QFETCH(Card, card);
    Rig r;
    r.start();
    r.b.setCard(card);
    r.score(QStringLiteral("r2"));
    r.ticks(3);
    const core::Snapshot s = r.b.snapshot();
    QCOMPARE(s.card, card);
    const QByteArray bytes = s.toJsonBytes();
    QCOMPARE(randomjson::asQtWritesIt(bytes), bytes);
    // Without a card the save has no trace of one: the program before cards reads it as ever.
    QCOMPARE(bytes.contains("\"card\""), !card.isEmpty());
    QCOMPARE(bytes.contains("\"title\""), !core::cardTitle(card).isEmpty());
    QString why;
    const auto back = core::Snapshot::fromJson(QJsonDocument::fromJson(bytes).object(), &why);
    QVERIFY2(back, qPrintable(why));
    QCOMPARE(back->card, card);
    QCOMPARE(*back, s);

    Rig again;
    again.b.restore(*back);
    QCOMPARE(again.b.card(), card);
    for (const core::View* v : {&again.b.board(), &again.b.preview()}) {
        QCOMPARE(v->title, core::cardTitle(card));
        QCOMPARE(v->red.club, card.redClub);
        QCOMPARE(v->blue.club, card.blueClub);
    }
    const auto saved = [](const QByteArray& b) { return QJsonDocument::fromJson(b).object(); };
    QCOMPARE(saved(again.b.snapshot().toJsonBytes()).value(QStringLiteral("card")),
             saved(bytes).value(QStringLiteral("card")));
}

// A save from before cards restores as it always did, without a card, and is written back
// byte for byte as it was read.
void TestCoreCard::oldSaveRestoresWithoutCard() {
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(kOldSave, &error);
    QVERIFY2(!d.isNull(), qPrintable(error.errorString()));
    QString why;
    const auto s = core::Snapshot::fromJson(d.object(), &why);
    QVERIFY2(s, qPrintable(why));
    QVERIFY(s->card.isEmpty());
    QCOMPARE(s->board.title, QString());
    QCOMPARE(s->board.red.club, QString());
    QCOMPARE(s->redPoints, 2);
    QCOMPARE(s->toJsonBytes(), QByteArray(kOldSave));
    Rig r;
    r.b.restore(*s);
    QVERIFY(r.b.card().isEmpty());
    QCOMPARE(r.b.board().title, QString());
    QCOMPARE(r.b.board().clock, QStringLiteral("02:58"));
    QCOMPARE(r.b.snapshot().toJsonBytes(), QByteArray(kOldSave));
}

void TestCoreCard::webState_data() {
    QTest::addColumn<Card>("card");
    QTest::addColumn<bool>("withNext");
    QTest::newRow("neither") << Card{} << false;
    QTest::newRow("card") << kFull << false;
    QTest::newRow("next") << Card{} << true;
    QTest::newRow("both") << kFull << true;
    // No number and no category, yet a card: the bout goes with number 0 and an empty category.
    QTest::newRow("clubs only") << Card{0, {}, QStringLiteral("ŞAHİN SK"), {}} << false;
}

void TestCoreCard::webState() {
    QFETCH(Card, card);
    QFETCH(bool, withNext);
    Rig r;
    r.reset();
    r.reset(); // the first reset draws its clock before the scoreboard exists
    r.b.setCard(card);
    const core::NextUp next{13,
                            QStringLiteral("KADIN -55 KG"),
                            QStringLiteral("ÇİĞDEM Ö."),
                            QStringLiteral("ÜSKÜDAR SK"),
                            QStringLiteral("IŞIL Ğ."),
                            {}};
    const core::Snapshot s = r.b.snapshot();
    const QByteArray bytes = core::webStateJson(s, withNext ? &next : nullptr);
    const QString d = randomjson::webStateDifference(s, withNext ? &next : nullptr);
    QVERIFY2(d.isEmpty(), qPrintable(d));
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    if (card.isEmpty() && !withNext) QCOMPARE(bytes, QByteArray(kOldWebState));

    QCOMPARE(o.contains(QStringLiteral("bout")), !card.isEmpty());
    for (Side side : {Side::Red, Side::Blue}) {
        const QJsonObject w = o.value(core::sideName(side)).toObject();
        QCOMPARE(w.contains(QStringLiteral("club")), !card.isEmpty());
        QCOMPARE(w.value(QStringLiteral("club")).toString(), card.club(side));
    }
    if (!card.isEmpty()) {
        const QJsonObject bout = o.value(QStringLiteral("bout")).toObject();
        QCOMPARE(bout.value(QStringLiteral("number")).toInt(-1), card.number);
        QCOMPARE(bout.value(QStringLiteral("category")).toString(QStringLiteral("?")), card.category);
    }
    QCOMPARE(o.contains(QStringLiteral("next")), withNext);
    if (withNext) {
        const QJsonObject n = o.value(QStringLiteral("next")).toObject();
        QCOMPARE(n.value(QStringLiteral("number")).toInt(), 13);
        QCOMPARE(n.value(QStringLiteral("category")).toString(), next.category);
        const QJsonObject red = n.value(QStringLiteral("red")).toObject();
        const QJsonObject blue = n.value(QStringLiteral("blue")).toObject();
        QCOMPARE(red.value(QStringLiteral("name")).toString(), next.redName);
        QCOMPARE(red.value(QStringLiteral("club")).toString(), next.redClub);
        QCOMPARE(blue.value(QStringLiteral("name")).toString(), next.blueName);
        QVERIFY(blue.value(QStringLiteral("club")).isString());
        QCOMPARE(blue.value(QStringLiteral("club")).toString(QStringLiteral("?")), QString());
    }
}

PLINTHOR_TEST_GUILESS(TestCoreCard)
#include "tst_core_card.moc"
