// The program's language changes what the operator reads, never a byte of what it keeps: the same
// day played in Turkish and in English leaves the same results.csv, bout.json, list.json, exported
// list and web state; and the mat's own words are those of the language in use.
#include "../fakeTime.h"
#include "i18n/language.h"
#include "mat/mat.h"
#include "runner.h"
#include "web/boardserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using core::Award;
using core::Side;

namespace {

// Bout 12 has no red name: a row left out, with its reason.
const QByteArray kList = "Maç No;Kategori;Kırmızı;Kırmızı Kulüp;Mavi;Mavi Kulüp;Süre\r\n"
                         "11;ERKEK BÜYÜKLER -60 KG;ALİ YILMAZ;ANKARA SK;VELİ KAYA;İZMİR SK;0:05\r\n"
                         "12;ERKEK BÜYÜKLER -60 KG;;BURSA SK;CEM ÖZ;ANKARA SK;\r\n"
                         "13;KIZ YILDIZLAR -48 KG;EDA AK;MUĞLA SK;ECE UZ;İZMİR SK;0:03\r\n";

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray fetch(quint16 port, const char* what) {
    QNetworkAccessManager net;
    QNetworkReply* reply =
        net.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(what))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    return reply->readAll();
}

// The moments of the day differ from one run to the other; only they and the folder may.
QByteArray withoutTimes(QByteArray bytes) {
    static const QRegularExpression time(QStringLiteral(
        "[0-9]{4}-[0-9]{2}-[0-9]{2}[ T][0-9]{2}:[0-9]{2}:[0-9]{2}(\\.[0-9]{3})?(Z|[+-][0-9]{2}:[0-9]{2})?"));
    return QString::fromUtf8(bytes).replace(time, QStringLiteral("<time>")).toUtf8();
}

struct Day {
    std::map<QString, QByteArray> files; // what was kept, by name
    QString refusal;                     // loading a bout before any list
    QString leftOut;                     // the reason bout 12 was left out
};

// One day on a mat in `language`: a list loaded, a bout fought and declared, the next loaded.
Day play(const QString& language) {
    i18n::use(language);
    Day day;
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QFile csv(dir.filePath(QStringLiteral("draw.csv")));
    if (!csv.open(QIODevice::WriteOnly) || csv.write(kList) != kList.size()) return day;
    csv.close();
    FakeTime time;
    mat::Mat m(&time);
    m.keepBoutsIn(data);
    m.session().loadNextBout(&day.refusal);
    const mat::Mat::ListLoad load = m.loadList(csv.fileName());
    if (!load.error.isEmpty() || load.problems.size() != 1) return day;
    day.leftOut = load.problems.constFirst().reason;
    if (!m.serveWeb(QHostAddress::LocalHost, 0) || !m.session().loadNextBout()) return day;
    m.session().startPause(true);
    m.session().point(Side::Red, Award::Yuko, false);
    m.session().point(Side::Blue, Award::Wazaari, false);
    m.session().penaltyStep(Side::Red, false);
    for (int i = 0; i < 100 && m.bout().boutRunning; ++i)
        time.pass(1000);
    m.session().declareWinner();
    m.session().loadNextBout(); // bout 13 on the mat, in bout.json
    m.flushSaved();
    const QString exported = dir.filePath(QStringLiteral("sonuclar.csv"));
    if (!m.exportResults(exported)) return day;
    day.files[QStringLiteral("web state")] = fetch(m.outputs().web()->port(), "state");
    day.files[QStringLiteral("exported list")] = readFile(exported);
    for (const QString& name : QDir(data).entryList(QDir::Files))
        day.files[name] = readFile(QDir(data).filePath(name));
    // The list names its file, in a folder of each run's own.
    for (auto& [name, bytes] : day.files)
        bytes = withoutTimes(bytes).replace(dir.path().toUtf8(), "<folder>");
    return day;
}

} // namespace

class TestMatLanguage : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { i18n::use(QStringLiteral("tr")); }
    void sameBytesInEveryLanguage();
    void wordsOfTheLanguage_data();
    void wordsOfTheLanguage();
};

void TestMatLanguage::sameBytesInEveryLanguage() {
    const Day tr = play(QStringLiteral("tr"));
    const Day en = play(QStringLiteral("en"));
    // The words did change: the comparison below is of two languages.
    QCOMPARE(tr.refusal, QStringLiteral("Maç listesi yüklenmedi (F5)."));
    QCOMPARE(en.refusal, QStringLiteral("No bout list is loaded (F5)."));
    QCOMPARE(tr.leftOut, QStringLiteral("Kırmızı adı boş"));
    QCOMPARE(en.leftOut, QStringLiteral("Red's name is empty"));
    for (const char* kept : {"results.csv", "bout.json", "list.json", "web state", "exported list"}) {
        const QString name = QString::fromLatin1(kept);
        QVERIFY2(tr.files.count(name) && !tr.files.at(name).isEmpty(), kept);
    }
    QCOMPARE(en.files.size(), tr.files.size());
    for (const auto& [name, bytes] : tr.files) {
        QVERIFY2(en.files.count(name), qPrintable(name));
        QVERIFY2(en.files.at(name) == bytes,
                 qPrintable(name + QStringLiteral(" differs:\n") + QString::fromUtf8(bytes) +
                            QStringLiteral("\n") + QString::fromUtf8(en.files.at(name))));
    }
}

// The mat's words in each language, numbers in plurals included.
void TestMatLanguage::wordsOfTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("shown");

    QTest::newRow("tr one waiting") << QStringLiteral("tr") << QStringLiteral("%1 — %n sonuç bekliyor") << 1
                                    << QStringLiteral("Salon — 1 sonuç bekliyor");
    QTest::newRow("en one waiting") << QStringLiteral("en") << QStringLiteral("%1 — %n sonuç bekliyor") << 1
                                    << QStringLiteral("Salon — 1 result waiting");
    QTest::newRow("en three waiting") << QStringLiteral("en") << QStringLiteral("%1 — %n sonuç bekliyor") << 3
                                      << QStringLiteral("Salon — 3 results waiting");
    QTest::newRow("en two being sent") << QStringLiteral("en") << QStringLiteral("%1 — %n sonuç gönderiliyor")
                                       << 2 << QStringLiteral("Salon — 2 results being sent");
    QTest::newRow("en hall status") << QStringLiteral("en") << QStringLiteral("Salon: bağlantı yok") << -1
                                    << QStringLiteral("Hall: no connection");
    QTest::newRow("tr hall status") << QStringLiteral("tr") << QStringLiteral("Salon: bağlantı yok") << -1
                                    << QStringLiteral("Salon: bağlantı yok");
}

void TestMatLanguage::wordsOfTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, source);
    QFETCH(int, n);
    QFETCH(QString, shown);
    i18n::use(language);
    const QByteArray utf8 = source.toUtf8();
    QString text = QCoreApplication::translate("Mat", utf8.constData(), nullptr, n);
    if (text.contains(QLatin1String("%1"))) text = text.arg(QStringLiteral("Salon"));
    QCOMPARE(text, shown);
}

PLINTHOR_TEST_GUILESS(TestMatLanguage)
#include "tst_mat_language.moc"
