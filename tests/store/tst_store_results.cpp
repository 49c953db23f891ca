// The results log: the columns, CSV quoting, formula guard, torn lines and the header; the reader
// of the program's CSV files.
#include "runner.h"
#include "store/csvRecords.h"
#include "store/resultsLog.h"
#include "storeSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Appends records through ResultsLog to files in temporary folders and compares the bytes on disk,
// then parses them again to see that fields and records kept their borders. The tests with a
// _data() partner run once per row; most rows and records start from sample() and change a few
// fields. The log is tried on new, empty, torn, older and blocked files, and the last tests turn
// to readCsv(), checking byte offsets as well as fields. A test that touches the disk makes its
// own folder, so no test needs another to have run.
Q_DECLARE_METATYPE(store::CsvEnd)

using namespace storetest;
using core::Side;
using store::CsvEnd;
using store::ResultRecord;
using store::ResultsLog;

// The slots named _data fill the table for the slot of the same name without the suffix; Qt Test
// pairs them by that name, so the two must be renamed together.
class TestStoreResults : public QObject {
    Q_OBJECT
private slots:
    void recordLine_data();
    void recordLine();
    void quoting_data();
    void quoting();
    void headerOnceAndBom();
    void tornLastLine_data();
    void tornLastLine();
    void nothingIsRewritten();
    void tornBehindTheLogsBack();
    void failuresAreReported();
    void olderLogSetAside_data();
    void olderLogSetAside();
    void readBack_data();
    void readBack();
    void readBackWhatTheLogWrites();
};

namespace {

// The UTF-8 byte-order mark is three bytes long, which is why offsets after it start at 3 in the
// read-back rows.
const QByteArray kBom("\xEF\xBB\xBF");

// Fields not set here keep their defaults, which the expected lines show as 0 for blue's waza-ari
// and ippon and as four empty columns at the end. Changing a value here changes the expected text
// of many rows.
ResultRecord sample() {
    ResultRecord r;
    // The 700 ms are there to show that the time is cut to whole seconds: the line says 04:35:12,
    // where rounding would give 04:35:13.
    r.time = QDateTime(QDate(2026, 12, 17), QTime(4, 35, 12, 700));
    r.redName = "Ali";
    r.blueName = "Veli";
    r.redTotal = 5;
    r.blueTotal = 2;
    r.redYuko = 1;
    r.redWazaari = 1;
    r.redIppon = 1;
    r.blueYuko = 2;
    r.redPenalty = 1;  // C1
    r.bluePenalty = 4; // HC
    r.senshu = Side::Red;
    r.winner = Side::Red;
    r.decidedBy = core::Decision::Score;
    r.durationMs = 120000;
    // 83479 ms is 1 min 23.479 s and is written as 01:23.4. The tenths are cut, not rounded, since
    // rounding would give 01:23.5.
    r.timeRunMs = 83479;
    r.endedBy = core::EndedBy::Clock;
    return r;
}

} // namespace

// Expected lines are spelled out in full rather than built with the log's own helpers, so a change
// in column order or number format shows up here. The record r is carried from row to row, and a
// row that does not start again from sample() inherits the changes made above it.
void TestStoreResults::recordLine_data() {
    QTest::addColumn<ResultRecord>("record");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("ended on the clock")
        << sample()
        << QByteArray("2026-12-17 04:35:12,end,Ali,Veli,5,2,1,1,1,2,0,0,C1,HC,red,"
                      "red,score,02:00,01:23.4,clock,,,,");
    ResultRecord r = sample();
    r.event = ResultRecord::Event::Declared;
    r.redPenalty = 0;
    r.bluePenalty = 5; // H
    // No senshu leaves its column empty, so H is followed by two commas before the winner.
    r.senshu.reset();
    r.winner = Side::Blue;
    r.decidedBy = core::Decision::ByHand;
    // A declaration has no way of ending, even if one is filled in.
    QTest::newRow("declared by hand")
        << r
        << QByteArray("2026-12-17 04:35:12,declared,Ali,Veli,5,2,1,1,1,2,0,0,,H,,"
                      "blue,by hand,02:00,01:23.4,,,,,");
    r = sample();
    r.redPenalty = 2;  // C2
    r.bluePenalty = 3; // C3
    r.senshu = Side::Blue;
    // Without a winner and with Decision::None both columns are empty: the line reads
    // blue,,,01:30, where blue is the senshu and not a winner.
    r.winner.reset();
    r.decidedBy = core::Decision::None;
    r.durationMs = 90000;
    r.timeRunMs = 90000;
    r.endedBy = core::EndedBy::Minus;
    QTest::newRow("undecided, ended by minus")
        << r
        << QByteArray(
               "2026-12-17 04:35:12,end,Ali,Veli,5,2,1,1,1,2,0,0,C2,C3,blue,,,01:30,01:30.0,minus,,,,");
    // Built on the row before, so C2, C3 and the blue senshu stay in the expected line.
    r.decidedBy = core::Decision::Senshu;
    r.winner = Side::Blue;
    r.endedBy = core::EndedBy::ByHand;
    r.durationMs = 600000;
    // 5 ms is less than a tenth and gives 00:00.0, while 600000 ms gives 10:00 with two digits of
    // minutes.
    r.timeRunMs = 5;
    QTest::newRow("senshu, end button")
        << r
        << QByteArray(
               "2026-12-17 "
               "04:35:12,end,Ali,Veli,5,2,1,1,1,2,0,0,C2,C3,blue,blue,senshu,10:00,00:00.0,by hand,,,,");
    r.decidedBy = core::Decision::Awards;
    QTest::newRow("awards")
        << r
        << QByteArray("2026-12-17 04:35:12,end,Ali,Veli,5,2,1,1,1,2,0,0,C2,C3,blue,blue,awards,10:00,"
                      "00:00.0,by hand,,,,");
    // Senshu with one side, the win declared for the other: each column keeps its own side.
    r = sample();
    r.event = ResultRecord::Event::Declared;
    r.senshu = Side::Red;
    r.winner = Side::Blue;
    r.decidedBy = core::Decision::ByHand;
    QTest::newRow("senshu red, blue declared")
        << r
        << QByteArray("2026-12-17 04:35:12,declared,Ali,Veli,5,2,1,1,1,2,0,0,C1,HC,red,"
                      "blue,by hand,02:00,01:23.4,,,,,");
    // A level no lamp has is written as no penalty, never read past the names.
    r = sample();
    // The levels with a name run from 1 (C1) to 5 (H), and 0 is empty. 6 and -1 lie just outside
    // on both sides and must give the same empty column as 0.
    r.redPenalty = 6;
    r.bluePenalty = -1;
    QTest::newRow("penalty level out of range")
        << r
        << QByteArray("2026-12-17 04:35:12,end,Ali,Veli,5,2,1,1,1,2,0,0,,,red,"
                      "red,score,02:00,01:23.4,clock,,,,");
    // A bout of the tournament list: its number, category and clubs close the line; the
    // organiser's texts are guarded against formulas like the names.
    r = sample();
    r.event = ResultRecord::Event::Declared;
    r.boutNumber = 12;
    r.category = QString::fromUtf8("ERKEK BÜYÜKLER -60 KG");
    r.redClub = QString::fromUtf8("Ankara, Spor");
    // Guarded first and quoted after: the leading = gets an apostrophe, then the inner quotes are
    // doubled and the whole field is put in quotes.
    r.blueClub = "=HYPERLINK(\"x\")";
    QTest::newRow("a list's bout")
        << r
        << QByteArray(
               "2026-12-17 04:35:12,declared,Ali,Veli,5,2,1,1,1,2,0,0,C1,HC,red,red,score,02:00,01:23.4,,"
               "12,ERKEK BÜYÜKLER -60 KG,\"Ankara, Spor\",\"'=HYPERLINK(\"\"x\"\")\"");
    // Here the minus is the first character, so the category becomes '-60 KG. In the row above the
    // same minus stood inside the text and was left alone. The bout number 12 is carried over, and
    // the cleared clubs leave two empty columns.
    r.category = "-60 KG";
    r.redClub.clear();
    r.blueClub.clear();
    QTest::newRow("a category that reads as a formula")
        << r
        << QByteArray(
               "2026-12-17 04:35:12,declared,Ali,Veli,5,2,1,1,1,2,0,0,C1,HC,red,red,score,02:00,01:23.4,,"
               "12,'-60 KG,,");
}

void TestStoreResults::recordLine() {
    QFETCH(ResultRecord, record);
    QFETCH(QByteArray, line);
    QCOMPARE(ResultsLog::recordLine(record), line);
    // The comparison above cannot see a column added to the records but forgotten in the header,
    // or the other way round; equal counts rule that out.
    QCOMPARE(ResultsLog::fields(record).size(), ResultsLog::header().size());
}

// The third column differs from the name where the guard applies: the apostrophe is part of the
// data and is still there after reading, while the quotes and their doubling are gone.
void TestStoreResults::quoting_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("field"); // as written
    QTest::addColumn<QString>("read");     // as a spreadsheet reads it back
    QTest::newRow("plain") << "Ali Can" << QByteArray("Ali Can") << "Ali Can";
    const QString turkish = QString::fromUtf8("Çağrı Şimşek İğdeli Öztürk ı");
    QTest::newRow("Turkish letters") << turkish << turkish.toUtf8() << turkish;
    QTest::newRow("comma") << "Yilmaz, Ali" << QByteArray("\"Yilmaz, Ali\"") << "Yilmaz, Ali";
    QTest::newRow("quote") << "Ali \"Kartal\" Can" << QByteArray("\"Ali \"\"Kartal\"\" Can\"")
                           << "Ali \"Kartal\" Can";
    QTest::newRow("line feed") << "Ali\nCan" << QByteArray("\"Ali\nCan\"") << "Ali\nCan";
    QTest::newRow("CR LF") << "Ali\r\nCan" << QByteArray("\"Ali\r\nCan\"") << "Ali\r\nCan";
    QTest::newRow("leading =") << "=1+2" << QByteArray("'=1+2") << "'=1+2";
    QTest::newRow("leading +") << "+90 555" << QByteArray("'+90 555") << "'+90 555";
    QTest::newRow("leading -") << "-Ali" << QByteArray("'-Ali") << "'-Ali";
    QTest::newRow("leading @") << "@SUM(A1)" << QByteArray("'@SUM(A1)") << "'@SUM(A1)";
    // A tab needs the guard but no quotes, whereas the CR in the next row needs both, because a
    // bare CR would end the record for a reader.
    QTest::newRow("leading tab") << "\tAli" << QByteArray("'\tAli") << "'\tAli";
    QTest::newRow("leading CR") << "\rAli" << QByteArray("\"'\rAli\"") << "'\rAli";
    // Both rules at once: guarded first, then quoted for its comma and quotes.
    QTest::newRow("formula with comma and quote")
        << "=HYPERLINK(\"http://x\",\"y\")" << QByteArray("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"")
        << "'=HYPERLINK(\"http://x\",\"y\")";
    // The guard looks at the first character alone, so an equals sign further in is written
    // unchanged.
    QTest::newRow("= inside") << "Ali=Can" << QByteArray("Ali=Can") << "Ali=Can";
    QTest::newRow("empty") << "" << QByteArray() << "";
}

void TestStoreResults::quoting() {
    QFETCH(QString, name);
    QFETCH(QByteArray, field);
    QFETCH(QString, read);
    ResultRecord r = sample();
    r.redName = name;
    r.blueName = "Veli";
    // The neighbours on both sides pin the field down: a stray quote or an extra comma in it would
    // break the match. For the empty name the text sought is ,end,,Veli,5,2,
    QVERIFY(ResultsLog::recordLine(r).contains(",end," + field + ",Veli,5,2,"));

    // Written to the file and read back, the name is one field and the record keeps its columns.
    QTemporaryDir dir;
    ResultsLog log(dir.path());
    QVERIFY(log.append(r));
    r.redName = "next";
    // The second record shows that a line break inside the first name did not shift what follows.
    // The file must hold 3 records: the header and the two appended.
    QVERIFY(log.append(r));
    const QList<QStringList> records = parseCsv(readAll(log.path()));
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[1].size(), ResultsLog::header().size());
    // Index 2 is the red name, after time and event; index 3 next to it would be wrong if the name
    // had spilled into a second field.
    QCOMPARE(records[1][2], read);
    QCOMPARE(records[1][3], QString("Veli"));
    QCOMPARE(records[2][2], QString("next"));
}

void TestStoreResults::headerOnceAndBom() {
    QTemporaryDir dir;
    // Neither of the two folder levels exists yet, so the first append has to create both.
    const QString folder = dir.filePath("new/PLINTHOR");
    ResultsLog log(folder);
    QCOMPARE(log.path(), folder + "/results.csv");
    for (int i = 0; i < 3; ++i) {
        ResultRecord r = sample();
        // The loop number goes into the red score, which is column 4, so that the order of the
        // lines can be checked further down.
        r.redTotal = i;
        QString why;
        QVERIFY2(log.append(r, &why), qPrintable(why));
    }
    const QByteArray bytes = readAll(log.path());
    QVERIFY(bytes.startsWith(kBom + "Time,Event,Red name,Blue name,Red score,Blue score,"));
    QCOMPARE(bytes.count(kBom), 1);
    QVERIFY(bytes.endsWith("\r\n"));
    // One line end for the header and three for the records. The count works because no field of
    // sample() contains a line break.
    QCOMPARE(bytes.count("\r\n"), 4);
    QCOMPARE(bytes.count("Time,Event"), 1);
    const QList<QStringList> records = parseCsv(bytes);
    QCOMPARE(records.size(), 4);
    QCOMPARE(records[0], ResultsLog::header());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(records[i + 1][4], QString::number(i));

    // An empty file left by someone gets its header too.
    QVERIFY(writeAll(log.path(), QByteArray()));
    // The same log object has already written to this path, so it must notice that the file is now
    // empty instead of relying on the header it wrote earlier.
    QVERIFY(log.append(sample()));
    QVERIFY(readAll(log.path()).startsWith(kBom + "Time,Event"));
    QCOMPARE(parseCsv(readAll(log.path())).size(), 2);
}

// The expected count includes the torn piece as a record of its own. A cut in a field gives 4:
// header, whole line, torn line and the new one.
void TestStoreResults::tornLastLine_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("records"); // header and whole lines, the torn one included, after the append
    const QByteArray head = kBom + ResultsLog::line(ResultsLog::header()) + "\r\n";
    const QByteArray whole = ResultsLog::recordLine(sample()) + "\r\n";
    QTest::newRow("cut in a field") << head + whole + "2026-12-17 04:40:00,end,Ay" << 4;
    QTest::newRow("cut between CR and LF") << head + whole + ResultsLog::recordLine(sample()) + "\r" << 4;
    // A line end alone would not be enough here: inside open quotes it counts as part of the
    // field, and the new record would be swallowed by the torn one.
    QTest::newRow("cut inside quotes") << head + whole + "2026-12-17 04:40:00,end,\"Yilmaz, A" << 4;
    // The line break belongs to the quoted name, so header, torn line and new line make 3 records,
    // not 4.
    QTest::newRow("cut after a line break inside quotes") << head + "2026-12-17 04:40:00,end,\"Ali\n" << 3;
    QTest::newRow("cut in the header") << kBom + "Time,Event,Red na" << 3;
    // Two of the mark's three bytes are not a mark. They remain as a first record, followed by a
    // whole header and the new line, which makes 3.
    QTest::newRow("cut in the byte-order mark") << QByteArray("\xEF\xBB") << 3;
    QTest::newRow("whole lines") << head + whole << 3;
}

void TestStoreResults::tornLastLine() {
    QFETCH(QByteArray, before);
    QFETCH(int, records);
    QTemporaryDir dir;
    ResultsLog log(dir.path());
    QVERIFY(writeAll(log.path(), before));
    ResultRecord r = sample();
    // The comma forces quotes around this name, so the new line also reads wrongly if an open
    // quote from the torn line is still in effect.
    r.redName = "After, the cut";
    QVERIFY(log.append(r));

    const QByteArray after = readAll(log.path());
    QVERIFY(after.startsWith(before)); // the torn line is left as it is
    QVERIFY(after.endsWith(ResultsLog::recordLine(r) + "\r\n"));
    const QList<QStringList> parsed = parseCsv(after);
    QCOMPARE(parsed.size(), records);
    QCOMPARE(parsed.last(), ResultsLog::fields(r));
    // A whole header starts the file, or follows a header cut short.
    const qsizetype header = parsed.indexOf(ResultsLog::header());
    QVERIFY(header == 0 || header == 1);
}

void TestStoreResults::nothingIsRewritten() {
    // A corrected result declared again is a new line after the first.
    QTemporaryDir dir;
    ResultsLog log(dir.path());
    ResultRecord r = sample();
    r.event = ResultRecord::Event::Declared;
    QVERIFY(log.append(r));
    const QByteArray first = readAll(log.path());
    r.winner = Side::Blue;
    QVERIFY(log.append(r));
    const QByteArray second = readAll(log.path());
    QVERIFY(second.startsWith(first));
    // What was added must be exactly one line, so a repeated header would fail as well as a
    // changed first line.
    QCOMPARE(second.mid(first.size()), ResultsLog::recordLine(r) + "\r\n");
}

void TestStoreResults::tornBehindTheLogsBack() {
    // The log knows where its own last line ended; a file changed since is checked again.
    QTemporaryDir dir;
    ResultsLog log(dir.path());
    QVERIFY(log.append(sample()));
    QFile file(log.path());
    QVERIFY(file.open(QIODevice::Append));
    file.write("2026-12-17 04:40:00,end,\"Yilmaz, A");
    // Closing flushes the torn piece to disk before the log appends again. The file is then longer
    // than the log left it, and header, first line, torn line and new line make 4 records.
    file.close();
    ResultRecord r = sample();
    r.redName = "Next";
    QVERIFY(log.append(r));
    const QList<QStringList> parsed = parseCsv(readAll(log.path()));
    QCOMPARE(parsed.size(), 4);
    QCOMPARE(parsed.last(), ResultsLog::fields(r));
}

void TestStoreResults::failuresAreReported() {
    QTemporaryDir dir;
    // A plain file sits where the folder should be, so the folder cannot be made. The message must
    // name that path, and the file in the way must keep its content.
    const QString fileAsFolder = dir.filePath("PLINTHOR");
    QVERIFY(writeAll(fileAsFolder, "a file"));
    QString why;
    QVERIFY(!ResultsLog(fileAsFolder).append(sample(), &why));
    QVERIFY2(why.contains(fileAsFolder), qPrintable(why));
    QCOMPARE(readAll(fileAsFolder), QByteArray("a file"));

    const QString folder = dir.filePath("data");
    // Here the folder is fine but a directory has the log's name, so the failure comes at the log
    // itself and not at creating its folder.
    QVERIFY(QDir().mkpath(folder + "/results.csv"));
    // Emptied so that the message of the first failure cannot pass for the second one.
    why.clear();
    QVERIFY(!ResultsLog(folder).append(sample(), &why));
    QVERIFY2(why.contains("results.csv"), qPrintable(why));
}

void TestStoreResults::olderLogSetAside_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("setAside");
    // The header of 20 columns ends at the way the bout ended, without the bout number, category
    // and clubs that today's lines carry at their end.
    const QByteArray oldHead = kBom +
                               "Time,Event,Red name,Blue name,Red score,Blue score,Red yuko,Red waza-ari,Red "
                               "ippon,Blue yuko,Blue waza-ari,Blue ippon,Red penalty,Blue penalty,Senshu,"
                               "Winner,Decided by,Bout length,Time run,Ended by\r\n";
    const QByteArray oldLine =
        "2026-12-16 10:00:00,end,Ali,Veli,1,0,1,0,0,0,0,0,,,,,,02:00,02:00.0,clock\r\n";
    QTest::newRow("the older program's columns") << oldHead + oldLine << true;
    QTest::newRow("the older header alone") << oldHead << true;
    // The old line of 20 fields stands under today's header and the log is still kept: the header
    // decides, not the width of the lines below it.
    QTest::newRow("today's columns") << kBom + ResultsLog::line(ResultsLog::header()) + "\r\n" + oldLine
                                     << false;
    // A file with foreign columns is moved away like an old log, so that its owner's data is
    // neither lost nor mixed with results.
    QTest::newRow("somebody's own file") << QByteArray("a,b\nc,d\n") << true;
    // A header cut short by a power cut is this program's: written again after it, as before.
    QTest::newRow("a header cut short") << kBom + "Time,Event,Red na" << false;
}

void TestStoreResults::olderLogSetAside() {
    QFETCH(QByteArray, before);
    QFETCH(bool, setAside);
    QTemporaryDir dir;
    ResultsLog log(dir.path());
    QVERIFY(writeAll(log.path(), before));
    QVERIFY(log.append(sample()));
    const QByteArray after = readAll(log.path());
    // setAside() returns the path the old file was moved to, and an empty string when the append
    // moved nothing.
    QCOMPARE(!log.setAside().isEmpty(), setAside);
    if (setAside) {
        // Kept byte for byte under a name of its own; the log starts again with today's header.
        QCOMPARE(readAll(log.setAside()), before);
        QVERIFY(QFileInfo(log.setAside()).fileName().startsWith("results.csv.old-"));
        QCOMPARE(after, kBom + ResultsLog::line(ResultsLog::header()) + "\r\n" +
                            ResultsLog::recordLine(sample()) + "\r\n");
    } else {
        QVERIFY(after.startsWith(before));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
    // The next line goes to the same log, with nothing more set aside.
    QVERIFY(log.append(sample()));
    // The answer belongs to the latest append, so a second append clears it even where the first
    // one moved a file.
    QVERIFY(log.setAside().isEmpty());
    QVERIFY(readAll(log.path()).startsWith(after));
}

// Bounds hold one number more than there are records, in bytes from the start of the whole input.
// Mark and header give 3 and 15: three bytes of mark, ten of text and two of line end.
void TestStoreResults::readBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<QList<QStringList>>("records");
    QTest::addColumn<QList<qint64>>("bounds"); // the first record's start, then each one's end
    QTest::addColumn<CsvEnd>("end");
    using L = QList<QStringList>;
    using B = QList<qint64>;
    // A qint64 constant, because Qt Test wants a cell's type to match its column's, and a bare 0
    // would be an int.
    const qint64 zero = 0;
    QTest::newRow("empty file") << QByteArray() << zero << L{} << B{0} << CsvEnd::Whole;
    QTest::newRow("byte-order mark alone") << kBom << zero << L{} << B{3} << CsvEnd::Whole;
    QTest::newRow("mark and header") << kBom + "Time,Event\r\n"
                                     << zero << L{{"Time", "Event"}} << B{3, 15} << CsvEnd::Whole;
    QTest::newRow("CRLF") << QByteArray("a,b\r\nc,d\r\n") << zero << L{{"a", "b"}, {"c", "d"}} << B{0, 5, 10}
                          << CsvEnd::Whole;
    QTest::newRow("LF") << QByteArray("a,b\nc\n") << zero << L{{"a", "b"}, {"c"}} << B{0, 4, 6}
                        << CsvEnd::Whole;
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << zero << L{{"a"}, {"b"}} << B{0, 2, 4}
                             << CsvEnd::Whole;
    // A comma alone makes two empty fields, and an empty line makes a record with one empty field
    // rather than no record.
    QTest::newRow("empty fields and line")
        << QByteArray(",\r\n\r\n") << zero << L{{"", ""}, {""}} << B{0, 3, 5} << CsvEnd::Whole;
    QTest::newRow("separator, quote and line ends in quotes")
        << QByteArray("\"x, \"\"y\"\"\r\nz\r\",\"\"\r\n") << zero << L{{"x, \"y\"\r\nz\r", ""}} << B{0, 19}
        << CsvEnd::Whole;
    // The literal is split after \x87 because the letter a is also a hex digit and would be taken
    // into the escape. The end at 13 counts bytes: eight for the name, one comma, two for the
    // second field and two for the line end.
    QTest::newRow("UTF-8") << QByteArray("\xC3\x87"
                                         "a\xC4\x9Fr\xC4\xB1,\xC4\xB0\r\n")
                           << zero
                           << L{{QString::fromUtf8("\xC3\x87"
                                                   "a\xC4\x9Fr\xC4\xB1"),
                                 QString::fromUtf8("\xC4\xB0")}}
                           << B{0, 13} << CsvEnd::Whole;
    QTest::newRow("torn last line") << QByteArray("a,b\r\nc,d") << zero << L{{"a", "b"}} << B{0, 5}
                                    << CsvEnd::Cut;
    // The quotes are closed but no line end follows, so the record is left out and the end is Cut,
    // not CutInQuotes.
    QTest::newRow("torn after its closing quote")
        << QByteArray("a\r\n\"b\"") << zero << L{{"a"}} << B{0, 3} << CsvEnd::Cut;
    QTest::newRow("torn inside quotes")
        << QByteArray("a\r\n\"c,\r\nd") << zero << L{{"a"}} << B{0, 3} << CsvEnd::CutInQuotes;
    // The last two quotes stand for one quote character in the field, so the field is still open
    // when the input stops.
    QTest::newRow("torn after a doubled quote")
        << QByteArray("\"a\"\"") << zero << L{} << B{0} << CsvEnd::CutInQuotes;
    // Only the LF of the last CR LF is missing: the record is whole, and ends where the file does.
    QTest::newRow("torn between CR and LF")
        << QByteArray("a\r\nb\r") << zero << L{{"a"}, {"b"}} << B{0, 3, 5} << CsvEnd::Whole;
    // Reading starts at byte 3 but the bounds 3 and 8 still count from the beginning of the input,
    // so a caller can use them as file positions.
    QTest::newRow("from the second line")
        << QByteArray("H\r\na,b\r\nc") << qint64(3) << L{{"a", "b"}} << B{3, 8} << CsvEnd::Cut;
    QTest::newRow("from the end") << QByteArray("H\r\n") << qint64(3) << L{} << B{3} << CsvEnd::Whole;
}

void TestStoreResults::readBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, from);
    QFETCH(QList<QStringList>, records);
    QFETCH(QList<qint64>, bounds);
    QFETCH(CsvEnd, end);
    const store::CsvRecords read = store::readCsv(bytes, from);
    // Checked before the loop, which indexes both lists by the expected count.
    QCOMPARE(read.records.size(), records.size());
    qint64 start = bounds.first();
    for (qsizetype i = 0; i < records.size(); ++i) {
        QCOMPARE(read.records[i].fields, records[i]);
        QCOMPARE(read.records[i].start, start);
        QCOMPARE(read.records[i].end, bounds[i + 1]);
        // The next record must start exactly where this one ended, so no byte between records goes
        // unaccounted for.
        start = read.records[i].end;
    }
    QCOMPARE(read.end, end);
}

// What the log writes reads back as it was given, the formula guard aside.
void TestStoreResults::readBackWhatTheLogWrites() {
    const QStringList fields{"Yılmaz, \"Ali\"", "=1+1", "two\r\nlines", ""};
    const QByteArray line = ResultsLog::line(fields, {true, true, false, false}) + "\r\n";
    // The first field needs quotes, so the five bytes repeated at the end are an opening quote, Y,
    // the two bytes of ı and l. They form a tail cut inside quotes, which must not count as a
    // record.
    const store::CsvRecords read = store::readCsv(kBom + line + line.left(5));
    QCOMPARE(read.records.size(), 1);
    QCOMPARE(read.records[0].fields, (QStringList{fields[0], "'=1+1", fields[2], fields[3]}));
    QCOMPARE(read.records[0].end, 3 + line.size());
    QCOMPARE(read.end, CsvEnd::CutInQuotes);
}

PLINTHOR_TEST_GUILESS(TestStoreResults)
#include "tst_store_results.moc"
