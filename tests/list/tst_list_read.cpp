// Reading the organiser's draw: encodings, separators, quotes and line ends, the header's names,
// rows that are left out and why, files that are no bout list at all, and the bounds on what a
// file may hold.
#include "i18n/language.h"
#include "list/boutList.h"
#include "runner.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using list::BoutList;
using list::BoutRow;
using list::ReadResult;

// Runs the draw reader on whole files built in memory and holds what comes back against flat lines
// of text. Qt Test calls a slot once for each row that the slot of the same name ending in _data
// makes, so the two names must stay paired. The loaded rows go through describe() and the left-out
// ones through compareProblems(), so one expected string covers every part of a row. Only
// fromFile() touches the disk. Messages are expected in Turkish, so a test that changes the
// language has to set it back, as rowLimit() does.
class TestListRead : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void headerNames_data();
    void headerNames();
    void keptAsRead();
    void badRows_data();
    void badRows();
    void numbers_data();
    void numbers();
    void durations_data();
    void durations();
    void refused_data();
    void refused();
    void rowLimit();
    void fromFile();
    void cutsAndNoise();
};

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
// A file that exists but is turned away gets an error starting with these words, and the reason
// follows. A file that is not found gets another message, without them.
const QString kNotAList = QStringLiteral("Bu dosya bir maç listesi değil: ");

// Text as a Turkish spreadsheet saves it; only what Windows-1254 has may be asked for.
QByteArray cp1254(const QString& text) {
    // Looked up by UTF-16 unit. The six letters sit on bytes that Latin-1 gives to other
    // characters: Ş is U+015E but the byte DE, which Latin-1 reads as Þ.
    static const QHash<char16_t, char> high{{u'Ğ', '\xD0'}, {u'İ', '\xDD'}, {u'Ş', '\xDE'}, {u'ğ', '\xF0'},
                                            {u'ı', '\xFD'}, {u'ş', '\xFE'}, {u'€', '\x80'}, {u'’', '\x92'}};
    // The Latin-1 characters whose bytes the Turkish letters took. Passing Ð through as its own
    // value, D0, would read back as Ğ, so these must not reach the output.
    static const QString latin1Taken = QStringLiteral("ÐÝÞðýþ");
    QByteArray out;
    for (const QChar c : text) {
        // The table is asked first; after it, ASCII and A0 to FF stand for themselves, so ç goes
        // out as E7. Anything else, the range 80 to 9F included, aborts the run instead of putting
        // a wrong byte into a test file.
        if (const auto it = high.constFind(c.unicode()); it != high.constEnd())
            out += *it;
        else if (c.unicode() < 0x80 ||
                 (c.unicode() >= 0xA0 && c.unicode() <= 0xFF && !latin1Taken.contains(c)))
            out += char(c.unicode());
        else
            qFatal("no Windows-1254 byte for U+%04X", c.unicode());
    }
    return out;
}

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// A row in one line, "number|category|red|red club|blue|blue club|seconds|@line": "?" after a
// number that is the row's position, empty where the file gives nothing.
QString describe(const BoutRow& r) {
    // The number and its "?" fill %1 and %2, the six texts fill %3 to %8 in one call, and the line
    // goes in last. That last arg() looks at the names already put in, so a test name must hold no
    // percent sign followed by a digit. A row with names alone gives "1?||Ali||Veli|||@2".
    return QStringLiteral("%1%2|%3|%4|%5|%6|%7|%8|@%9")
        .arg(r.number)
        .arg(r.numbered ? QString() : QStringLiteral("?"))
        .arg(r.category, r.redName, r.redClub, r.blueName, r.blueClub,
             r.durationSeconds ? QString::number(*r.durationSeconds) : QString())
        .arg(r.line);
}

// Rows come in the order they loaded. One that was left out is simply absent here and shows only
// through the problems.
QStringList describe(const BoutList& l) {
    QStringList out;
    for (const BoutRow& r : l.rows)
        out << describe(r);
    return out;
}

// Each expected problem as "line|part of its reason".
void compareProblems(const ReadResult& r, const QStringList& expected) {
    // The sizes are compared first, so the indexing below stays in range. A failing check returns
    // from this helper but not from the test that called it, which is why callers make it their
    // last step.
    QCOMPARE(r.problems.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const qsizetype bar = expected[i].indexOf(u'|');
        QCOMPARE(r.problems[i].line, expected[i].left(bar).toInt());
        const QString part = expected[i].mid(bar + 1);
        QVERIFY2(r.problems[i].reason.contains(part),
                 qPrintable(QStringLiteral("\"%1\" lacks \"%2\"").arg(r.problems[i].reason, part)));
    }
}

} // namespace

// Rows are written as describe() prints them, so a column the file does not have shows as an empty
// part between two bars.
void TestListRead::parses_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("UTF-8, comma, LF")
        << utf8("Maç No,Kategori,Kırmızı,Mavi,Süre\n1,Kata,Ali,Veli,2:00\n2,Kumite,Ayşe,Gül,01:30\n") << ","
        << "UTF-8" << false << QStringList{"1|Kata|Ali||Veli||120|@2", "2|Kumite|Ayşe||Gül||90|@3"};
    // The mark must be taken off before the header is read; left on, it would be part of the first
    // name and "Kırmızı" would not be found.
    QTest::newRow("UTF-8 with BOM, semicolon, CR LF")
        << kBom +
               utf8("Kırmızı;Kırmızı Kulüp;Mavi;Mavi Kulüp\r\nŞükrü Öztürk;İzmir BŞB;Çağla Işık;Ağrı GSK\r\n")
        << ";"
        << "UTF-8" << true << QStringList{"1?||Şükrü Öztürk|İzmir BŞB|Çağla Işık|Ağrı GSK||@2"};
    // The ç of the header is the single byte E7 with a space after it, which is not valid UTF-8,
    // so the bytes have to be read as Windows-1254.
    QTest::newRow("Windows-1254, tab, CR LF")
        << cp1254("Maç No\tKırmızı\tMavi\tSüre\r\n3\tİSMAİL DOĞAN\tIşıl Ağaoğlu\t3:00\r\n"
                  "4\tŞeyma Yıldız\tÖmer Çiğdem\t2:00\r\n")
        << "\t"
        << "Windows-1254" << false
        << QStringList{"3||İSMAİL DOĞAN||Işıl Ağaoğlu||180|@2", "4||Şeyma Yıldız||Ömer Çiğdem||120|@3"};
    QTest::newRow("Windows-1254 past the Turkish letters")
        << cp1254("Aka;Aka Kulüp;Ao\nZoë O’Brien;Kulüp €;Ayşe\n") << ";"
        << "Windows-1254" << false << QStringList{"1?||Zoë O’Brien|Kulüp €|Ayşe|||@2"};
    // C3 87 is "Ç" in UTF-8 and "Ã‡" in Windows-1254: valid UTF-8 is UTF-8.
    QTest::newRow("bytes both encodings read are UTF-8")
        << QByteArray("Red,Blue\n\xC3\x87"
                      "ak\xC4\xB1r,Veli\n")
        << ","
        << "UTF-8" << false << QStringList{"1?||Çakır||Veli|||@2"};
    QTest::newRow("quotes around separators, quotes and line breaks")
        << utf8("Red,Blue,Red Club\n\"Yılmaz, Ali\",\"Kaya \"\"Kartal\"\" Veli\",\"Spor\r\nKulübü\"\r\n"
                "Can,Cem,\r\n")
        << ","
        << "UTF-8" << false
        << QStringList{"1?||Yılmaz, Ali|Spor Kulübü|Kaya \"Kartal\" Veli|||@2", "2?||Can||Cem|||@4"};
    QTest::newRow("text after a closing quote is kept")
        << utf8("Red,Blue\n\"Ali\" Can,Veli\n") << ","
        << "UTF-8" << false << QStringList{"1?||Ali Can||Veli|||@2"};
    QTest::newRow("no line end after the last row") << utf8("Aka;Ao\nA;B") << ";"
                                                    << "UTF-8" << false << QStringList{"1?||A||B|||@2"};
    QTest::newRow("empty lines and rows of separators are no rows")
        << utf8("Aka;Ao\n\n;\nA;B\n \t;\nC;D\n\n") << ";"
        << "UTF-8" << false << QStringList{"1?||A||B|||@4", "2?||C||D|||@6"};
    QTest::newRow("lone CR line ends") << utf8("Aka,Ao\rA,B\rC,D\r") << ","
                                       << "UTF-8" << false << QStringList{"1?||A||B|||@2", "2?||C||D|||@3"};
    QTest::newRow("columns in another order")
        << utf8("Süre;Mavi Kulüp;Mavi;No;Kırmızı\n2:30;Ankara;B;5;A\n") << ";"
        << "UTF-8" << false << QStringList{"5||A||B|Ankara|150|@2"};
    // More commas than semicolons in the header, but only the semicolons find its columns.
    QTest::newRow("the separator that finds the columns wins over the most frequent")
        << utf8("Kırmızı;Mavi;Not (yaş, kilo, kuşak, il)\nAli;Veli;x\n") << ";"
        << "UTF-8" << false << QStringList{"1?||Ali||Veli|||@2"};
    QTest::newRow("a name holding a comma in a semicolon file")
        << utf8("Kırmızı;Mavi\nYılmaz, Ali;Kaya, Veli\n") << ";"
        << "UTF-8" << false << QStringList{"1?||Yılmaz, Ali||Kaya, Veli|||@2"};
    QTest::newRow("a name holding a semicolon in a comma file")
        << utf8("Red,Blue\nA;B,C\n") << ","
        << "UTF-8" << false << QStringList{"1?||A;B||C|||@2"};
    // Inside quotes the tab is text and does not part the fields; in the name it comes out as a
    // plain space.
    QTest::newRow("a name holding a tab in a quoted field")
        << utf8("Red\tBlue\n\"A\tB\"\tC\n") << "\t"
        << "UTF-8" << false << QStringList{"1?||A B||C|||@2"};
    // No rows is not an error here: the list is there and empty.
    QTest::newRow("a header alone is an empty list") << utf8("Kırmızı,Mavi\r\n") << ","
                                                     << "UTF-8" << false << QStringList{};
}

void TestListRead::parses() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, separator);
    QFETCH(QString, encoding);
    QFETCH(bool, bom);
    QFETCH(QStringList, rows);
    const ReadResult r = list::readBoutList(bytes);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // Checked before the list is dereferenced below; a failure here ends the test.
    QVERIFY(r.list);
    QCOMPARE(QString(r.list->separator), separator);
    QCOMPARE(list::encodingName(r.list->encoding), encoding);
    QCOMPARE(r.list->hasBom, bom);
    QCOMPARE(describe(*r.list), rows);
    // A row dropped with a reason would show here, so a file in this table must load without any
    // complaint.
    QCOMPARE(r.problems.size(), 0);
}

void TestListRead::headerNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("role");
    // The spellings differ in case, in spacing and in dotted against dotless i: KIRMIZI, KİRMİZİ
    // and kirmizi must all find red, though plain case folding keeps their letters apart.
    const QList<QPair<QString, QStringList>> synonyms{
        {"number", {"Maç No", "MAÇ NO", "maçno", "Maç", "No", "NO", "Bout", "match"}},
        {"category", {"Kategori", "KATEGORİ", "Category"}},
        {"red", {"Kırmızı", "KIRMIZI", "kirmizi", "KİRMİZİ", "Aka", "AKA", "Red"}},
        {"redClub", {"Kırmızı Kulüp", "KIRMIZI KULÜP", "Aka Kulüp", "Red Club", "redclub"}},
        {"blue", {"Mavi", "MAVİ", "Ao", "AO", "Blue"}},
        {"blueClub", {"Mavi Kulüp", "MAVİ  KULÜP", "Ao Kulüp", "Blue Club", "BLUE CLUB"}},
        {"duration", {"Süre", "SÜRE", "Sure", "Duration"}},
    };
    for (const auto& [role, names] : synonyms)
        for (const QString& name : names)
            QTest::addRow("%s: %s", qPrintable(role), qPrintable(name)) << name << role;
    // İ written as I and a combining dot, as some systems save it.
    QTest::addRow("red: decomposed İ") << QStringLiteral("KI\u0307RMIZI") << "red";
    // The space at the end is a no-break space, U+00A0, so trimming ordinary blanks alone would
    // not find the column.
    QTest::addRow("blue: spaces around") << QStringLiteral("  Mavi\u00A0") << "blue";
}

// Each name finds its column when it is the first, with a value of its kind under it.
void TestListRead::headerNames() {
    QFETCH(QString, name);
    QFETCH(QString, role);
    const QHash<QString, QString> value{{"number", "7"},     {"category", "Kata"}, {"red", "R"},
                                        {"redClub", "RC"},   {"blue", "B"},        {"blueClub", "BC"},
                                        {"duration", "1:30"}};
    // The name under test goes first and in quotes, with its value below it. For "Süre" the file
    // becomes "Süre";Kırmızı;Mavi over 1:30;R;B.
    QString header = '"' + name + '"', row = value[role];
    // A list needs both name columns, so the one not under test is added. Adding red when red is
    // under test would name that column twice, and such a file is refused.
    if (role != "red") {
        header += ";Kırmızı";
        row += ";R";
    }
    if (role != "blue") {
        header += ";Mavi";
        row += ";B";
    }
    const ReadResult r = list::readBoutList((header + '\n' + row + '\n').toUtf8());
    QVERIFY2(r.list, qPrintable(r.error));
    QCOMPARE(r.list->rows.size(), size_t(1));
    const BoutRow& b = r.list->rows[0];
    const list::Columns& c = r.list->columns;
    // Pairs the column index the reader found with the value it took from there. The number
    // appears only if the file gave it, so one made from the row's position cannot pass for it.
    const QHash<QString, QPair<int, QString>> found{
        {"number", {c.number, b.numbered ? QString::number(b.number) : QString()}},
        {"category", {c.category, b.category}},
        {"red", {c.redName, b.redName}},
        {"redClub", {c.redClub, b.redClub}},
        {"blue", {c.blueName, b.blueName}},
        {"blueClub", {c.blueClub, b.blueClub}},
        {"duration", {c.duration, b.durationSeconds ? QString::number(*b.durationSeconds) : QString()}},
    };
    QCOMPARE(found[role].first, 0);
    // The duration is held as seconds, so the cell 1:30 has to come back as 90; the other roles
    // return their text unchanged.
    QCOMPARE(found[role].second, role == "duration" ? QStringLiteral("90") : value[role]);
}

// The organiser's header and every field of theirs stay as read, for writing the file back.
void TestListRead::keptAsRead() {
    const QByteArray bytes = utf8(
        "Sıra;Kırmızı;Not;Mavi\r\n1;\"  Ali   Can \";\"çift \"\"tırnak\"\"; ve\nsatır\";Veli;fazla;alan\r\n"
        "2;Cem;;Can\r\n3;Ece\r\n");
    const ReadResult r = list::readBoutList(bytes);
    QVERIFY2(r.list, qPrintable(r.error));
    const BoutList& l = *r.list;
    QCOMPARE(l.header, (QStringList{"Sıra", "Kırmızı", "Not", "Mavi"}));
    // The file's line ends are CR LF; the lone LF inside a quoted field is text and must not
    // change that.
    QVERIFY(l.crlf);
    QCOMPARE(l.columns.redName, 1);
    QCOMPARE(l.columns.blueName, 3);
    QCOMPARE(l.columns.number, -1); // "Sıra" is not one of the number's names
    QCOMPARE(l.rows.size(), size_t(2));
    // Fields keep their spaces, the inner line break and the two extra cells beyond the header;
    // only the quoting is undone. The name taken from the same cell has its spaces trimmed and
    // joined, as the next check shows.
    QCOMPARE(l.rows[0].fields,
             (QStringList{"1", "  Ali   Can ", "çift \"tırnak\"; ve\nsatır", "Veli", "fazla", "alan"}));
    QCOMPARE(l.rows[0].redName, QStringLiteral("Ali Can"));
    QCOMPARE(l.rows[1].fields, (QStringList{"2", "Cem", "", "Can"}));
    QCOMPARE(l.rows[1].line, 4);
    // A row shorter than the header has no blue name.
    compareProblems(r, {"5|Mavi adı boş"});
}

// Each row is set under the header Maç No;Kırmızı;Mavi;Süre;Not that badRows() writes, so the x at
// the end is a note and plays no part in the reason.
void TestListRead::badRows_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no red name") << ";;Can;;x"
                                 << "Kırmızı adı boş";
    QTest::newRow("red name only spaces") << "; \t ;Can;;x"
                                          << "Kırmızı adı boş";
    QTest::newRow("no blue name") << ";Cem;;;x"
                                  << "Mavi adı boş";
    // The reasons for one row are joined by a semicolon and a space, and its number 9 and duration
    // are not complained about.
    QTest::newRow("no names") << "9;;;2:00;x"
                              << "Kırmızı adı boş; Mavi adı boş";
    QTest::newRow("seconds past 59") << ";Ali;Can;3:75;x"
                                     << "süre “3:75” okunamadı";
    QTest::newRow("duration not a time") << ";Ali;Can;abc;x"
                                         << "süre “abc” okunamadı";
    QTest::newRow("number not a number") << "x7;Ali;Can;;x"
                                         << "maç numarası “x7” geçersiz";
    QTest::newRow("number zero") << "0;Ali;Can;;x"
                                 << "maç numarası “0” geçersiz";
    QTest::newRow("number taken by the first row") << "1;Ali;Can;;x"
                                                   << "maç numarası 1 daha önce var (satır 2)";
    // The number is the first cell, yet its reason comes last, after the names and the duration.
    // This row also spells out the whole hint on how a duration may be written.
    QTest::newRow("every reason at once")
        << "1x;;Can;9:99;x"
        << "Kırmızı adı boş; süre “9:99” okunamadı (dakika: 2, 2:30, 00:02:30 ya "
           "da 2,5; sıfırdan büyük, 100 dakikadan kısa); maç numarası “1x” "
           "geçersiz";
}

// The bad row comes after a row with a quoted line break, so it is on the file's line 4; the rows
// around it load.
void TestListRead::badRows() {
    QFETCH(QString, row);
    QFETCH(QString, reason);
    const QString file =
        "Maç No;Kırmızı;Mavi;Süre;Not\n1;Ali;Veli;2:00;\"iki\nsatır\"\n" + row + "\n;Son;Satır;;\n";
    const ReadResult r = list::readBoutList(file.toUtf8());
    QVERIFY2(r.list, qPrintable(r.error));
    QCOMPARE(describe(*r.list), (QStringList{"1||Ali||Veli||120|@2", "3?||Son||Satır|||@5"}));
    compareProblems(r, {"4|" + reason});
}

void TestListRead::numbers_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("problems");
    QTest::newRow("no number column: the position")
        << "Aka,Ao\nA,B\nC,D\n"
        << QStringList{"1?||A||B|||@2", "2?||C||D|||@3"} << QStringList{};
    // The second row becomes 2 from its position; it does not count on from the 10 above it.
    QTest::newRow("an empty number cell: the position")
        << "No,Aka,Ao\n10,A,B\n,C,D\n"
        << QStringList{"10||A||B|||@2", "2?||C||D|||@3"} << QStringList{};
    QTest::newRow("a row left out still takes its position")
        << "No,Aka,Ao\n,,B\n,C,D\n"
        << QStringList{"2?||C||D|||@3"} << QStringList{"2|Kırmızı adı boş"};
    // A position clashing with a number the file gives: the file's number wins, though it comes later.
    QTest::newRow("the file's number wins over an earlier position")
        << "No,Aka,Ao\n,A,B\n1,C,D\n"
        << QStringList{"1||C||D|||@3"}
        << QStringList{"2|maç numarası boş; sırası olan 1 başka bir maçın numarası (satır 3)"};
    // "05" reads as 5, so numbers are compared by value, not by their text. The row that came
    // first keeps the number.
    QTest::newRow("the same number twice: the later row is left out")
        << "No,Aka,Ao\n5,A,B\n05,C,D\n6,E,F\n"
        << QStringList{"5||A||B|||@2", "6||E||F|||@4"}
        << QStringList{"3|maç numarası 5 daha önce var (satır 2)"};
    // Only a row that loads holds on to its number, so the 5 without a red name does not block the
    // 5 after it.
    QTest::newRow("a left-out row's number is free")
        << "No,Aka,Ao\n5,,B\n5,C,D\n"
        << QStringList{"5||C||D|||@3"} << QStringList{"2|Kırmızı adı boş"};
    // Six digits are the most a number may have, and a sign is refused even where the value would
    // fit, as in +2.
    QTest::newRow("the largest number and one past it")
        << "No,Aka,Ao\n999999,A,B\n1000000,C,D\n-1,E,F\n+2,G,H\n"
        << QStringList{"999999||A||B|||@2"}
        << QStringList{"3|“1000000” geçersiz", "4|“-1” geçersiz", "5|“+2” geçersiz"};
}

void TestListRead::numbers() {
    QFETCH(QString, file);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, problems);
    const ReadResult r = list::readBoutList(file.toUtf8());
    QVERIFY2(r.list, qPrintable(r.error));
    QCOMPARE(describe(*r.list), rows);
    compareProblems(r, problems);
}

void TestListRead::durations_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("seconds");    // 0: none given; -1: the row is left out
    QTest::addColumn<QString>("reason"); // part of the row's problem
    // Two kinds of failure: the first is for a cell of the wrong form or out of range, with the
    // start of the hint; the second for a proper decimal that gives no whole number of seconds.
    const QString unread = QStringLiteral("okunamadı (dakika");
    const QString notWhole = QStringLiteral("okunamadı: tam saniye değil");
    auto ok = [](const char* name, const QString& cell, int seconds) {
        QTest::newRow(name) << cell << seconds << QString();
    };
    auto bad = [](const char* name, const QString& cell, const QString& reason) {
        QTest::newRow(name) << cell << -1 << reason;
    };
    ok("m:ss", "2:00", 120);
    ok("mm:ss", "02:30", 150);
    ok("under a minute", "0:59", 59);
    // The top of the range: 99 × 60 + 59 = 5999. One second more is 100 minutes, which is refused
    // in each way of writing it.
    ok("the longest", "99:59", 5999);
    ok("spaces around", " 3:00 ", 180);
    ok("empty", "", 0);
    ok("whole minutes", "2", 120);
    ok("two digits of whole minutes", "10", 600);
    ok("whole minutes with a leading zero", "03", 180);
    // Three parts are hours, minutes and seconds, so this is two minutes and not two hours.
    ok("a spreadsheet's time", "00:02:00", 120);
    ok("hours of one digit", "0:03:00", 180);
    ok("a spreadsheet's time with seconds", "00:01:45", 105);
    // 3600 + 39 × 60 + 59 = 5999, the same limit reached through the form with hours.
    ok("an hour and more", "01:39:59", 5999);
    ok("decimal comma", "2,5", 150);
    ok("decimal point", "1.25", 75);
    // 2.1 × 60 is 126 exactly, though a binary fraction cannot hold 2.1. Rounding must not turn
    // this cell into one that is no whole second.
    ok("a tenth of a minute", "2.1", 126);
    // The comma marks decimals and never thousands: three minutes, not three thousand.
    ok("decimal zeros", "3,000", 180);
    ok("under a minute, decimal", "0,5", 30);
    bad("seconds 60", "1:60", unread);
    bad("seconds 75", "3:75", unread);
    bad("one digit of seconds", "3:5", unread);
    bad("three digits of minutes", "100:00", unread);
    bad("three digits of whole minutes", "100", unread);
    bad("whole minutes zero", "0", unread);
    bad("minutes past 59 in a time", "00:60:00", unread);
    bad("100 minutes in a time", "01:40:00", unread);
    bad("three digits of hours", "000:02:00", unread);
    bad("four parts", "0:00:02:00", unread);
    bad("nothing before the colon", ":30", unread);
    bad("no time at all", "0:00", unread);
    // A time of zero is refused in this form too. Only an empty cell means that no duration is
    // given.
    bad("no time at all in a time", "00:00:00", unread);
    bad("negative", "-1:00", unread);
    bad("negative whole minutes", "-2", unread);
    bad("letters", "abc", unread);
    bad("a unit after", "2 dk", unread);
    // These are Arabic-Indic digits for 3:00. Qt counts them as digits, so the reader must accept
    // 0 to 9 alone.
    bad("digits of another script", "٣:٠٠", unread);
    // 2.01 × 60 = 120.6 seconds, which is refused and not rounded.
    bad("a fraction that gives no whole second", "2,01", notWhole);
    bad("a third of a minute", "1.333", notWhole);
    bad("nothing after the comma", "2,", unread);
    bad("nothing before the point", ".5", unread);
    bad("two marks", "2,5.0", unread);
    bad("a decimal time", "2:30,5", unread);
    // The value would be a plain 90 seconds; it is the length of the fraction that is refused.
    bad("ten digits of a fraction", "1.5000000000", unread);
    // 0.001 × 60 = 0.06 seconds. It is no whole second either, but the reason expected is the
    // general one.
    bad("a fraction of no time", "0,001", unread);
    bad("100 minutes, decimal", "100,0", unread);
}

void TestListRead::durations() {
    QFETCH(QString, cell);
    QFETCH(int, seconds);
    QFETCH(QString, reason);
    const ReadResult r = list::readBoutList(("Kırmızı;Mavi;Süre\nA;B;" + cell + "\n").toUtf8());
    QVERIFY2(r.list, qPrintable(r.error));
    // The file loads even when its only row is bad: the list is there with no rows, and the reason
    // is in the problems.
    if (seconds < 0) {
        QCOMPARE(r.list->rows.size(), size_t(0));
        compareProblems(r, {"2|süre “" + cell.trimmed() + "” " + reason});
    } else {
        QCOMPARE(r.list->rows.size(), size_t(1));
        // No duration reads as 0 here. That cannot hide a real zero, since a cell of 0:00 has its
        // row left out.
        QCOMPARE(r.list->rows[0].durationSeconds.value_or(0), seconds);
        QCOMPARE(r.problems.size(), 0);
    }
}

void TestListRead::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << QByteArray() << "dosya boş";
    QTest::newRow("a byte-order mark alone") << kBom << "dosya boş";
    QTest::newRow("empty lines and separators") << QByteArray("\r\n\r\n;;;\r\n\t\n") << "dosya boş";
    // Empty lines are no fields: past the bound on fields, the file is still only empty.
    QTest::newRow("more empty lines than the bound on fields")
        << QByteArray(list::kMaxCells + 1, '\n') << "dosya boş";
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
                               << "ikili veri içeriyor (satır 2)";
    QTest::newRow("a NUL inside a list")
        << QByteArray("Red,Blue\nA,B\nC\0,D\n", 18) << "ikili veri içeriyor (satır 3)";
    // These bytes and the workbook's hold NULs as well. Their own messages come out only if both
    // forms are recognised before the test for binary data.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFER\0e\0d\0", 8) << "UTF-16";
    QTest::newRow("a workbook") << QByteArray("PK\x03\x04\x14\0\x06\0", 8) << "Excel";
    // The literal is split after \x81 because C is a hex digit and would be read into the escape.
    // The byte is not valid UTF-8 here, so the file falls to Windows-1254, where it has no
    // meaning.
    QTest::newRow("a byte Windows-1254 leaves undefined") << QByteArray("Red,Blue\nA,B\n\x81"
                                                                        "C,D\n")
                                                          << "0x81 baytı tanımsız (satır 3)";
    // 8E is Ž in Windows-1252 but nothing in Windows-1254.
    QTest::newRow("Ž of Windows-1252") << QByteArray("Red,Blue\n\x8E"
                                                     "A,B\n")
                                       << "0x8E baytı tanımsız (satır 2)";
    // FE is ş in Windows-1254, so without the mark this file could be read that way. The mark
    // rules that out, and the bad byte is an error.
    QTest::newRow("marked UTF-8 but not UTF-8") << kBom + QByteArray("Red,Blue\nA\xFE,B\n")
                                                << "UTF-8 olarak işaretli ama geçerli UTF-8 değil (satır 2)";
    QTest::newRow("no name columns") << utf8("Maç No,Kategori,Süre\n1,Kata,2:00\n")
                                     << "“Kırmızı” (Aka, Red) ve “Mavi” (Ao, Blue) sütunları yok";
    QTest::newRow("no blue column") << utf8("Kırmızı;Kırmızı Kulüp;Süre\nA;K;2:00\n")
                                    << "“Mavi” (Ao, Blue) sütunu yok";
    // A heading has to be one of the known names as a whole; starting with one is not enough.
    QTest::newRow("a name column not of the known names")
        << utf8("Kırmızı Sporcu,Mavi\nA,B\n") << "“Kırmızı” (Aka, Red) sütunu yok";
    QTest::newRow("a title above the header") << utf8("Turnuva 2026\nKırmızı,Mavi\nA,B\n") << "sütunları yok";
    // Kırmızı and Aka are two names of one column, so the reader cannot choose between them. The
    // columns in the message count from 1.
    QTest::newRow("a column named twice")
        << utf8("Kırmızı,Mavi,Aka\nA,B,C\n") << "“Kırmızı” sütunu iki kez var (1. ve 3. sütun)";
    // The quote swallows the rest of the file, so the line reported is the one where it opened,
    // not the last one.
    QTest::newRow("an unterminated quote at the end")
        << utf8("Kırmızı,Mavi\nA,B\nC,\"D\nE,F\n") << "tırnak (\") açılmış ama kapanmamış (satır 3)";
    QTest::newRow("an unterminated quote in the header")
        << utf8("\"Kırmızı,Mavi\nA,B\n") << "tırnak (\") açılmış ama kapanmamış (satır 1)";
    QTest::newRow("over the size limit")
        << QByteArray(list::kMaxFileBytes + 1, 'a') << "dosya çok büyük (en çok 16 MB)";
    // One row of nothing but separators, giving one field more than the bound by itself. Such a
    // row is no bout, but unlike an empty line its fields still count.
    QTest::newRow("too many fields") << "Red,Blue\n" + QByteArray(list::kMaxCells, ',')
                                     << "çok fazla alan var";
}

void TestListRead::refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    const ReadResult r = list::readBoutList(bytes);
    QVERIFY(!r.list);
    // A refused file gives one error and no list of rows, so the caller never has to deal with
    // both.
    QCOMPARE(r.problems.size(), 0);
    QVERIFY2(r.error.startsWith(kNotAList), qPrintable(r.error));
    QVERIFY2(r.error.contains(why), qPrintable(r.error));
}

// As many rows as the bound loads; one more is refused whole.
void TestListRead::rowLimit() {
    QByteArray bytes("Red;Blue\n");
    for (int i = 0; i < list::kMaxRows; ++i)
        bytes += "A;B\n";
    ReadResult r = list::readBoutList(bytes);
    QVERIFY2(r.list, qPrintable(r.error));
    QCOMPARE(r.list->rows.size(), size_t(list::kMaxRows));
    QCOMPARE(r.list->rows.back().number, list::kMaxRows);
    QCOMPARE(r.list->rows.back().line, list::kMaxRows + 1);

    r = list::readBoutList(bytes + ";\n\n"); // empty rows are no rows
    QVERIFY(r.list);
    // With one row too many nothing is loaded, not even the rows within the bound.
    r = list::readBoutList(bytes + "C;D\n");
    QVERIFY(!r.list);
    // The limit written as the language writes numbers.
    QVERIFY2(r.error.contains(QStringLiteral("çok fazla satır var (en çok 100.000 maç)")),
             qPrintable(r.error));
    i18n::use(QStringLiteral("en"));
    const list::ReadResult english = list::readBoutList(bytes + "C;D\n");
    // Set back before the check, because a failing QVERIFY2 returns at once and would leave
    // English on for the tests that follow. The message keeps the language it was made in.
    i18n::use(QStringLiteral("tr"));
    QVERIFY2(english.error.contains(QStringLiteral("there are too many rows (at most 100,000 bouts)")),
             qPrintable(english.error));
}

void TestListRead::fromFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray bytes = cp1254("Maç No;Kırmızı;Mavi\r\n1;Işık;Şen\r\n");
    const QString path = dir.filePath("kura.csv");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file closes at the end of this block, so all its bytes are on disk when it is read
        // below.
        QCOMPARE(f.write(bytes), bytes.size());
    }
    const ReadResult r = list::readBoutListFile(path);
    QVERIFY2(r.list, qPrintable(r.error));
    QCOMPARE(describe(*r.list), (QStringList{"1||Işık||Şen|||@2"}));
    QCOMPARE(r.list->encoding, list::Encoding::Windows1254);

    // Larger than the bound: refused by its size, never read (the file is sparse).
    const QString big = dir.filePath("big.csv");
    {
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(bytes) == bytes.size() && f.resize(list::kMaxFileBytes + 1));
    }
    // A pipe nobody writes to would block a reader forever.
    const QString fifo = dir.filePath("pipe.csv");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // Only the missing file lacks the usual opening words. If the pipe were opened for reading
    // before its type is known, this test would hang instead of failing.
    const QList<QPair<QString, QString>> refused{
        {dir.filePath("missing.csv"), QStringLiteral("Dosya bulunamadı")},
        {dir.path(), kNotAList + QStringLiteral("bir klasör")},
        {big, kNotAList + QStringLiteral("dosya çok büyük")},
        {fifo, kNotAList + QStringLiteral("sıradan bir dosya değil")},
    };
    for (const auto& [file, why] : refused) {
        const ReadResult no = list::readBoutListFile(file);
        QVERIFY2(!no.list && no.error.startsWith(why), qPrintable(file + ": " + no.error));
    }
}

// Every cut of a list, and random bytes after a good header: a list or an error, never both, and
// any list keeps its promises.
void TestListRead::cutsAndNoise() {
    // Holds several faults on purpose: a quoted separator, a line break in quotes, a duration of
    // 3:75 and the number 1 twice, so the cuts also pass through rows that are left out.
    const QByteArray whole =
        utf8("Maç No;Kırmızı;Mavi;Süre\r\n1;\"Yılmaz; Ali\";Veli;2:00\r\n2;Ayşe;\"a \"\"b\"\"\r\nc\";"
             "3:75\r\n;Can;Cem;\r\n1;Ece;Efe;1:00\r\n");
    QList<QByteArray> inputs;
    // Cuts by byte, from the empty file to the whole one, so some end inside a two-byte letter,
    // between CR and LF or within open quotes.
    for (qsizetype n = 0; n <= whole.size(); ++n)
        inputs << whole.left(n);
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    QRandomGenerator g(20261217);
    // Mostly bytes the reader treats specially. C4 and B1 together are ı in UTF-8, while apart
    // they break it; FD is never valid UTF-8 but is ı in Windows-1254.
    const QByteArray alphabet("\";,\t\r\n a1:\xC4\xB1\xFD");
    // The length is given because the second byte is a NUL.
    const QByteArray refusedBytes("\x81\x00", 2);
    for (int i = 0; i < 3000; ++i) {
        QByteArray bytes = utf8("Maç No;Kırmızı;Mavi;Süre\n");
        const int n = g.bounded(80);
        for (int k = 0; k < n; ++k)
            bytes += alphabet[g.bounded(int(alphabet.size()))];
        // In every twentieth input one random byte becomes a refused one. The index counts back
        // from the end by less than n, so the header is never touched; with n at 0 there is
        // nothing to replace.
        if (n && i % 20 == 0) bytes[bytes.size() - 1 - g.bounded(n)] = refusedBytes[g.bounded(2)];
        inputs << bytes;
    }
    for (const QByteArray& bytes : inputs) {
        const ReadResult r = list::readBoutList(bytes);
        // Percent-encoding keeps control and broken bytes readable in a failure message, and the
        // input can be rebuilt from it.
        const QByteArray where = bytes.toPercentEncoding();
        // Exactly one of the two must be there: a list with no error, or an error with no list.
        QVERIFY2(r.list.has_value() == r.error.isEmpty(), where.constData());
        if (!r.list) {
            QVERIFY2(r.problems.isEmpty(), where.constData());
            continue;
        }
        // An upper bound, not an exact count, since CR LF adds two here but ends one line.
        const int lines = int(bytes.count('\n') + bytes.count('\r')) + 1;
        QSet<int> numbers;
        // Starts at the header's line, so the first row must come after it. Each row must then
        // start on a later line than the one before, even where quotes hold line breaks.
        int last = 1;
        for (const BoutRow& row : r.list->rows) {
            QVERIFY2(!row.redName.isEmpty() && !row.blueName.isEmpty(), where.constData());
            // This covers numbers from the file and those from positions alike: no two loaded rows
            // may share one.
            QVERIFY2(!numbers.contains(row.number), where.constData());
            numbers.insert(row.number);
            QVERIFY2(row.line > last && row.line <= lines, where.constData());
            last = row.line;
        }
        // Problems must point below the header and inside the file, and give a reason; their order
        // is not checked.
        for (const list::Problem& p : r.problems)
            QVERIFY2(p.line > 1 && p.line <= lines && !p.reason.isEmpty(), where.constData());
    }
}

PLINTHOR_TEST_GUILESS(TestListRead)
#include "tst_list_read.moc"
