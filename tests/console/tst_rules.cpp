// What the rules decided, as both displays show it: the penalty lamps, the senshu and VR marks and
// the winner's flag, on the scoreboard and in the console's preview, with the winner's cue. The
// rules themselves are the bout's (tests/core/tst_core_rules); which button or key gives which
// command is tst_commands'.
#include "runner.h"
#include "support.h"

#include <QJsonArray>
#include <QJsonDocument>

class TestRules : public QObject {
    Q_OBJECT
private slots:
    void shownOnBothDisplays_data();
    void shownOnBothDisplays();
    void closedGateShowsNothing();
};

namespace {

// "red" or "blue" as a command's side.
QJsonObject side(const char* s) {
    return {{QStringLiteral("side"), QLatin1String(s)}};
}

// Commands as the console gives them: "name {json args}" separated by " | ".
void give(Console& c, const QString& script) {
    for (const QString& step : script.split(QStringLiteral(" | "), Qt::SkipEmptyParts)) {
        const qsizetype brace = step.indexOf(QLatin1Char('{'));
        const QString name = (brace < 0 ? step : step.left(brace)).trimmed();
        const QJsonObject args =
            brace < 0 ? QJsonObject() : QJsonDocument::fromJson(step.mid(brace).toUtf8()).object();
        const mat::Outcome o = c.mat->run({name, args});
        QVERIFY2(o.done, qPrintable(name + QStringLiteral(": ") + o.why));
    }
}

// Senshu red, blue, VR red, blue as "0100".
QString marks(const TScoreDisplay& d) {
    return QString::number(shown(d.redSenshuMark)) + QString::number(shown(d.blueSenshuMark)) +
           QString::number(shown(d.redVrMark)) + QString::number(shown(d.blueVrMark));
}

} // namespace

void TestRules::shownOnBothDisplays_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("redLamps");
    QTest::addColumn<QString>("blueLamps");
    QTest::addColumn<QString>("marks");  // senshu red, blue, VR red, blue
    QTest::addColumn<QString>("winner"); // "r", "b" or ""
    QTest::addColumn<bool>("winnerCue");
    const QString red = QStringLiteral(R"({"side":"red")"), blue = QStringLiteral(R"({"side":"blue")");
    const auto penalty = [](const QString& s, int level) {
        return QStringLiteral("penalty %1,\"level\":%2}").arg(s).arg(level);
    };
    const auto point = [](const QString& s, const char* award) {
        return QStringLiteral("point %1,\"award\":\"%2\",\"ctrl\":false}").arg(s, QLatin1String(award));
    };
    const QString end = QStringLiteral(R"(endBout {"ctrl":true})");
    QTest::newRow("C1 red") << penalty(red, 1) << "10000"
                            << "00000"
                            << "0000"
                            << "" << false;
    QTest::newRow("H blue") << penalty(blue, 5) << "00000"
                            << "11111"
                            << "0000"
                            << "" << false;
    QTest::newRow("HC stepped down to C3") << penalty(red, 4) + " | penaltyStep " + red + ",\"ctrl\":true}"
                                           << "11100"
                                           << "00000"
                                           << "0000"
                                           << "" << false;
    QTest::newRow("no step above H") << penalty(blue, 5) + " | penaltyStep " + blue + ",\"ctrl\":false}"
                                     << "00000"
                                     << "11111"
                                     << "0000"
                                     << "" << false;
    QTest::newRow("senshu moves to blue") << "senshu " + red + "} | senshu " + blue + "}"
                                          << "00000"
                                          << "00000"
                                          << "0100"
                                          << "" << false;
    QTest::newRow("VR on both, senshu blue") << "vr " + blue + "} | vr " + red + "} | senshu " + blue + "}"
                                             << "00000"
                                             << "00000"
                                             << "0111"
                                             << "" << false;
    // The end takes the VR marks down and leaves senshu; the score's winner is shown.
    QTest::newRow("declared from the score")
        << point(red, "ippon") + " | vr " + red + "} | senshu " + red + "} | " + end + " | declareWinner"
        << "00000"
        << "00000"
        << "1000"
        << "r" << true;
    // Penalties play no part: blue's H stays lit beside red's flag.
    QTest::newRow("H blue, red wins on the score")
        << point(red, "yuko") + " | " + penalty(blue, 5) + " | " + end + " | declareWinner"
        << "00000"
        << "11111"
        << "0000"
        << "r" << true;
    QTest::newRow("by hand over the score's winner")
        << point(red, "ippon") + " | " + end + " | declareWinner | declare " + blue + "}"
        << "00000"
        << "00000"
        << "0000"
        << "b" << true;
    QTest::newRow("even: nobody declared") << end + " | declareWinner"
                                           << "00000"
                                           << "00000"
                                           << "0000"
                                           << "" << false;
    QTest::newRow("declared during the bout: nothing")
        << point(red, "ippon") + " | declare " + red + "} | declareWinner"
        << "00000"
        << "00000"
        << "0000"
        << "" << false;
}

void TestRules::shownOnBothDisplays() {
    QFETCH(QString, script);
    QFETCH(QString, redLamps);
    QFETCH(QString, blueLamps);
    QFETCH(QString, marks);
    QFETCH(QString, winner);
    QFETCH(bool, winnerCue);
    Console c;
    c.activate();
    c.startBout();
    c.sounds.clear();
    give(c, script);
    for (const TScoreDisplay* d : bothDisplays(c)) {
        QCOMPARE(lampPattern(*d, true), redLamps);
        QCOMPARE(lampPattern(*d, false), blueLamps);
        QCOMPARE(::marks(*d), marks);
        QCOMPARE(shown(d->redWinnerFlag), winner == QLatin1String("r"));
        QCOMPARE(shown(d->blueWinnerFlag), winner == QLatin1String("b"));
    }
    // Everything else on the displays is what the bout holds too.
    QCOMPARE(shownView(c.board()), c.bout().board());
    QCOMPARE(shownView(*c), c.bout().preview());
    QCOMPARE(c.sounds.contains(QStringLiteral("kazanan.wav")), winnerCue);
}

// Outside a bout, with corrections off, no rule's command changes what is shown.
void TestRules::closedGateShowsNothing() {
    Console c;
    c.activate();
    const core::View before = shownView(c.board());
    for (const char* s : {"red", "blue"}) {
        for (bool ctrl : {false, true}) {
            QJsonObject a = side(s);
            a.insert(QStringLiteral("ctrl"), ctrl);
            c.mat->run({QStringLiteral("penaltyStep"), a});
        }
        for (int level = 1; level <= 5; ++level) {
            QJsonObject a = side(s);
            a.insert(QStringLiteral("level"), level);
            c.mat->run({QStringLiteral("penalty"), a});
        }
        c.mat->run({QStringLiteral("senshu"), side(s)});
        c.mat->run({QStringLiteral("vr"), side(s)});
    }
    for (const TScoreDisplay* d : bothDisplays(c)) {
        QCOMPARE(lampPattern(*d, true), QStringLiteral("00000"));
        QCOMPARE(lampPattern(*d, false), QStringLiteral("00000"));
        QCOMPARE(marks(*d), QStringLiteral("0000"));
    }
    QCOMPARE(shownView(c.board()), before);
}

PLINTHOR_TEST_WIDGETS(TestRules)
#include "tst_rules.moc"
