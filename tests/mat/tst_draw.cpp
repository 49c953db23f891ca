// The tournament list on a mat: loading the file again over recorded results, list.json read
// back, and the organiser's file written back with the results.
#include "i18n/language.h"
#include "mat/draw.h"
#include "runner.h"

#include <QJsonDocument>
#include <QJsonObject>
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
    d.bouts[0].result = mat::BoutResult{core::Side::Red,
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
    void exportKeepsTheOrganisersColumns_data();
    void exportKeepsTheOrganisersColumns();
    void exportOutsideWindows1254();
    void refusedRowsAndReportSaved();
};

void TestDraw::loadAgain_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("counts"); // added, updated (waiting), kept (recorded), removed, conflicts
    QTest::addColumn<QString>("error");
    // The result and the bout on the mat are both kept, in the file as before.
    QTest::newRow("the next round added")
        << QByteArray("No;Kategori;Kırmızı;Mavi\n1;-60 KG;ALİ;VELİ\n2;-60 KG;CAN;CEM\n3;-67 KG;EFE;ERİM\n"
                      "4;-60 KG;ALİ;CAN\n")
        << "1:ALİ/VELİ:done 2:CAN/CEM:mat 3:EFE/ERİM:waiting 4:ALİ/CAN:waiting"
        << "1 1 2 0 0" << QString();
    // A recorded bout renamed in the file: the result stays with its names, the file's waits.
    QTest::newRow("names changed after the result")
        << QByteArray("No;Kategori;Kırmızı;Mavi\n1;-60 KG;ALİ;YUSUF\n2;-60 KG;CAN;CEM\n3;-67 KG;EFE;ERİM\n")
        << "1:ALİ/VELİ:done:conflict ALİ/YUSUF 2:CAN/CEM:mat 3:EFE/ERİM:waiting"
        << "0 1 1 0 1" << QString();
    // No result yet: the file's names are the bout's, on the mat too.
    QTest::newRow("names changed before any result")
        << QByteArray("No;Kategori;Kırmızı;Mavi\n1;-60 KG;ALİ;VELİ\n2;-60 KG;CAN;MERT\n3;-67 KG;EFE;BORA\n")
        << "1:ALİ/VELİ:done 2:CAN/MERT:mat 3:EFE/BORA:waiting"
        << "0 1 2 0 0" << QString();
    // The file lost bouts: the recorded one and the one on the mat stay, the waiting one goes.
    QTest::newRow("rows gone from the file") << QByteArray("No;Kategori;Kırmızı;Mavi\n5;-75 KG;OSMAN;KAAN\n")
                                             << "5:OSMAN/KAAN:waiting 1:ALİ/VELİ:done 2:CAN/CEM:mat"
                                             << "1 0 2 1 0" << QString();
    // The same fighters in another category: the file's row, the result kept.
    QTest::newRow("category changed, names the same")
        << QByteArray("No;Kategori;Kırmızı;Mavi\n1;-63 KG;ALİ;VELİ\n2;-60 KG;CAN;CEM\n3;-67 KG;EFE;ERİM\n")
        << "1:ALİ/VELİ:done 2:CAN/CEM:mat 3:EFE/ERİM:waiting"
        << "0 1 2 0 0" << QString();
    QTest::newRow("no bout numbers over results")
        << QByteArray("Kırmızı;Mavi\nALİ;VELİ\nCAN;CEM\n")
        << "1:ALİ/VELİ:done 2:CAN/CEM:mat 3:EFE/ERİM:waiting" << QString() << "numarası yok";
}

void TestDraw::loadAgain() {
    QFETCH(QByteArray, file);
    QFETCH(QString, after);
    QFETCH(QString, counts);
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
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(m.added)
                 .arg(m.updated)
                 .arg(m.kept)
                 .arg(m.removed)
                 .arg(m.conflicts),
             counts);
    // Every bout of the new list is counted once.
    QCOMPARE(size_t(m.added + m.updated + m.kept + m.conflicts), m.draw.bouts.size());
    QCOMPARE(m.draw.lastLoad,
             std::optional(mat::LoadReport{m.added, m.updated, m.kept, m.removed, m.conflicts}));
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

void TestDraw::exportKeepsTheOrganisersColumns_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("exported");
    // A Turkish spreadsheet's CSV: Windows-1254, semicolons, CR LF, a column of the organiser's
    // own ("Not"), a row that cannot be used (no blue name, a bad number) between two bouts,
    // a cell with the separator in it and one with a comma that needs no quotes here.
    QTest::newRow("windows-1254, semicolons, CR LF")
        << QByteArray("No;Kategori;K\xFDrm\xFDz\xFD;Mavi;Not\r\n"
                      "1;-60 KG;AL\xDD;VEL\xDD;=1+1\r\n"
                      "x2;-60 KG;\xDE\xDDR\xDDN;;eksik;fazla\r\n"
                      "2;-60 KG;CAN;CEM;\"a; b, c\"\r\n")
        << QByteArray("No;Kategori;K\xFDrm\xFDz\xFD;Mavi;Not;;State;Winner;Winner side;Red score;Blue score;"
                      "Decided by;Result time\r\n"
                      "1;'-60 KG;AL\xDD;VEL\xDD;'=1+1;;done;VEL\xDD;blue;1;3;score;2026-12-17 10:05:07\r\n"
                      "x2;'-60 KG;\xDE\xDDR\xDDN;;eksik;fazla;not read;;;;;;\r\n"
                      "2;'-60 KG;CAN;CEM;\"a; b, c\";;waiting;;;;;;\r\n");
    // UTF-8 without its mark, commas, LF; the row left out is the file's last.
    QTest::newRow("utf-8 without a mark, commas, LF")
        << QByteArray("No,Kategori,Kırmızı,Mavi\n1,Kata,ALİ,VELİ\n2,\"Kumite, A\",CAN,CEM\n3,Kata,,@EFE\n")
        << QByteArray("No,Kategori,Kırmızı,Mavi,State,Winner,Winner side,Red score,Blue score,Decided by,"
                      "Result time\n"
                      "1,Kata,ALİ,VELİ,done,VELİ,blue,1,3,score,2026-12-17 10:05:07\n"
                      "2,\"Kumite, A\",CAN,CEM,waiting,,,,,,\n"
                      "3,Kata,,'@EFE,not read,,,,,,\n");
    QTest::newRow("utf-8 with its mark, tabs, CR LF")
        << QByteArray("\xEF\xBB\xBFNo\tKırmızı\tMavi\r\n2\t\tEFE\r\n1\tALİ\tVELİ\r\n")
        << QByteArray("\xEF\xBB\xBFNo\tKırmızı\tMavi\tState\tWinner\tWinner side\tRed score\tBlue score\t"
                      "Decided by\tResult time\r\n"
                      "2\t\tEFE\tnot read\t\t\t\t\t\t\r\n"
                      "1\tALİ\tVELİ\tdone\tVELİ\tblue\t1\t3\tscore\t2026-12-17 10:05:07\r\n");
}

// The organiser's file comes back whole, in its own dialect, with the results after it.
void TestDraw::exportKeepsTheOrganisersColumns() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, exported);
    const list::ReadResult read = list::readBoutList(file);
    QVERIFY2(read.list, qPrintable(read.error));
    QCOMPARE(read.problems.size(), 1);
    Draw d = mat::drawFromList(*read.list, "/day/w.csv", read.problems);
    d.bouts[0].state = BoutState::Done;
    d.bouts[0].result = mat::BoutResult{core::Side::Blue,
                                        1,
                                        3,
                                        core::Decision::Score,
                                        "ALİ",
                                        "VELİ",
                                        QDateTime(QDate(2026, 12, 17), QTime(10, 5, 7))};
    // Through list.json, as after a restart.
    QString why;
    const auto saved = Draw::fromJson(d.toJson(), &why);
    QVERIFY2(saved, qPrintable(why));
    const QByteArray csv = saved->exportCsv();
    QCOMPARE(csv, exported);
    // It reads back as the same list, with the same row left out on the same line.
    const list::ReadResult again = list::readBoutList(csv);
    QVERIFY(again.list);
    QCOMPARE(again.list->separator, read.list->separator);
    QCOMPARE(again.list->encoding, read.list->encoding);
    QCOMPARE(again.list->rows.size(), read.list->rows.size());
    QCOMPARE(again.list->rows[0].blueName, QStringLiteral("VELİ"));
    QCOMPARE(again.problems.size(), 1);
    QCOMPARE(again.problems[0].line, read.problems[0].line);
}

// A name that Windows-1254 cannot write becomes "?" there, the rest as it was.
void TestDraw::exportOutsideWindows1254() {
    Draw d = mat::drawFromList(parse("No;K\xFDrm\xFDz\xFD;Mavi\r\n1;AL\xDD;VEL\xDD\r\n"), "/day/w.csv");
    d.bouts[0].state = BoutState::Done;
    d.bouts[0].result = mat::BoutResult{core::Side::Blue,
                                        0,
                                        2,
                                        core::Decision::Score,
                                        "ALİ",
                                        QString::fromUtf8("VELİ ŽAN"),
                                        QDateTime(QDate(2026, 12, 17), QTime(9, 0))};
    QCOMPARE(d.exportCsv(),
             QByteArray("No;K\xFDrm\xFDz\xFD;Mavi;State;Winner;Winner side;Red score;Blue score;"
                        "Decided by;Result time\r\n"
                        "1;AL\xDD;VEL\xDD;done;VEL\xDD ?AN;blue;0;2;score;2026-12-17 09:00:00\r\n"));
}

// list.json keeps the rows left out and the last load's report; one saved before them has
// neither, and reads as it did.
void TestDraw::refusedRowsAndReportSaved() {
    const list::ReadResult read = list::readBoutList("No;Kırmızı;Mavi\n1;ALİ;VELİ\nx;CAN;\n2;EFE;ERİM\n");
    QVERIFY(read.list);
    const mat::Merge m = mat::mergeDraw(played(), *read.list, "/day/b.csv", read.problems);
    QVERIFY2(m.error.isEmpty(), qPrintable(m.error));
    QCOMPARE(m.draw.refused.size(), size_t(1));
    QCOMPARE(m.draw.refused[0].line, 3);
    QCOMPARE(m.draw.refused[0].position, 1);
    QCOMPARE(m.draw.refused[0].fields, QStringList({"x", "CAN", ""}));
    QString why;
    const QByteArray json = m.draw.toJson();
    const auto back = Draw::fromJson(json, &why);
    QVERIFY2(back, qPrintable(why));
    // The reason is in the operator's language, which list.json never holds.
    QCOMPARE(back->refused.size(), size_t(1));
    QCOMPARE(back->refused[0].line, 3);
    QCOMPARE(back->refused[0].position, 1);
    QCOMPARE(back->refused[0].fields, m.draw.refused[0].fields);
    QVERIFY(back->refused[0].reason.isEmpty());
    QCOMPARE(back->lastLoad, m.draw.lastLoad);
    QCOMPARE(back->toJson(), json);
    // The same list as an older program saved it: no rows left out, no report, the rest the same.
    QJsonObject older = QJsonDocument::fromJson(json).object();
    QVERIFY(older.contains("refused") && older.contains("lastLoad"));
    older.remove("refused");
    older.remove("lastLoad");
    const auto old = Draw::fromJson(QJsonDocument(older).toJson(), &why);
    QVERIFY2(old, qPrintable(why));
    QVERIFY(old->refused.empty());
    QVERIFY(!old->lastLoad);
    QCOMPARE(numbers(*old), numbers(m.draw));
    QCOMPARE(older.value("version"), QJsonValue(1)); // an older program reads the new file too
}

PLINTHOR_TEST_GUILESS(TestDraw)
#include "tst_draw.moc"
