// A day on one mat played through the command table, and every byte it leaves compared with the
// bytes recorded in tests/mat/day/: results.csv, the saved bout, list.json, the hall's outbox, the
// organiser's export, /state after every command (what the broker gets too) and the board's
// layout that the web page draws. Only what differs from run to run is masked: the time of day,
// the test's folder, the data folder's random id and results.csv's device and inode. A change of
// the code that moves one byte of a file or a message fails here; set PLINTHOR_DAY_RECORD=1 to
// record the bytes again when a change of format is meant.
#include "../fakeTime.h"
#include "core/boardLayout.h"
#include "mat/mat.h"
#include "runner.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kList = "Maç No;Kategori;Kırmızı;Kırmızı Kulüp;Mavi;Mavi Kulüp;Süre\r\n"
                         "11;ERKEK BÜYÜKLER -60 KG;ALİ YILMAZ;ANKARA SK;VELİ KAYA;İZMİR SK;0:05\r\n"
                         "12;ERKEK BÜYÜKLER -60 KG;CAN ŞEN;BURSA SK;CEM ÖZ;ANKARA SK;0:04\r\n"
                         "13;KIZ YILDIZLAR -48 KG;EDA AK;MUĞLA SK;ECE UZ;İZMİR SK;0:03\r\n"
                         "14;KIZ YILDIZLAR -48 KG;ZEYNEP GÜL;RİZE SK;SELİN SU;ORDU SK;0:03\r\n";

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

QString recorded(const QString& name) {
    return QStringLiteral(PLINTHOR_TEST_SOURCE_DIR "/mat/day/") + name;
}

// The day's bytes with what differs between runs masked.
QByteArray masked(QByteArray bytes, const QString& folderId, const QString& tempDir) {
    QString s = QString::fromUtf8(bytes);
    s.replace(tempDir, QStringLiteral("<dir>"));
    static const QRegularExpression isoTime(
        QStringLiteral(R"(\d{4}-\d\d-\d\d[T ]\d\d:\d\d:\d\d(\.\d+)?([+-]\d\d:\d\d|Z)?)"));
    s.replace(isoTime, QStringLiteral("<time>"));
    // The outbox knows results.csv by its device and inode.
    static const QRegularExpression fileId(QStringLiteral(R"re("(dev|ino)":"\d+")re"));
    s.replace(fileId, QStringLiteral(R"re("\1":"<id>")re"));
    if (!folderId.isEmpty()) s.replace(folderId, QStringLiteral("<folder>"));
    return s.toUtf8();
}

} // namespace

class TestMatDay : public QObject {
    Q_OBJECT
private slots:
    void sameBytesAsRecorded();
};

void TestMatDay::sameBytesAsRecorded() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("mat"));
    const QString draw = dir.filePath(QStringLiteral("draw.csv"));
    {
        QFile f(draw);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kList) == kList.size());
    }
    FakeTime time;
    mat::Mat m{&time};
    m.keepBoutsIn(folder);
    hall::Settings s;
    s.brokerHost = QStringLiteral("127.0.0.1");
    s.brokerPort = 9; // nothing listens: the results wait in the outbox
    s.matName = QStringLiteral("tatami-1");
    m.applySettings(s);
    QVERIFY(m.loadList(draw).error.isEmpty());

    QByteArray states;
    const auto give = [&](const char* name, QJsonObject args = {}) {
        const mat::Outcome o = m.run({QString::fromLatin1(name), args});
        states += name;
        states += o.done ? " done " : " refused: " + o.why.toUtf8() + ' ';
        states += m.webStateJson() + '\n';
    };
    const auto pass = [&](int ms) {
        time.pass(ms);
        states += "+" + QByteArray::number(ms) + " ms " + m.webStateJson() + '\n';
    };
    const QJsonValue red = QStringLiteral("red"), blue = QStringLiteral("blue");

    // 11: points, a penalty and senshu, to the end of its time; declared from the score.
    give("loadNextBout");
    give("startPause", {{"monitor", false}});
    pass(1000);
    give("point", {{"side", red}, {"award", "ippon"}, {"ctrl", false}});
    give("point", {{"side", blue}, {"award", "yuko"}, {"ctrl", false}});
    give("senshu", {{"side", red}});
    give("penalty", {{"side", blue}, {"level", 2}});
    pass(4500);
    give("declareWinner");

    // 12: a pause, the clock corrected, a point taken back, video review, ended by hand.
    give("loadNextBout");
    give("startPause", {{"monitor", false}});
    pass(1200);
    give("point", {{"side", blue}, {"award", "wazaari"}, {"ctrl", false}});
    give("vr", {{"side", red}});
    give("startPause", {{"monitor", false}});
    give("plusSecond");
    give("minusSecond");
    give("point", {{"side", blue}, {"award", "wazaari"}, {"ctrl", true}});
    give("penaltyStep", {{"side", red}, {"ctrl", false}});
    give("penaltyStep", {{"side", red}, {"ctrl", false}});
    give("startPause", {{"monitor", false}});
    pass(800);
    give("endBout", {{"ctrl", false}});
    give("endBout", {{"ctrl", true}});
    give("declare", {{"side", blue}});
    // After the bout: the score edited, then the result stands.
    give("editAfterBout", {{"on", true}});
    give("point", {{"side", blue}, {"award", "yuko"}, {"ctrl", false}});
    give("editAfterBout", {{"on", false}});

    // 14 out of its turn, an even bout into extra time; the list refuses to load during it.
    give("loadListBout", {{"index", 3}});
    give("startPause", {{"monitor", false}});
    give("loadNextBout");
    pass(3100);
    give("extraStartStop");
    pass(1500);
    give("point", {{"side", red}, {"award", "yuko"}, {"ctrl", false}});
    give("extraStartStop");
    give("declare", {{"side", red}});

    // 13, the last waiting: ended by the clock at a draw, nobody declared yet.
    give("loadNextBout");
    give("sendName", {{"side", red}});
    give("startPause", {{"monitor", false}});
    pass(3100);
    give("clearBoard");
    m.flushSaved();

    const QString exported = dir.filePath(QStringLiteral("sonuclar.csv"));
    QString why;
    QVERIFY2(m.exportResults(exported, &why), qPrintable(why));

    QString folderId;
    {
        const QList<QByteArray> outbox = readFile(folder + QStringLiteral("/hall-outbox.jsonl")).split('\n');
        const QJsonObject first = QJsonDocument::fromJson(outbox.value(0)).object();
        folderId = first.value(QStringLiteral("folder")).toString();
    }
    QVERIFY2(!folderId.isEmpty(), "the outbox names its data folder");

    const std::pair<const char*, QByteArray> files[] = {
        {"results.csv", readFile(folder + QStringLiteral("/results.csv"))},
        {"bout.json", readFile(folder + QStringLiteral("/bout.json"))},
        {"list.json", readFile(folder + QStringLiteral("/list.json"))},
        {"hall-outbox.jsonl", readFile(folder + QStringLiteral("/hall-outbox.jsonl"))},
        {"export.csv", readFile(exported)},
        {"states.txt", states},
        {"layout.json", core::boardLayoutJson()}, // the board's elements as the web page draws them
    };
    const bool record = qEnvironmentVariableIsSet("PLINTHOR_DAY_RECORD");
    for (const auto& [name, bytes] : files) {
        const QByteArray now = masked(bytes, folderId, dir.path());
        const QString path = recorded(QString::fromLatin1(name));
        if (record) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(now) == now.size());
            continue;
        }
        const QByteArray before = readFile(path);
        if (now == before) continue;
        // The first line that differs, for the reader of the failure.
        const QList<QByteArray> a = before.split('\n'), b = now.split('\n');
        qsizetype i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        QFAIL(qPrintable(QStringLiteral("%1 differs at line %2:\nrecorded: %3\nnow:      %4")
                             .arg(QString::fromLatin1(name))
                             .arg(i + 1)
                             .arg(QString::fromUtf8(a.value(i)), QString::fromUtf8(b.value(i)))));
    }
}

PLINTHOR_TEST_GUILESS(TestMatDay)
#include "tst_mat_day.moc"
