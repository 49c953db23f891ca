// The tournament list on a mat: loading the file again over recorded results, list.json read
// back, and the organiser's file written back with the results.
#include "i18n/language.h"
#include "mat/draw.h"

#include <QTest>

using mat::BoutState;
using mat::Draw;

namespace {

list::BoutList parse(const QByteArray& csv) {
    const list::ReadResult r = list::readBoutList(csv);
    if (!r.list) qFatal("fixture is not a list: %s", qPrintable(r.error));
    return *r.list;
}

// The day's first file: three bouts, the first played and won by red 5-2, the second on the mat.
Draw played() {
    Draw d = mat::drawFromList(parse("No;Kategori;Kırmızı;Mavi\n"
                                     "1;-60 KG;ALİ;VELİ\n"
                                     "2;-60 KG;CAN;CEM\n"
                                     "3;-67 KG;EFE;ERİM\n"),
                               "/day/list.csv");
    d.bouts[0].state = BoutState::Done;
    d.bouts[0].result = mat::BoutResult{core::Side::Kirmizi,
                                        5,
                                        2,
                                        core::Decision::Score,
                                        "ALİ",
                                        "VELİ",
                                        QDateTime(QDate(2026, 12, 17), QTime(10, 0))};
    d.bouts[1].state = BoutState::OnMat;
    return d;
}

QString numbers(const Draw& d) {
    QStringList out;
    for (const mat::DrawBout& b : d.bouts) {
        QString s = QString::number(b.row.number) + QLatin1Char(':') + b.row.redName + QLatin1Char('/') +
                    b.row.blueName + QLatin1Char(':');
        s += b.state == BoutState::Done ? "done" : b.state == BoutState::OnMat ? "mat" : "waiting";
        if (b.conflict)
            s += QStringLiteral(":conflict ") + b.conflict->redName + QLatin1Char('/') + b.conflict->blueName;
        out << s;
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestDraw : public QObject {
    Q_OBJECT
private slots:
    void loadAgain_data();
    void loadAgain();
    void savedAndReadBack();
    void damagedSavesRefused_data();
    void damagedSavesRefused();
    void exportKeepsTheOrganisersColumns();
};

void TestDraw::loadAgain_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("error");
    QTest::newRow("the next round added")
        << QByteArray("No;Kategori;Kırmızı;Mavi\n1;-60 KG;ALİ;VELİ\n2;-60 KG;CAN;CEM\n3;-67 KG;EFE;ERİM\n"
                      "4;-60 KG;ALİ;CAN\n")
        << "1:ALİ/VELİ:done 2:CAN/CEM:mat 3:EFE/ERİM:waiting 4:ALİ/CAN:waiting" << QString();
    // A recorded bout renamed in the file: the result stays with its names, the file's waits.
    QTest::newRow("names changed after the result")
        << QByteArray("No;Kategori;Kırmızı;Mavi\n1;-60 KG;ALİ;YUSUF\n2;-60 KG;CAN;CEM\n3;-67 KG;EFE;ERİM\n")
        << "1:ALİ/VELİ:done:conflict ALİ/YUSUF 2:CAN/CEM:mat 3:EFE/ERİM:waiting" << QString();
    // No result yet: the file's names are the bout's, on the mat too.
    QTest::newRow("names changed before any result")
        << QByteArray("No;Kategori;Kırmızı;Mavi\n1;-60 KG;ALİ;VELİ\n2;-60 KG;CAN;MERT\n3;-67 KG;EFE;BORA\n")
        << "1:ALİ/VELİ:done 2:CAN/MERT:mat 3:EFE/BORA:waiting" << QString();
    // The file lost bouts: the recorded one and the one on the mat stay, the waiting one goes.
    QTest::newRow("rows gone from the file")
        << QByteArray("No;Kategori;Kırmızı;Mavi\n5;-75 KG;OSMAN;KAAN\n")
        << "5:OSMAN/KAAN:waiting 1:ALİ/VELİ:done 2:CAN/CEM:mat" << QString();
    // The same fighters in another category: the file's row, the result kept.
    QTest::newRow("category changed, names the same")
        << QByteArray("No;Kategori;Kırmızı;Mavi\n1;-63 KG;ALİ;VELİ\n2;-60 KG;CAN;CEM\n3;-67 KG;EFE;ERİM\n")
        << "1:ALİ/VELİ:done 2:CAN/CEM:mat 3:EFE/ERİM:waiting" << QString();
    QTest::newRow("no bout numbers over results") << QByteArray("Kırmızı;Mavi\nALİ;VELİ\nCAN;CEM\n")
                                                  << "1:ALİ/VELİ:done 2:CAN/CEM:mat 3:EFE/ERİM:waiting"
                                                  << "numarası yok";
}

void TestDraw::loadAgain() {
    QFETCH(QByteArray, file);
    QFETCH(QString, after);
    QFETCH(QString, error);
    const Draw old = played();
    const mat::Merge m = mat::mergeDraw(old, parse(file), "/day/list2.csv");
    if (!error.isEmpty()) {
        QVERIFY2(m.error.contains(error), qPrintable(m.error));
        QCOMPARE(numbers(old), after); // the caller keeps the old draw
        return;
    }
    QVERIFY2(m.error.isEmpty(), qPrintable(m.error));
    QCOMPARE(numbers(m.draw), after);
    // Every recorded result is still there, byte for byte.
    const int i = m.draw.find(1);
    QVERIFY(i >= 0);
    QCOMPARE(m.draw.bouts[size_t(i)].result, old.bouts[0].result);
    QCOMPARE(m.draw.source, QStringLiteral("/day/list2.csv"));
}

void TestDraw::savedAndReadBack() {
    Draw d =
        mat::mergeDraw(played(),
                       parse("No;Kategori;Kırmızı;Kulüp;Mavi;Süre\n1;-60 KG;ALİ;\"Spor, A\";YUSUF;2:00\n"),
                       "/day/b.csv")
            .draw;
    QVERIFY(d.bouts[0].conflict);
    const QByteArray json = d.toJson();
    QString why;
    const auto back = Draw::fromJson(json, &why);
    QVERIFY2(back, qPrintable(why));
    QCOMPARE(back->toJson(), json);
    QCOMPARE(numbers(*back), numbers(d));
    QCOMPARE(back->bouts[0].result, d.bouts[0].result);
    QCOMPARE(back->bouts[0].conflict->durationSeconds, std::optional<qint32>(120));
    QCOMPARE(back->header, d.header);
    QCOMPARE(back->separator, QLatin1Char(';'));
    // A name that starts with a U+FEFF (pasted in with it) comes back as it was read, so that
    // loading the file again after a restart finds no change.
    const QByteArray marked("No;Kırmızı;Mavi\n1;ALİ;VELİ\n2;\xEF\xBB\xBF"
                            "CAN;CEM\n");
    const Draw withMark = mat::drawFromList(parse(marked), "/day/c.csv");
    QCOMPARE(withMark.bouts.back().row.redName, QString(QChar(0xFEFF)) + QStringLiteral("CAN"));
    const auto markBack = Draw::fromJson(withMark.toJson(), &why);
    QVERIFY2(markBack, qPrintable(why));
    QCOMPARE(markBack->toJson(), withMark.toJson());
    QCOMPARE(markBack->bouts.back().row.redName, withMark.bouts.back().row.redName);
}

// The reason is told in the language in use: English ("why") and Turkish ("whyTr").
void TestDraw::damagedSavesRefused_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("whyTr");
    QTest::newRow("cut short") << QByteArray("\"bouts\"") << QByteArray("\"bou") << "damaged"
                               << "bozuk";
    QTest::newRow("another format") << QByteArray("plinthor-list") << QByteArray("plinthor-bout")
                                    << "not a saved list"
                                    << "kayıtlı bir liste değil";
    QTest::newRow("a state nobody knows") << QByteArray("\"mat\"") << QByteArray("\"gone\"") << "state"
                                          << "durumu bilinmiyor";
    QTest::newRow("a bout number out of range")
        << QByteArray("\"number\": 3,") << QByteArray("\"number\": -3,") << "number"
        << "number, 1 ile";
    QTest::newRow("a bout number beyond any integer")
        << QByteArray("\"number\": 3,") << QByteArray("\"number\": 1e300,") << "number"
        << "number, 1 ile";
    QTest::newRow("a score beyond any integer")
        << QByteArray("\"redScore\": 5,") << QByteArray("\"redScore\": -1e300,") << "redScore"
        << "redScore";
    QTest::newRow("a winner nobody knows")
        << QByteArray("\"winner\": \"red\"") << QByteArray("\"winner\": \"green\"") << "winner"
        << "galip";
    QTest::newRow("a bout twice") << QByteArray("\"number\": 3,") << QByteArray("\"number\": 1,") << "twice"
                                  << "iki kez";
}

void TestDraw::damagedSavesRefused() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, why);
    QFETCH(QString, whyTr);
    QByteArray json = played().toJson();
    QVERIFY2(json.contains(from), json.constData());
    json.replace(json.indexOf(from), from.size(), to);
    QString reason;
    i18n::use(QStringLiteral("en"));
    const bool readInEnglish = Draw::fromJson(json, &reason).has_value();
    i18n::use(QStringLiteral("tr"));
    QVERIFY(!readInEnglish);
    QVERIFY2(reason.contains(why), qPrintable(reason));
    QString reasonTr;
    QVERIFY(!Draw::fromJson(json, &reasonTr));
    QVERIFY2(reasonTr.contains(whyTr), qPrintable(reasonTr));
}

void TestDraw::exportKeepsTheOrganisersColumns() {
    // Windows-1254 with semicolons and a column of the organiser's own ("Not").
    Draw d = mat::drawFromList(parse(QByteArray("No;Kategori;K\xFDrm\xFDz\xFD;Mavi;Not\r\n"
                                                "1;-60 KG;AL\xDD;VEL\xDD;=1+1\r\n"
                                                "2;-60 KG;CAN;CEM\r\n")),
                               "/day/w.csv");
    d.bouts[0].state = BoutState::Done;
    d.bouts[0].result = mat::BoutResult{core::Side::Mavi,
                                        1,
                                        3,
                                        core::Decision::Score,
                                        "ALİ",
                                        "VELİ",
                                        QDateTime(QDate(2026, 12, 17), QTime(10, 5, 7))};
    const QByteArray csv = d.exportCsv();
    QCOMPARE(
        csv,
        QByteArray("\xEF\xBB\xBFNo,Kategori,Kırmızı,Mavi,Not,State,Winner,Winner side,Red score,Blue score,"
                   "Decided by,Result time\r\n"
                   "1,'-60 KG,ALİ,VELİ,'=1+1,done,VELİ,blue,1,3,score,2026-12-17 10:05:07\r\n"
                   "2,'-60 KG,CAN,CEM,,waiting,,,,,,\r\n"));
    // What it writes reads back as a list with the same bouts.
    const list::ReadResult again = list::readBoutList(csv);
    QVERIFY(again.list);
    QCOMPARE(again.list->rows.size(), size_t(2));
    QCOMPARE(again.list->rows[0].blueName, QStringLiteral("VELİ"));
}

QTEST_GUILESS_MAIN(TestDraw)
#include "tst_draw.moc"
