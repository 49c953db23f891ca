// The command line: the options a good one yields, and how a bad one ends the program.
#include "cli.h"
#include "i18n/language.h"
#include "runner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Feeds argument lists to cli::parse and checks which alternative of the returned variant comes
// back: Options when the program would start, or Exit with a status and the text for standard
// output and standard error. Rows come from the _data() functions, with line() building the
// arguments and usage() the expected error, and the function of the same name without _data runs
// once per row. The message language is shared state that parse reads when called: English is set
// before the first test, and turkish() switches it around a single parse. QHostAddress is declared
// as a meta type here because it serves as a column type.
Q_DECLARE_METATYPE(QHostAddress)

namespace {

// Puts the program name first, as in argv, then cuts at each space with no quoting: "--web-port
// 80" gives three entries. A value with a space cannot be written this way, while a line break is
// no cut and stays in its value.
QStringList line(const QString& args) {
    QStringList l{QStringLiteral("plinthor")};
    // Splitting an empty string gives one empty entry, which would reach parse as an argument;
    // without this check the row with no arguments would not test an empty command line.
    if (!args.isEmpty()) l += args.split(QLatin1Char(' '));
    return l;
}

// PLINTHOR_VERSION has to be a string literal itself, since the three pieces are joined at compile
// time.
const QString kVersion = QStringLiteral("plinthor " PLINTHOR_VERSION "\n");

// The text ends in a single line break, so comparing the whole of err with it also shows that
// nothing follows the message.
QString usage(const QString& message) {
    return QStringLiteral("plinthor: %1 (see plinthor --help)\n").arg(message);
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    // The messages below are the English ones; turkish() checks the program's own words.
    void initTestCase() { i18n::use(QStringLiteral("en")); }
    // Runs once after the last test, also when some failed.
    void cleanupTestCase() { i18n::use(QStringLiteral("tr")); }
    void options_data();
    void options();
    void exits_data();
    void exits();
    void helpNamesEveryOption();
    void aValueWithALineBreakStaysOnOneLine();
    void listReadWithTheCommandLine();
    void turkish_data();
    void turkish();
};

// Values are streamed in the order of the columns and must have exactly the column's type, which
// QTest checks only at run time; hence QString() for an empty text. A new column means a new value
// in each row here and a QFETCH in options().
void TestCli::options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("boardScreen");
    QTest::addColumn<int>("webPort"); // -1: no web view
    QTest::addColumn<QHostAddress>("webBind");
    QTest::addColumn<QString>("broker"); // brokerText of the broker given; empty: none
    QTest::addColumn<QString>("mat");    // empty: none given

    // What webBind is expected to hold whenever --web-bind is not given, even with no web port.
    // Any covers IPv4 and IPv6 together and has a protocol value of its own.
    const QHostAddress any(QHostAddress::Any);
    QTest::newRow("nothing: second monitor, no web view")
        << line({}) << 1 << -1 << any << QString() << QString();
    QTest::newRow("board screen 0 is the first, not the default")
        << line(QStringLiteral("--board-screen 0")) << 0 << -1 << any << QString() << QString();
    QTest::newRow("board screen with =")
        << line(QStringLiteral("--board-screen=3")) << 3 << -1 << any << QString() << QString();
    // A conversion that guesses the base from the prefix would read 010 as octal and give 8; the
    // value has to be 10.
    QTest::newRow("leading zeros are still decimal")
        << line(QStringLiteral("--board-screen 010")) << 10 << -1 << any << QString() << QString();
    QTest::newRow("port alone binds everywhere")
        << line(QStringLiteral("--web-port 8080")) << 1 << 8080 << any << QString() << QString();
    QTest::newRow("lowest port") << line(QStringLiteral("--web-port 1")) << 1 << 1 << any << QString()
                                 << QString();
    QTest::newRow("highest port") << line(QStringLiteral("--web-port 65535")) << 1 << 65535 << any
                                  << QString() << QString();
    QTest::newRow("IPv4 address") << line(QStringLiteral("--web-port 80 --web-bind 192.168.1.10")) << 1 << 80
                                  << QHostAddress(QStringLiteral("192.168.1.10")) << QString() << QString();
    QTest::newRow("bind before port") << line(QStringLiteral("--web-bind ::1 --web-port 80")) << 1 << 80
                                      << QHostAddress(QHostAddress::LocalHostIPv6) << QString() << QString();
    // The typed address must stay AnyIPv4 and not widen to the default Any, which would listen on
    // IPv6 as well.
    QTest::newRow("0.0.0.0 is IPv4 only, not every interface")
        << line(QStringLiteral("--web-port 80 --web-bind 0.0.0.0")) << 1 << 80
        << QHostAddress(QHostAddress::AnyIPv4) << QString() << QString();
    QTest::newRow("IPv6 with an embedded IPv4")
        << line(QStringLiteral("--web-port 80 --web-bind ::ffff:10.0.0.1")) << 1 << 80
        << QHostAddress(QStringLiteral("::ffff:10.0.0.1")) << QString() << QString();
    // The word is read as one long option, not as the short options -b, -o, -a and so on. The
    // counterpart is -platform in exits_data(), which is refused as a whole word.
    QTest::newRow("a long option after one dash")
        << line(QStringLiteral("-board-screen 4")) << 4 << -1 << any << QString() << QString();
    QTest::newRow("everything") << line(QStringLiteral("--board-screen 2 --web-port 443 --web-bind 10.1.2.3"))
                                << 2 << 443 << QHostAddress(QStringLiteral("10.1.2.3")) << QString()
                                << QString();
    QTest::newRow("broker alone") << line(QStringLiteral("--broker 192.168.1.5")) << 1 << -1 << any
                                  << QStringLiteral("192.168.1.5") << QString();
    QTest::newRow("broker with a port, and a mat")
        << line(QStringLiteral("--broker salon.local:1884 --mat Tatami_2")) << 1 << -1 << any
        << QStringLiteral("salon.local:1884") << QStringLiteral("Tatami_2");
    // Brackets keep the colons of the address apart from the one before the port. brokerText
    // writes them back when there is a port, while the bare address in the next row comes back
    // without them.
    QTest::newRow("broker in IPv6 brackets") << line(QStringLiteral("--broker=[fd00::5]:8883")) << 1 << -1
                                             << any << QStringLiteral("[fd00::5]:8883") << QString();
    // A port-like ending and an IPv6 address's last group: the address wins, no port.
    QTest::newRow("broker a bare IPv6 address") << line(QStringLiteral("--broker fd00::1883")) << 1 << -1
                                                << any << QStringLiteral("fd00::1883") << QString();
    // The hall has no column: options() looks for --hall in the arguments to know what to expect.
    QTest::newRow("the hall") << line(QStringLiteral("--hall --broker salon --web-port 8080")) << 1 << 8080
                              << any << QStringLiteral("salon") << QString();
    // 32 is the longest name accepted; exits_data() has the refused neighbour with 33.
    QTest::newRow("mat alone, 32 characters")
        << line(QStringLiteral("--mat ") + QString(32, QLatin1Char('M'))) << 1 << -1 << any << QString()
        << QString(32, QLatin1Char('M'));
}

void TestCli::options() {
    QFETCH(QStringList, args);
    QFETCH(int, boardScreen);
    QFETCH(int, webPort);
    QFETCH(QHostAddress, webBind);
    QFETCH(QString, broker);
    QFETCH(QString, mat);

    // The pointer and the reference taken below point into this variant, so it has to live to the
    // end of the test.
    const auto parsed = cli::parse(args);
    const auto* exit = std::get_if<cli::Exit>(&parsed);
    // Shows the program's own message when a good line is refused. The description can be
    // evaluated on success too, when exit is null, hence the condition. A failure returns here, so
    // the std::get below does not throw.
    QVERIFY2(!exit, exit ? qPrintable(exit->err + exit->out) : "");
    const cli::Options& o = std::get<cli::Options>(parsed);
    QCOMPARE(o.boardScreen, boardScreen);
    // -1 in the table stands for an absent port, so presence is compared first and the value only
    // when there is one. The cast is needed because QCOMPARE wants both sides of one type.
    QCOMPARE(o.webPort.has_value(), webPort >= 0);
    if (webPort >= 0) QCOMPARE(int(*o.webPort), webPort);
    // Compared apart from the address so that a mix-up of Any, AnyIPv4 and a mapped IPv6 address
    // shows up as a difference in protocol.
    QCOMPARE(o.webBind.protocol(), webBind.protocol());
    QCOMPARE(o.webBind, webBind);
    // An absent broker or mat compares as empty text. That is unambiguous because an empty
    // --broker= or --mat= is refused, as exits_data() checks.
    QCOMPARE(o.broker ? hall::brokerText(*o.broker) : QString(), broker);
    QCOMPARE(o.matName.value_or(QString()), mat);
    QCOMPARE(o.hall, args.contains(QStringLiteral("--hall")));
}

// Status 0 goes with text on standard output and nothing on standard error, status 2 with the
// reverse.
void TestCli::exits_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out"); // "help": the help text
    QTest::addColumn<QString>("err");

    const QString help = QStringLiteral("help");
    // The QString parameters let a row write {} for an empty text and still stream the type its
    // column expects.
    auto row = [](const char* name, const QString& args, int code, const QString& out, const QString& err) {
        QTest::newRow(name) << line(args) << code << out << err;
    };
    row("version", QStringLiteral("--version"), 0, kVersion, {});
    row("version, short", QStringLiteral("-v"), 0, kVersion, {});
    row("help", QStringLiteral("--help"), 0, help, {});
    row("help, short", QStringLiteral("-h"), 0, help, {});
    // This row and the next two fix which outcome wins: an unknown option over help, help over
    // version even when version comes first, and version over a bad value.
    row("help and version: help", QStringLiteral("--version --help"), 0, help, {});
    row("version wins over a bad value", QStringLiteral("--board-screen x --version"), 0, kVersion, {});
    row("an unknown option wins over help", QStringLiteral("--help --bogus"), 2, {},
        usage(QStringLiteral("unknown option '--bogus'")));

    row("board screen not a number", QStringLiteral("--board-screen x"), 2, {},
        usage(QStringLiteral("--board-screen needs a monitor number from 0 up, not 'x'")));
    // The word after --board-screen is taken as its value even though it starts with a dash;
    // otherwise the message would be about an unknown option '-1'.
    row("board screen negative", QStringLiteral("--board-screen -1"), 2, {},
        usage(QStringLiteral("--board-screen needs a monitor number from 0 up, not '-1'")));
    row("board screen with a sign", QStringLiteral("--board-screen +1"), 2, {},
        usage(QStringLiteral("--board-screen needs a monitor number from 0 up, not '+1'")));
    row("board screen hexadecimal", QStringLiteral("--board-screen 0x1"), 2, {},
        usage(QStringLiteral("--board-screen needs a monitor number from 0 up, not '0x1'")));
    row("board screen empty", QStringLiteral("--board-screen="), 2, {},
        usage(QStringLiteral("--board-screen needs a monitor number from 0 up, not ''")));
    // 2147483648 is one more than a 32-bit int holds, so it must be refused rather than wrap to a
    // negative number.
    row("board screen beyond int", QStringLiteral("--board-screen 2147483648"), 2, {},
        usage(QStringLiteral("--board-screen needs a monitor number from 0 up, not '2147483648'")));
    row("board screen missing value", QStringLiteral("--board-screen"), 2, {},
        usage(QStringLiteral("missing value after '--board-screen'")));
    row("board screen twice", QStringLiteral("--board-screen 0 --board-screen 1"), 2, {},
        usage(QStringLiteral("--board-screen given more than once")));

    row("port 0", QStringLiteral("--web-port 0"), 2, {},
        usage(QStringLiteral("--web-port needs a port from 1 to 65535, not '0'")));
    // 65536 cut to 16 bits would be 0, so the range has to be checked before the number is
    // narrowed to a port.
    row("port 65536", QStringLiteral("--web-port 65536"), 2, {},
        usage(QStringLiteral("--web-port needs a port from 1 to 65535, not '65536'")));
    row("port with letters", QStringLiteral("--web-port 80x"), 2, {},
        usage(QStringLiteral("--web-port needs a port from 1 to 65535, not '80x'")));
    // Twenty nines exceed even 64 bits; the overflow has to end in the same message, with the text
    // as typed.
    row("port huge", QStringLiteral("--web-port 99999999999999999999"), 2, {},
        usage(QStringLiteral("--web-port needs a port from 1 to 65535, not '99999999999999999999'")));
    // line() leaves the break in the value. A conversion that skips trailing white space would
    // accept it as 80; instead it is refused, and the message shows U+FFFD in its place to stay on
    // one line.
    row("port with a trailing line break", QStringLiteral("--web-port 80\n"), 2, {},
        usage(QStringLiteral("--web-port needs a port from 1 to 65535, not '80\uFFFD'")));
    row("bind with a trailing line break", QStringLiteral("--web-port 80 --web-bind 10.0.0.1\n"), 2, {},
        usage(QStringLiteral("--web-bind needs an IPv4 or IPv6 address, not '10.0.0.1\uFFFD'")));
    row("port missing value", QStringLiteral("--web-port"), 2, {},
        usage(QStringLiteral("missing value after '--web-port'")));

    row("bind without port", QStringLiteral("--web-bind 127.0.0.1"), 2, {},
        usage(QStringLiteral("--web-bind needs --web-port")));
    row("bind twice", QStringLiteral("--web-port 80 --web-bind 127.0.0.1 --web-bind ::1"), 2, {},
        usage(QStringLiteral("--web-bind given more than once")));
    // Both rules are broken here, and the repetition is reported before the missing port. Giving
    // the same address twice does not excuse it.
    row("bind twice and no port: twice", QStringLiteral("--web-bind 127.0.0.1 --web-bind 127.0.0.1"), 2, {},
        usage(QStringLiteral("--web-bind given more than once")));
    row("bind a host name", QStringLiteral("--web-port 80 --web-bind localhost"), 2, {},
        usage(QStringLiteral("--web-bind needs an IPv4 or IPv6 address, not 'localhost'")));
    row("bind three parts", QStringLiteral("--web-port 80 --web-bind 192.168.1"), 2, {},
        usage(QStringLiteral("--web-bind needs an IPv4 or IPv6 address, not '192.168.1'")));
    row("bind leading zero", QStringLiteral("--web-port 80 --web-bind 010.0.0.1"), 2, {},
        usage(QStringLiteral("--web-bind needs an IPv4 or IPv6 address, not '010.0.0.1'")));
    row("bind out of range", QStringLiteral("--web-port 80 --web-bind 256.1.1.1"), 2, {},
        usage(QStringLiteral("--web-bind needs an IPv4 or IPv6 address, not '256.1.1.1'")));
    // Brackets belong to --broker, where a port may follow; --web-bind takes the address alone
    // because its port is an option of its own.
    row("bind in brackets", QStringLiteral("--web-port 80 --web-bind [::1]"), 2, {},
        usage(QStringLiteral("--web-bind needs an IPv4 or IPv6 address, not '[::1]'")));
    row("bind with a port", QStringLiteral("--web-port 80 --web-bind 10.0.0.1:80"), 2, {},
        usage(QStringLiteral("--web-bind needs an IPv4 or IPv6 address, not '10.0.0.1:80'")));

    const QString brokerUsage =
        QStringLiteral("--broker needs HOST or HOST:PORT (a port from 1 to 65535), not '%1'");
    row("broker port 0", QStringLiteral("--broker salon:0"), 2, {}, usage(brokerUsage.arg("salon:0")));
    row("broker port 65536", QStringLiteral("--broker salon:65536"), 2, {},
        usage(brokerUsage.arg("salon:65536")));
    row("broker empty port", QStringLiteral("--broker salon:"), 2, {}, usage(brokerUsage.arg("salon:")));
    row("broker empty", QStringLiteral("--broker="), 2, {}, usage(brokerUsage.arg("")));
    row("broker a URL", QStringLiteral("--broker mqtt://salon"), 2, {},
        usage(brokerUsage.arg("mqtt://salon")));
    // Digits and dots that do not make a full IPv4 address are refused, not passed on as a host
    // name, although salon.local is accepted as one.
    row("broker three parts", QStringLiteral("--broker 10.0.1"), 2, {}, usage(brokerUsage.arg("10.0.1")));
    row("broker with a line break", QStringLiteral("--broker salon\n"), 2, {},
        usage(brokerUsage.arg(QStringLiteral("salon\uFFFD"))));
    row("hall without a broker", QStringLiteral("--hall --web-port 8080"), 2, {},
        usage(QStringLiteral("--hall needs --broker")));
    row("hall without a web port", QStringLiteral("--hall --broker salon"), 2, {},
        usage(QStringLiteral("--hall needs --web-port")));
    // A mat's own options are refused even when the hall has what it needs.
    row("hall with a mat's name", QStringLiteral("--hall --broker salon --web-port 80 --mat A"), 2, {},
        usage(QStringLiteral("--hall and --mat do not go together")));
    // The message is about the combination and not about the file, so x.csv need not exist.
    row("hall with a list", QStringLiteral("--hall --broker salon --web-port 80 --list x.csv"), 2, {},
        usage(QStringLiteral("--hall and --list do not go together")));
    row("broker twice", QStringLiteral("--broker a --broker b"), 2, {},
        usage(QStringLiteral("--broker given more than once")));
    row("broker missing value", QStringLiteral("--broker"), 2, {},
        usage(QStringLiteral("missing value after '--broker'")));
    const QString matUsage =
        QStringLiteral("--mat needs 1 to 32 of the letters A-Z a-z, digits, _ and -, not '%1'");
    row("mat empty", QStringLiteral("--mat="), 2, {}, usage(matUsage.arg("")));
    row("mat 33 characters", QStringLiteral("--mat ") + QString(33, QLatin1Char('M')), 2, {},
        usage(matUsage.arg(QString(33, QLatin1Char('M')))));
    row("mat a slash", QStringLiteral("--mat A/B"), 2, {}, usage(matUsage.arg("A/B")));
    // Ç counts as a letter in Unicode, so a test for letters in general would let it through; only
    // the ASCII ones are allowed.
    row("mat a Turkish letter", QStringLiteral("--mat Minder_Ç"), 2, {},
        usage(matUsage.arg(QStringLiteral("Minder_Ç"))));
    row("mat a wildcard", QStringLiteral("--mat #"), 2, {}, usage(matUsage.arg("#")));
    row("mat twice", QStringLiteral("--mat A --mat A"), 2, {},
        usage(QStringLiteral("--mat given more than once")));
    // The broker's secrets are settings only.
    row("no password option", QStringLiteral("--password x"), 2, {},
        usage(QStringLiteral("unknown option '--password'")));
    row("no user option", QStringLiteral("--user x"), 2, {},
        usage(QStringLiteral("unknown option '--user'")));

    // --board is the start of --board-screen, but shortened names are not completed.
    row("unknown option", QStringLiteral("--board 1"), 2, {},
        usage(QStringLiteral("unknown option '--board'")));
    // Only the name is quoted; the value after = is left out of the message.
    row("unknown option with a value", QStringLiteral("--screen=1"), 2, {},
        usage(QStringLiteral("unknown option '--screen'")));
    row("unknown short option", QStringLiteral("-x"), 2, {}, usage(QStringLiteral("unknown option '-x'")));
    row("Qt's own options are not ours", QStringLiteral("-platform offscreen"), 2, {},
        usage(QStringLiteral("unknown option '-platform'")));
    row("stray argument", QStringLiteral("--web-port 80 extra"), 2, {},
        usage(QStringLiteral("unexpected argument 'extra'")));
    // After -- the rest are plain arguments, so --help is reported as unexpected and does not
    // print the help.
    row("stray argument after --", QStringLiteral("-- --help"), 2, {},
        usage(QStringLiteral("unexpected argument '--help'")));
}

void TestCli::exits() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const auto parsed = cli::parse(args);
    const auto* exit = std::get_if<cli::Exit>(&parsed);
    QVERIFY2(exit, "the program would start");
    QCOMPARE(exit->code, code);
    // Only the first line of the help is compared here; helpNamesEveryOption() looks into the
    // rest.
    if (out == QLatin1String("help"))
        QVERIFY2(exit->out.startsWith(QLatin1String("Usage: plinthor [options]\n")), qPrintable(exit->out));
    else
        QCOMPARE(exit->out, out);
    QCOMPARE(exit->err, err);
    if (code != 0) QCOMPARE(exit->err.count(QLatin1Char('\n')), 1);
}

void TestCli::helpNamesEveryOption() {
    const auto parsed = cli::parse(line(QStringLiteral("--help")));
    const QString text = std::get<cli::Exit>(parsed).out;
    // Each entry includes the value placeholder, so renaming one in the English help fails here
    // too. The entry doubles as the failure message and names what is missing.
    for (const char* option : {"-h, --help", "-v, --version", "--board-screen <N>", "--web-port <PORT>",
                               "--web-bind <ADDRESS>", "--broker <HOST[:PORT]>", "--mat <NAME>"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
    // Qt's --help-all lists options this program refuses.
    QVERIFY(!text.contains(QLatin1String("--help-all")));
}

// Here the break is inside the value, while the rows of exits_data() have it at the end. One break
// in all, and it being the last character, together show that it is the message's own.
void TestCli::aValueWithALineBreakStaysOnOneLine() {
    const auto parsed =
        cli::parse({QStringLiteral("plinthor"), QStringLiteral("--web-port"), QStringLiteral("80\n81")});
    const cli::Exit& exit = std::get<cli::Exit>(parsed);
    QCOMPARE(exit.code, 2);
    QCOMPARE(exit.err.count(QLatin1Char('\n')), 1);
    QVERIFY(exit.err.endsWith(QLatin1Char('\n')));
}

// The list is read while the command line is: a file that is no list ends the start there, in one
// line, and a good one is handed on as read, its left-out rows with it.
void TestCli::listReadWithTheCommandLine() {
    QTemporaryDir dir;
    // The file is closed when the lambda returns, so its bytes are on disk before parse reads
    // them. A QVERIFY that fails in here leaves only the lambda; the test function goes on.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    };
    // Row 1 has both names and is kept. Row 2 has nothing between its semicolons and is left out,
    // which gives the one row and one problem checked below.
    write("good.csv", "No;Kırmızı;Mavi\n1;ALİ;VELİ\n2;;CAN\n");
    // The length is given because the data contains zero bytes: taken as a C string it would end
    // after 8 of its 10 bytes.
    write("photo.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
    // The arguments are passed as a list and not through line(), which would cut a temporary path
    // that contains a space.
    const auto parsed = cli::parse({"plinthor", "--list", dir.filePath("good.csv")});
    const auto* o = std::get_if<cli::Options>(&parsed);
    QVERIFY(o);
    QCOMPARE(o->listFile, dir.filePath("good.csv"));
    // The outer value says that a list was asked for, the inner one that the file could be read as
    // a list; both must hold before the lines below look inside.
    QVERIFY(o->list && o->list->list);
    QCOMPARE(o->list->list->rows.size(), size_t(1));
    QCOMPARE(o->list->problems.size(), 1);
    // One file exists but is no list, the other was never written. Both must give status 2 and a
    // single line that names the path as given.
    for (const QString& bad : {dir.filePath("photo.csv"), dir.filePath("missing.csv")}) {
        const auto refused = cli::parse({"plinthor", "--list", bad});
        const auto* exit = std::get_if<cli::Exit>(&refused);
        QVERIFY(exit);
        QCOMPARE(exit->code, 2);
        QVERIFY2(exit->err.startsWith(QStringLiteral("plinthor: --list '%1': ").arg(bad)),
                 qPrintable(exit->err));
        QCOMPARE(exit->err.count(QLatin1Char('\n')), 1);
    }
    const auto twice =
        cli::parse({"plinthor", "--list", dir.filePath("good.csv"), "--list", dir.filePath("good.csv")});
    QVERIFY(std::get_if<cli::Exit>(&twice));
}

// In Turkish the same mistakes are told in Turkish, the user's text and the option names as typed.
void TestCli::turkish_data() {
    // args is the plain text here, not a list as in the other tables; turkish() passes it through
    // line().
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("err"); // "": the help text is checked instead

    const auto usageTr = [](const QString& m) {
        return QStringLiteral("plinthor: %1 (bkz. plinthor --help)\n").arg(m);
    };
    QTest::newRow("unknown option") << QStringLiteral("--bogus")
                                    << usageTr(QStringLiteral("bilinmeyen seçenek '--bogus'"));
    // The Turkish sentence puts the refused value before its last word, so this row also checks
    // that the value lands in the right place when the word order differs.
    QTest::newRow("port 0") << QStringLiteral("--web-port 0")
                            << usageTr(
                                   QStringLiteral("--web-port 1 ile 65535 arası bir port ister, '0' değil"));
    QTest::newRow("twice") << QStringLiteral("--mat A --mat A")
                           << usageTr(QStringLiteral("--mat birden çok kez verildi"));
    QTest::newRow("hall with a list") << QStringLiteral("--hall --broker salon --web-port 80 --list x.csv")
                                      << usageTr(QStringLiteral("--hall ile --list birlikte kullanılamaz"));
    QTest::newRow("stray argument") << QStringLiteral("--web-port 80 extra")
                                    << usageTr(QStringLiteral("beklenmeyen argüman 'extra'"));
    QTest::newRow("help") << QStringLiteral("--help") << QString();
}

void TestCli::turkish() {
    QFETCH(QString, args);
    QFETCH(QString, err);
    // Turkish holds only for the parse, and English is back before the first check: a failed check
    // returns at once and would leave the wrong language for whatever runs next. The result
    // already carries its finished text, so switching back does not change it.
    i18n::use(QStringLiteral("tr"));
    const auto parsed = cli::parse(line(args));
    i18n::use(QStringLiteral("en"));
    const cli::Exit& exit = std::get<cli::Exit>(parsed);
    // The empty text marks the help row. It is checked by samples: a Turkish description, the
    // translated placeholder of --list, and no English left in the line about help.
    if (err.isEmpty()) {
        QCOMPARE(exit.code, 0);
        QVERIFY2(exit.out.contains(QStringLiteral("Bu yardımı gösterir ve çıkar.")), qPrintable(exit.out));
        QVERIFY2(exit.out.contains(QStringLiteral("--list <DOSYA>")), qPrintable(exit.out));
        QVERIFY(!exit.out.contains(QStringLiteral("Show this help")));
    } else {
        QCOMPARE(exit.code, 2);
        QCOMPARE(exit.err, err);
    }
}

PLINTHOR_TEST_APPLESS(TestCli)
#include "tst_cli.moc"
