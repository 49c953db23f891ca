// Points: the edit gate, the undo modifier, totals, button captions and senshu clearing.
#include "runner.h"
#include "support.h"

class TestScoring : public QObject {
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
    void editGate_data();
    void editGate();
    void ctrlTravelsWithTheClick();
};

namespace {

// "rY" red Yuko, "bW" blue Waza-ari, "rI" red Ippon; a leading "^" holds Ctrl; "rS"/"bS" senshu.
void play(Console& c, const QString& script) {
    for (const QString& tok : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool ctrl = tok.startsWith(QLatin1Char('^'));
        const QString t = ctrl ? tok.mid(1) : tok;
        const bool red = t.at(0) == QLatin1Char('r');
        QAbstractButton* b = nullptr;
        switch (t.at(1).toLatin1()) {
        case 'Y':
            b = red ? c->redYuko : c->blueYuko;
            break;
        case 'W':
            b = red ? c->redWazaari : c->blueWazaari;
            break;
        case 'I':
            b = red ? c->redIppon : c->blueIppon;
            break;
        case 'S':
            b = red ? c->redSenshu : c->blueSenshu;
            break;
        }
        QVERIFY2(b, qPrintable(tok));
        c.click(b, ctrl);
    }
}

} // namespace

void TestScoring::sequences_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("blue");
    QTest::addColumn<QString>("redCounts"); // Yuko, Waza-ari, Ippon as on the buttons
    QTest::addColumn<QString>("blueCounts");
    QTest::addColumn<QString>("senshu"); // "", "r" or "b"

    QTest::newRow("red yuko wazaari ippon") << "rY rW rI" << 6 << 0 << "1 1 1"
                                            << "0 0 0"
                                            << "";
    QTest::newRow("ctrl ippon refused keeps total") << "rW ^rI" << 2 << 0 << "0 1 0"
                                                    << "0 0 0"
                                                    << "";
    QTest::newRow("ctrl removes wazaari to zero") << "rW ^rW" << 0 << 0 << "0 0 0"
                                                  << "0 0 0"
                                                  << "";
    QTest::newRow("removals refused at zero") << "rY rY ^rY ^rY ^rY" << 0 << 0 << "0 0 0"
                                              << "0 0 0"
                                              << "";
    QTest::newRow("blue points") << "bI bI bY ^bI" << 0 << 4 << "0 0 0"
                                 << "1 0 1"
                                 << "";
    QTest::newRow("counts past nine") << "rW rW rW rW rW rW rW rW rW rW rW rW" << 24 << 0 << "0 12 0"
                                      << "0 0 0"
                                      << "";
    QTest::newRow("senshu at 0:0 kept by a point") << "rS bY" << 0 << 1 << "0 0 0"
                                                   << "1 0 0"
                                                   << "r";
    QTest::newRow("senshu at 0:0 cleared by refused removal") << "rS ^rY" << 0 << 0 << "0 0 0"
                                                              << "0 0 0"
                                                              << "";
    QTest::newRow("senshu cleared when the only yuko goes") << "rY rS ^rY" << 0 << 0 << "0 0 0"
                                                            << "0 0 0"
                                                            << "";
    QTest::newRow("senshu kept while a total stands") << "bW rS ^bY" << 0 << 2 << "0 0 0"
                                                      << "0 1 0"
                                                      << "r";
}

void TestScoring::sequences() {
    QFETCH(QString, script);
    QFETCH(int, red);
    QFETCH(int, blue);
    QFETCH(QString, redCounts);
    QFETCH(QString, blueCounts);
    QFETCH(QString, senshu);
    Console c;
    c.activate();
    c.startBout();
    play(c, script);
    QCOMPARE(c->mat().bout().redPoints, red);
    QCOMPARE(c->mat().bout().bluePoints, blue);
    const auto captions = [](const QString& counts) {
        const QStringList n = counts.split(QLatin1Char(' '));
        return QStringLiteral("Yuko 1 (%1)|Waza ari 2 (%2)|Ippon 3 (%3)").arg(n[0], n[1], n[2]);
    };
    QCOMPARE(c->redYuko->caption() + '|' + c->redWazaari->caption() + '|' + c->redIppon->caption(),
             captions(redCounts));
    QCOMPARE(c->blueYuko->caption() + '|' + c->blueWazaari->caption() + '|' + c->blueIppon->caption(),
             captions(blueCounts));

    // Totals always follow the counts.
    const auto sum = [](const SideAwards& t) { return t.Yuko + 2 * t.Wazaari + 3 * t.Ippon; };
    QCOMPARE(c->mat().bout().redPoints, sum(c->mat().bout().awards.red));
    QCOMPARE(c->mat().bout().bluePoints, sum(c->mat().bout().awards.blue));
    // What the audience and the operator see.
    for (const TScoreDisplay* d : bothDisplays(c)) {
        QCOMPARE(d->redScore->caption(), QString::number(red));
        QCOMPARE(d->blueScore->caption(), QString::number(blue));
        QCOMPARE(shown(d->redSenshuMark), senshu == QLatin1String("r"));
        QCOMPARE(shown(d->blueSenshuMark), senshu == QLatin1String("b"));
    }
    QCOMPARE(c->mat().bout().redSenshu, senshu == QLatin1String("r"));
    QCOMPARE(c->mat().bout().blueSenshu, senshu == QLatin1String("b"));
}

void TestScoring::editGate_data() {
    QTest::addColumn<bool>("inBout");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("acts");
    QTest::newRow("after the bout, box unticked") << false << false << false;
    QTest::newRow("after the bout, box ticked") << false << true << true;
    QTest::newRow("during the bout") << true << false << true;
}

void TestScoring::editGate() {
    QFETCH(bool, inBout);
    QFETCH(bool, ticked);
    QFETCH(bool, acts);
    Console c;
    c.activate();
    if (inBout) c.startBout();
    c->editAfterBoutBox->setChecked(ticked);
    const QList<QAbstractButton*> buttons{c->redYuko,  c->redWazaari,  c->redIppon,
                                          c->blueYuko, c->blueWazaari, c->blueIppon};
    for (QAbstractButton* b : buttons)
        c.click(b);
    QCOMPARE(c->mat().bout().redPoints, acts ? 6 : 0);
    QCOMPARE(c->mat().bout().bluePoints, acts ? 6 : 0);
    QCOMPARE(c->blueIppon->caption(), acts ? QStringLiteral("Ippon 3 (1)") : QStringLiteral("Ippon 3 (0)"));
    QCOMPARE(c.board().blueScore->caption(), acts ? QStringLiteral("6") : QStringLiteral("0"));
    // With Ctrl the same clicks take the points back.
    for (QAbstractButton* b : buttons)
        c.click(b, true);
    QCOMPARE(c->mat().bout().redPoints + c->mat().bout().bluePoints, 0);
}

void TestScoring::ctrlTravelsWithTheClick() {
    Console c;
    c.activate();
    c->editAfterBoutBox->setChecked(true);
    c.click(c->redYuko, true); // nothing to take back
    QCOMPARE(c->mat().bout().awards.red.Yuko, 0);
    QCOMPARE(c->mat().bout().redPoints, 0);
    QCOMPARE(core::Bout::pointsAfter(5, 2, true), 3);
    QCOMPARE(core::Bout::pointsAfter(1, 3, true), 0);
    c.click(c->redYuko);
    QCOMPARE(core::Bout::pointsAfter(5, 2, false), 7);
    QCOMPARE(c->mat().bout().awards.red.Yuko, 1);
    QCOMPARE(c->redYuko->caption(), QStringLiteral("Yuko 1 (1)"));
    // The Ctrl of one click is not the next one's.
    c.click(c->redYuko, true);
    c.click(c->redYuko);
    QCOMPARE(c->mat().bout().awards.red.Yuko, 1);
    QCOMPARE(c->mat().bout().redPoints, 1);
}

PLINTHOR_TEST_WIDGETS(TestScoring)
#include "tst_scoring.moc"
