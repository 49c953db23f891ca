// The mat's command table: what each command takes, and that a command refused changes nothing.
#include "../fakeTime.h"
#include "core/snapshot.h"
#include "mat/session.h"
#include "runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A valid value for an argument of `kind`, and one of the right JSON type that is still wrong.
QJsonValue valid(mat::ArgKind kind) {
    switch (kind) {
    case mat::ArgKind::Side:
        return QStringLiteral("blue");
    case mat::ArgKind::Award:
        return QStringLiteral("wazaari");
    case mat::ArgKind::Level:
        return 3;
    case mat::ArgKind::Flag:
        return false;
    case mat::ArgKind::Index:
        return 0;
    }
    return {};
}
QJsonValue wrong(mat::ArgKind kind) {
    switch (kind) {
    case mat::ArgKind::Side:
        return QStringLiteral("Red");
    case mat::ArgKind::Award:
        return QStringLiteral("koka");
    case mat::ArgKind::Level:
        return 6;
    case mat::ArgKind::Flag:
        return QStringLiteral("true");
    case mat::ArgKind::Index:
        return -1;
    }
    return {};
}

// The session's state as the web view's bytes, with the next bout up.
QByteArray stateOf(const mat::Session& m) {
    const std::optional<core::NextUp> next = m.nextUp();
    return core::webStateJson(m.bout().snapshot(), next ? &*next : nullptr);
}

// A session with the changes it told counted.
struct Counted {
    mat::Session m;
    int changes = 0;
    explicit Counted(mat::TimeSource* time)
        : m(time) {
        QObject::connect(&m, &mat::Session::changed, [this] { ++changes; });
    }
};

// What an outside observer of the session sees: its state's bytes and the changes it told.
struct Seen {
    QByteArray state;
    int changes = 0;
    mat::Inputs inputs;
    bool operator==(const Seen&) const = default;
};
Seen seen(const Counted& c) {
    return {stateOf(c.m), c.changes, c.m.inputs()};
}

} // namespace

class TestMatCommands : public QObject {
    Q_OBJECT
private slots:
    void everyCommandCheckedWhole();
    void refusedChangesNothing_data();
    void refusedChangesNothing();
    void doneAsTheActionDoes();
};

// Each command of the table passes with its arguments, and is refused with each one missing,
// each one wrong, and one too many; names are unique.
void TestMatCommands::everyCommandCheckedWhole() {
    QStringList names;
    for (const mat::CommandSpec& spec : mat::commandTable()) {
        const QString name = QLatin1String(spec.name);
        QVERIFY2(!names.contains(name), spec.name);
        names << name;
        QCOMPARE(mat::findCommand(name), &spec);
        QJsonObject args;
        for (const mat::ArgSpec& a : spec.args)
            args.insert(QLatin1String(a.name), valid(a.kind));
        QVERIFY2(mat::checkCommand({name, args}, mat::Giver::Console, nullptr).done, spec.name);
        for (const mat::ArgSpec& a : spec.args) {
            QJsonObject missing = args;
            missing.remove(QLatin1String(a.name));
            const mat::Outcome m = mat::checkCommand({name, missing}, mat::Giver::Console, nullptr);
            QVERIFY2(!m.done && m.why.contains(QLatin1String(a.name)), qPrintable(m.why));
            QJsonObject bad = args;
            bad.insert(QLatin1String(a.name), wrong(a.kind));
            const mat::Outcome b = mat::checkCommand({name, bad}, mat::Giver::Console, nullptr);
            QVERIFY2(!b.done && b.why.contains(QLatin1String(a.name)), qPrintable(b.why));
        }
        QJsonObject extra = args;
        extra.insert(QStringLiteral("extra"), true);
        QVERIFY2(!mat::checkCommand({name, extra}, mat::Giver::Console, nullptr).done, spec.name);
        // Nobody else may give the console's commands yet.
        QVERIFY2(!mat::checkCommand({name, args}, mat::Giver(1u << 7), nullptr).done, spec.name);
    }
    QVERIFY(!mat::findCommand(QStringLiteral("Point")));
}

void TestMatCommands::refusedChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonObject>("args");
    QTest::addColumn<bool>("running"); // given while a bout runs
    QTest::addColumn<QString>("why");  // a piece of the refusal

    QTest::newRow("unknown command") << "resetEverything" << QJsonObject() << false << "resetEverything";
    QTest::newRow("award as a number")
        << "point" << object(R"({"side":"red","award":3,"ctrl":false})") << false << "award";
    QTest::newRow("level as text") << "penalty" << object(R"({"side":"red","level":"2"})") << false
                                   << "level";
    QTest::newRow("level in halves") << "penalty" << object(R"({"side":"red","level":2.5})") << false
                                     << "level";
    QTest::newRow("no level") << "penalty" << object(R"({"side":"blue"})") << true << "level";
    QTest::newRow("index beyond any number")
        << "loadListBout" << object(R"({"index":1e300})") << false << "index";
    // The arguments are checked before the bout: a bad index during a bout names the index.
    QTest::newRow("bad index during a bout")
        << "loadListBout" << object(R"({"index":-1})") << true << "index";
    QTest::newRow("list's bout during a bout")
        << "loadListBout" << object(R"({"index":0})") << true << QString::fromUtf8("Maç sürerken");
    QTest::newRow("next bout during a bout")
        << "loadNextBout" << QJsonObject() << true << QString::fromUtf8("Maç sürerken");
    QTest::newRow("next bout without a list") << "loadNextBout" << QJsonObject() << false << "F5";
    QTest::newRow("list's bout beyond the list")
        << "loadListBout" << object(R"({"index":4})") << false << "Listede";
}

void TestMatCommands::refusedChangesNothing() {
    QFETCH(QString, name);
    QFETCH(QJsonObject, args);
    QFETCH(bool, running);
    QFETCH(QString, why);
    FakeTime time;
    Counted c(&time);
    mat::Session& m = c.m;
    m.activate();
    QVERIFY(m.run({QStringLiteral("point"), object(R"({"side":"red","award":"yuko","ctrl":false})")}).done);
    if (running) {
        QVERIFY(m.run({QStringLiteral("startPause"), object(R"({"monitor":false})")}).done);
        time.pass(1500);
    }
    QSignalSpy ran(&m, &mat::Session::ran);
    const Seen before = seen(c);
    const mat::Outcome o = m.run({name, args});
    QVERIFY(!o.done);
    QVERIFY2(o.why.contains(why), qPrintable(o.why));
    QVERIFY(seen(c) == before);
    QCOMPARE(ran.count(), 0);
    QCOMPARE(m.bout().boutRunning, running);
}

// Through the table, a command does what its action does, and says so once.
void TestMatCommands::doneAsTheActionDoes() {
    FakeTime time;
    Counted c(&time);
    mat::Session& m = c.m;
    mat::Session direct(&time);
    m.activate();
    direct.activate();
    QVERIFY(m.run({QStringLiteral("startPause"), object(R"({"monitor":false})")}).done);
    direct.startPause(false);
    QVERIFY(m.bout().boutRunning);
    QSignalSpy ran(&m, &mat::Session::ran);
    const auto same = [&] { return stateOf(m) == stateOf(direct); };
    QVERIFY(m.run({QStringLiteral("point"), object(R"({"side":"blue","award":"ippon","ctrl":false})")}).done);
    direct.point(core::Side::Blue, core::Award::Ippon, false);
    QCOMPARE(m.bout().bluePoints, 3);
    QVERIFY(same());
    QVERIFY(m.run({QStringLiteral("point"), object(R"({"side":"blue","award":"ippon","ctrl":true})")}).done);
    direct.point(core::Side::Blue, core::Award::Ippon, true);
    QCOMPARE(m.bout().bluePoints, 0);
    QVERIFY(same());
    QVERIFY(m.run({QStringLiteral("penalty"), object(R"({"side":"red","level":2})")}).done);
    direct.penalty(core::Side::Red, 2);
    QVERIFY(same());
    QVERIFY(m.run({QStringLiteral("senshu"), object(R"({"side":"red"})")}).done);
    direct.senshu(core::Side::Red);
    QVERIFY(same());
    QVERIFY(stateOf(m) != stateOf(mat::Session(&time)));
    QCOMPARE(ran.count(), 4);
    QCOMPARE(ran.last().at(0).value<mat::Command>().name, QStringLiteral("senshu"));

    // A bad duration box refuses the start before anything moves.
    QVERIFY(m.run({QStringLiteral("endBout"), object(R"({"ctrl":true})")}).done);
    QVERIFY(m.run({QStringLiteral("clearBoard"), {}}).done);
    QVERIFY(!m.bout().boutRunning);
    m.setInput(mat::Input::BoutSeconds, QStringLiteral("7x"));
    const Seen before = seen(c);
    const mat::Outcome o = m.run({QStringLiteral("startPause"), object(R"({"monitor":true})")});
    QVERIFY(!o.done);
    QVERIFY(!o.why.isEmpty());
    QVERIFY(seen(c) == before);
    QVERIFY(!m.bout().boutRunning);
}

PLINTHOR_TEST_GUILESS(TestMatCommands)
#include "tst_mat_commands.moc"
