#include "cli.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <limits>

namespace cli {
namespace {

const QString kProgram = QStringLiteral("plinthor");

Exit usageError(const QString& message) {
    return {2, {}, QStringLiteral("%1: %2 (see %1 --help)\n").arg(kProgram, message)};
}

// The user's text inside the one-line message: a control character (a pasted line break) would
// split it.
QString shown(QString text) {
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = QChar(0xFFFD);
    return text;
}

QString dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// An unknown option as it was typed ("-platform", "--bord"), without any "=value".
QString typed(const QStringList& args, const QString& name) {
    for (qsizetype i = 1; i < args.size() && args[i] != QLatin1String("--"); ++i) {
        QString arg = args[i].section(QLatin1Char('='), 0, 0);
        qsizetype dashes = 0;
        while (dashes < arg.size() && dashes < 2 && arg[dashes] == QLatin1Char('-'))
            ++dashes;
        if (dashes > 0 && arg.mid(dashes) == name) return arg;
    }
    return dashed(name);
}

// Plain decimal digits only: "+1", " 1", "0x10" and "1e3" are typing slips, not numbers.
std::optional<qint64> wholeNumber(const QString& text) {
    // Anchored at the very end: "$" would let a trailing line break through.
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,18}")));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    return text.toLongLong();
}

// IPv4 only as four dotted decimal parts: QHostAddress also takes "192.168.1" (as 192.168.0.1)
// and leading zeros, which a mistyped address would silently turn into another one.
std::optional<QHostAddress> address(const QString& text) {
    static const QRegularExpression dotted(QRegularExpression::anchoredPattern(QStringLiteral(
        "(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})")));
    QHostAddress a;
    if (text.trimmed() != text || !a.setAddress(text)) return std::nullopt;
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !dotted.match(text).hasMatch()) return std::nullopt;
    return a;
}

Options& stored() {
    static Options o;
    return o;
}

} // namespace

std::variant<Options, Exit> parse(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("PLINTHOR: karate bout scoreboard."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption boardScreen(
        QStringLiteral("board-screen"),
        QStringLiteral("Monitor of the scoreboard: 0 is the first in the platform's list (default 1, "
                       "the second)."),
        QStringLiteral("N"));
    const QCommandLineOption webPort(QStringLiteral("web-port"),
                                     QStringLiteral("Serve the web view on this TCP port, 1 to 65535 (off "
                                                    "without it)."),
                                     QStringLiteral("PORT"));
    const QCommandLineOption webBind(QStringLiteral("web-bind"),
                                     QStringLiteral("Serve the web view on this IPv4 or IPv6 address only "
                                                    "(default: every interface). Needs --web-port."),
                                     QStringLiteral("ADDRESS"));
    const QCommandLineOption listFile(QStringLiteral("list"),
                                      QStringLiteral("Load the tournament list (a CSV file) at start, as "
                                                     "\"Maç listesi\" does; over a saved list it is loaded "
                                                     "again, results kept."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption broker(QStringLiteral("broker"),
                                    QStringLiteral("Publish to the hall's MQTT broker at this address, with "
                                                   "its port or the default one (1883; 8883 with TLS). "
                                                   "Needs a mat name (--mat or the settings)."),
                                    QStringLiteral("HOST[:PORT]"));
    const QCommandLineOption mat(QStringLiteral("mat"),
                                 QStringLiteral("This mat's name at the hall: 1 to 32 of A-Z a-z 0-9 _ -."),
                                 QStringLiteral("NAME"));
    const QCommandLineOption hallView(QStringLiteral("hall"),
                                      QStringLiteral("Run the hall's view instead of a mat, without windows: "
                                                     "every mat from the broker at a glance and every result "
                                                     "in one file, on the web view. Needs --broker and "
                                                     "--web-port."));
    parser.addOptions({help, version, boardScreen, webPort, webBind, listFile, broker, mat, hallView});
    // "-platform" is then one unknown option, not the letters p, l, a...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    if (!parser.parse(args)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return usageError(
                QStringLiteral("unknown option '%1'").arg(shown(typed(args, unknown.constFirst()))));
        // Qt's text for a missing value ("Missing value after '--web-port'."), without its full stop.
        QString why = parser.errorText();
        if (why.endsWith(QLatin1Char('.'))) why.chop(1);
        if (!why.isEmpty()) why[0] = why[0].toLower();
        return usageError(shown(why));
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            QStringLiteral("unexpected argument '%1'").arg(shown(parser.positionalArguments().constFirst())));

    // Help before version: whoever asks for both is still learning the options.
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), kProgram);
        return Exit{0, text, {}};
    }
    if (parser.isSet(version))
        return Exit{0, QStringLiteral("%1 %2\n").arg(kProgram, QStringLiteral(PLINTHOR_VERSION)), {}};

    // A value given twice is refused rather than one of them picked: the operator meant one.
    for (const QCommandLineOption* o : {&boardScreen, &webPort, &webBind, &listFile, &broker, &mat}) {
        if (parser.values(*o).size() > 1)
            return usageError(QStringLiteral("%1 given more than once").arg(dashed(o->names().constFirst())));
    }

    Options result;
    if (parser.isSet(boardScreen)) {
        const QString text = parser.value(boardScreen);
        const std::optional<qint64> n = wholeNumber(text);
        if (!n || *n > std::numeric_limits<int>::max())
            return usageError(
                QStringLiteral("--board-screen needs a monitor number from 0 up, not '%1'").arg(shown(text)));
        result.boardScreen = int(*n);
        result.boardScreenGiven = true;
    }
    if (parser.isSet(webPort)) {
        const QString text = parser.value(webPort);
        const std::optional<qint64> n = wholeNumber(text);
        if (!n || *n < 1 || *n > 65535)
            return usageError(
                QStringLiteral("--web-port needs a port from 1 to 65535, not '%1'").arg(shown(text)));
        result.webPort = quint16(*n);
    }
    if (parser.isSet(webBind)) {
        if (!result.webPort) return usageError(QStringLiteral("--web-bind needs --web-port"));
        const QString text = parser.value(webBind);
        const std::optional<QHostAddress> a = address(text);
        if (!a)
            return usageError(
                QStringLiteral("--web-bind needs an IPv4 or IPv6 address, not '%1'").arg(shown(text)));
        result.webBind = *a;
    }
    if (parser.isSet(broker)) {
        const QString text = parser.value(broker);
        result.broker = hall::parseBroker(text);
        if (!result.broker)
            return usageError(
                QStringLiteral("--broker needs HOST or HOST:PORT (a port from 1 to 65535), not '%1'")
                    .arg(shown(text)));
    }
    if (parser.isSet(mat)) {
        const QString text = parser.value(mat);
        if (!hall::isValidMatName(text))
            return usageError(
                QStringLiteral("--mat needs 1 to 32 of the letters A-Z a-z, digits, _ and -, not '%1'")
                    .arg(shown(text)));
        result.matName = text;
    }
    if (parser.isSet(hallView)) {
        // The hall has no bout, no windows and no name of its own.
        for (const QCommandLineOption* o : {&boardScreen, &listFile, &mat})
            if (parser.isSet(*o))
                return usageError(
                    QStringLiteral("--hall and %1 do not go together").arg(dashed(o->names().constFirst())));
        if (!result.broker) return usageError(QStringLiteral("--hall needs --broker"));
        if (!result.webPort) return usageError(QStringLiteral("--hall needs --web-port"));
        result.hall = true;
    }
    if (parser.isSet(listFile)) {
        // Read now, before any window: a file that is no list ends the start as a bad value does.
        const QString path = parser.value(listFile);
        auto read = std::make_shared<const list::ReadResult>(list::readBoutListFile(path));
        if (!read->list)
            return usageError(QStringLiteral("--list '%1': %2").arg(shown(path), shown(read->error)));
        result.listFile = path;
        result.list = std::move(read);
    }
    return result;
}

const Options& options() {
    return stored();
}

void setOptions(const Options& options) {
    stored() = options;
}

} // namespace cli
