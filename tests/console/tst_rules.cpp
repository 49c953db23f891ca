// Penalties, senshu and VR marks, and the declaration of the winner.
#include "runner.h"
#include "support.h"

class TestRules : public QObject {
    Q_OBJECT
private slots:
    void lampsByLevel_data();
    void lampsByLevel();
    void stepButtonsAtTheBounds();
    void directButtonsJumpBothWays();
    void senshuAndVr_data();
    void senshuAndVr();
    void winner_data();
    void winner();
    void winnerButtonsDuringABoutDoNothing();
    void byHandAfterAutomaticSwapsTheMarks();
    void closedGateStopsEveryRuleButton();
};

namespace {
QList<QAbstractButton*> directButtons(Console& c, bool red) {
    if (red) return {c->redC1, c->redC2, c->redC3, c->redHC, c->redH};
    return {c->blueC1, c->blueC2, c->blueC3, c->blueHC, c->blueH};
}

void comparePattern(Console& c, bool red, const QString& expected) {
    QCOMPARE(lampPattern(c.board(), red), expected);
    QCOMPARE(lampPattern(*c, red), expected);
}
} // namespace

void TestRules::lampsByLevel_data() {
    QTest::addColumn<bool>("red");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("pattern");
    const QStringList patterns{"00000", "10000", "11000", "11100", "11110", "11111"};
    for (bool red : {true, false})
        for (int level = 0; level <= 5; ++level)
            QTest::addRow("%s level %d", red ? "red" : "blue", level) << red << level << patterns[level];
}

void TestRules::lampsByLevel() {
    QFETCH(bool, red);
    QFETCH(int, level);
    QFETCH(QString, pattern);
    Console c;
    c.activate();
    c.startBout();
    for (int i = 0; i < level; ++i)
        c.click(red ? c->redPenaltyStep : c->bluePenaltyStep);
    QCOMPARE(red ? c->mat().bout().Ceza_Kirmizi : c->mat().bout().Ceza_Mavi, level);
    comparePattern(c, red, pattern);
    comparePattern(c, !red, QStringLiteral("00000"));                      // the other side is untouched
    QCOMPARE(c->mat().bout().Puan_Kirmizi + c->mat().bout().Puan_Mavi, 0); // penalties never score
    QVERIFY(c.sounds.endsWith(QStringLiteral("baslat.wav")));
}

void TestRules::stepButtonsAtTheBounds() {
    Console c;
    c.activate();
    c.startBout();
    QList<int> levels;
    for (int i = 0; i < 6; ++i) {
        c.click(c->redPenaltyStep);
        levels << c->mat().bout().Ceza_Kirmizi;
    }
    QCOMPARE(levels, (QList<int>{1, 2, 3, 4, 5, 5}));
    comparePattern(c, true, QStringLiteral("11111"));
    c.click(c->redPenaltyStep, true);
    QCOMPARE(c->mat().bout().Ceza_Kirmizi, 4);
    comparePattern(c, true, QStringLiteral("11110"));

    c.click(c->bluePenaltyStep, true); // Ctrl at 0 stays 0
    QCOMPARE(c->mat().bout().Ceza_Mavi, 0);
    comparePattern(c, false, QStringLiteral("00000"));
}

void TestRules::directButtonsJumpBothWays() {
    Console c;
    c.activate();
    c.startBout();
    for (bool red : {true, false}) {
        const auto b = directButtons(c, red);
        c.click(b[0]);
        c.click(b[3]);
        QCOMPARE(red ? c->mat().bout().Ceza_Kirmizi : c->mat().bout().Ceza_Mavi, 4);
        comparePattern(c, red, QStringLiteral("11110"));
        c.click(b[0], true); // the direct buttons ignore Ctrl
        QCOMPARE(red ? c->mat().bout().Ceza_Kirmizi : c->mat().bout().Ceza_Mavi, 1);
        comparePattern(c, red, QStringLiteral("10000"));
        c.click(b[4]);
        comparePattern(c, red, QStringLiteral("11111"));
        c.click(b[2]);
        comparePattern(c, red, QStringLiteral("11100"));
    }
}

void TestRules::senshuAndVr_data() {
    QTest::addColumn<QString>("clicks"); // rS bS rV bV
    QTest::addColumn<QString>("marks");  // senshu red, senshu blue, VR red, VR blue
    QTest::newRow("red then blue senshu") << "rS bS"
                                          << "0100";
    QTest::newRow("blue then red senshu") << "bS rS"
                                          << "1000";
    QTest::newRow("red senshu twice") << "rS rS"
                                      << "0000";
    QTest::newRow("blue senshu twice then red") << "bS bS rS"
                                                << "1000";
    QTest::newRow("red VR") << "rV"
                            << "0010";
    QTest::newRow("red VR twice") << "rV rV"
                                  << "0000";
    QTest::newRow("both VR and senshu") << "bV rV bS"
                                        << "0111";
}

void TestRules::senshuAndVr() {
    QFETCH(QString, clicks);
    QFETCH(QString, marks);
    Console c;
    c.activate();
    c.startBout();
    for (const QString& t : clicks.split(QLatin1Char(' '))) {
        const bool red = t[0] == QLatin1Char('r');
        if (t[1] == QLatin1Char('S'))
            c.click(red ? c->redSenshu : c->blueSenshu);
        else
            c.click(red ? c->redVr : c->blueVr);
    }
    QVERIFY(!(c->mat().bout().Senshu_Kirmizi && c->mat().bout().Senshu_Mavi));
    QCOMPARE(c->mat().bout().Senshu_Kirmizi, marks[0] == QLatin1Char('1'));
    QCOMPARE(c->mat().bout().Senshu_Mavi, marks[1] == QLatin1Char('1'));
    for (const TScoreDisplay* d : bothDisplays(c)) {
        const QString seen = QString::number(shown(d->redSenshuMark)) +
                             QString::number(shown(d->blueSenshuMark)) +
                             QString::number(shown(d->redVrMark)) + QString::number(shown(d->blueVrMark));
        QCOMPARE(seen, marks);
    }
}

void TestRules::winner_data() {
    // Awards as "Yuko Wazaari Ippon" counts; senshu "r", "b" or "".
    QTest::addColumn<QString>("red");
    QTest::addColumn<QString>("blue");
    QTest::addColumn<QString>("senshu");
    QTest::addColumn<QString>("winner"); // "r", "b", or "" for nothing decided
    QTest::newRow("5 to 3") << "1 2 0"
                            << "0 0 1"
                            << ""
                            << "r";
    QTest::newRow("3 to 5") << "0 0 1"
                            << "1 2 0"
                            << ""
                            << "b";
    QTest::newRow("4:4 senshu blue") << "0 2 0"
                                     << "1 0 1"
                                     << "b"
                                     << "b";
    QTest::newRow("4:4 senshu red") << "1 0 1"
                                    << "0 2 0"
                                    << "r"
                                    << "r";
    // Senshu comes before the award counts, which here favour blue.
    QTest::newRow("4:4 senshu red against more wazaari blue") << "2 1 0"
                                                              << "0 2 0"
                                                              << "r"
                                                              << "r";
    QTest::newRow("lower total with senshu loses") << "1 0 0"
                                                   << "0 1 0"
                                                   << "r"
                                                   << "b";
    QTest::newRow("3:3 three yuko vs one ippon") << "3 0 0"
                                                 << "0 0 1"
                                                 << ""
                                                 << "b";
    QTest::newRow("3:3 one ippon vs wazaari and yuko") << "0 0 1"
                                                       << "1 1 0"
                                                       << ""
                                                       << "r";
    QTest::newRow("4:4 more wazaari") << "0 2 0"
                                      << "2 1 0"
                                      << ""
                                      << "r";
    QTest::newRow("4:4 more wazaari blue") << "2 1 0"
                                           << "0 2 0"
                                           << ""
                                           << "b";
    QTest::newRow("0:0 nothing decides") << "0 0 0"
                                         << "0 0 0"
                                         << ""
                                         << "";
    QTest::newRow("equal counts nothing decides") << "1 1 1"
                                                  << "1 1 1"
                                                  << ""
                                                  << "";
}

namespace {
void award(Console& c, bool red, const QString& counts) {
    const QStringList n = counts.split(QLatin1Char(' '));
    const QList<QAbstractButton*> b =
        red ? QList<QAbstractButton*>{c->redYuko, c->redWazaari, c->redIppon}
            : QList<QAbstractButton*>{c->blueYuko, c->blueWazaari, c->blueIppon};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < n[k].toInt(); ++i)
            c.click(b[k]);
}
} // namespace

void TestRules::winner() {
    QFETCH(QString, red);
    QFETCH(QString, blue);
    QFETCH(QString, senshu);
    QFETCH(QString, winner);
    Console c;
    c.activate();
    c.startBout();
    award(c, true, red);
    award(c, false, blue);
    if (senshu == QLatin1String("r")) c.click(c->redSenshu);
    if (senshu == QLatin1String("b")) c.click(c->blueSenshu);
    c.click(c->endBoutButton, true); // end the bout
    QVERIFY(!c->mat().bout().Mac_DevamEdiyor);
    c.sounds.clear();

    // Penalties play no part.
    c->editAfterBoutBox->setChecked(true);
    c.click(winner == QLatin1String("b") ? c->blueH : c->redH);
    c->editAfterBoutBox->setChecked(false);

    c.click(c->declareWinnerButton);
    for (const TScoreDisplay* d : bothDisplays(c)) {
        QCOMPARE(shown(d->redWinnerFlag), winner == QLatin1String("r"));
        QCOMPARE(shown(d->blueWinnerFlag), winner == QLatin1String("b"));
    }
    QCOMPARE(c.sounds, winner.isEmpty() ? QStringList{} : QStringList{QStringLiteral("kazanan.wav")});
}

void TestRules::winnerButtonsDuringABoutDoNothing() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->redIppon);
    for (bool paused : {false, true}) {
        if (paused) c.click(c->startButton);
        c.sounds.clear();
        for (QAbstractButton* b : {c->declareWinnerButton, c->declareRedButton, c->declareBlueButton})
            c.click(b);
        QVERIFY(c.board().redWinnerFlag->isHidden());
        QVERIFY(c.board().blueWinnerFlag->isHidden());
        QVERIFY(c.sounds.isEmpty());
    }
}

void TestRules::byHandAfterAutomaticSwapsTheMarks() {
    Console c;
    c.activate();
    c.startBout();
    c.click(c->blueYuko);
    c.click(c->endBoutButton, true);
    c.sounds.clear();
    c.click(c->declareWinnerButton);
    QVERIFY(shown(c.board().blueWinnerFlag));
    c.click(c->declareRedButton);
    QVERIFY(shown(c.board().redWinnerFlag));
    QVERIFY(!shown(c.board().blueWinnerFlag));
    QVERIFY(shown(c->redWinnerFlag));
    c.click(c->declareBlueButton);
    QVERIFY(!shown(c->redWinnerFlag));
    QVERIFY(shown(c->blueWinnerFlag));
    QCOMPARE(c.sounds, QStringList(3, QStringLiteral("kazanan.wav")));
}

void TestRules::closedGateStopsEveryRuleButton() {
    Console c;
    c.activate();
    c->editAfterBoutBox->setChecked(false);
    QList<QAbstractButton*> buttons{c->redPenaltyStep, c->bluePenaltyStep, c->redSenshu,
                                    c->blueSenshu,     c->redVr,           c->blueVr};
    buttons += directButtons(c, true);
    buttons += directButtons(c, false);
    for (QAbstractButton* b : buttons) {
        c.click(b);
        c.click(b, true);
    }
    QCOMPARE(c->mat().bout().Ceza_Kirmizi + c->mat().bout().Ceza_Mavi, 0);
    QVERIFY(!c->mat().bout().Senshu_Kirmizi && !c->mat().bout().Senshu_Mavi);
    comparePattern(c, true, QStringLiteral("00000"));
    comparePattern(c, false, QStringLiteral("00000"));
    for (QWidget* w :
         {static_cast<QWidget*>(c.board().redVrMark), static_cast<QWidget*>(c.board().blueVrMark),
          static_cast<QWidget*>(c.board().redSenshuMark), static_cast<QWidget*>(c.board().blueSenshuMark)})
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
}

PLINTHOR_TEST_WIDGETS(TestRules)
#include "tst_rules.moc"
