/*
 * Turns the argument list into either an Options value or an Exit that ends the program; nothing
 * is printed and no window is opened here. parse() lets QCommandLineParser split the arguments,
 * answers syntax errors, help and version, then converts the values one after another and returns
 * at the first it refuses. The helpers check numbers and addresses strictly and make user text fit
 * for a one-line message. The order of the value blocks matters: the checks for --web-bind and
 * --hall read fields of the result that earlier blocks have filled. The accepted options live in
 * one static object, which setOptions() replaces and options() hands out by reference.
 */
#include "cli.h"

#include "i18n/language.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <limits>

namespace cli {
namespace {

// A fixed name, not argv[0], so messages, help and version read the same however the program was
// started.
const QString kProgram = QStringLiteral("plinthor");

// One arg() call fills both values in a single pass, so a "%1" inside the user's text is not
// replaced in its turn.
Exit usageError(const QString& message) {
    return {2, {}, i18n::translate("Cli", "%1: %2 (bkz. %1 --help)\n").arg(kProgram, message)};
}

// The user's text inside the one-line message: a control character (a pasted line break) would
// split it.
QString shown(QString text) {
    // The replacement is one UTF-16 unit like the character it replaces, so the length stays the
    // same. The parameter is a copy; the caller's text is unchanged.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = QChar(0xFFFD);
    return text;
}

// "h" becomes "-h", "web-port" becomes "--web-port".
QString dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// An unknown option as it was typed ("-platform", "--bord"), without any "=value".
QString typed(const QStringList& args, const QString& name) {
    // Starts at 1 to skip the program's name and stops at "--", because what follows it is no
    // option.
    for (qsizetype i = 1; i < args.size() && args[i] != QLatin1String("--"); ++i) {
        // "--bord=2" is cut to "--bord"; an argument without "=" comes through whole.
        QString arg = args[i].section(QLatin1Char('='), 0, 0);
        qsizetype dashes = 0;
        // At most two dashes count as the prefix, so "---x" is compared as "-x".
        while (dashes < arg.size() && dashes < 2 && arg[dashes] == QLatin1Char('-'))
            ++dashes;
        if (dashes > 0 && arg.mid(dashes) == name) return arg;
    }
    // Nothing matched as typed, so the dashes are chosen by the name's length.
    return dashed(name);
}

// Plain decimal digits only: "+1", " 1", "0x10" and "1e3" are typing slips, not numbers.
std::optional<qint64> wholeNumber(const QString& text) {
    // Anchored at the very end: "$" would let a trailing line break through.
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,18}")));
    // At least one digit, so empty text fails. At most 18, so the largest value,
    // 999999999999999999, still fits a qint64 and the conversion below cannot overflow.
    if (!digits.match(text).hasMatch()) return std::nullopt;
    // Base 10, so leading zeros do not mean octal: "010" is 10.
    return text.toLongLong();
}

// IPv4 only as four dotted decimal parts: QHostAddress also takes "192.168.1" (as 192.168.0.1)
// and leading zeros, which a mistyped address would silently turn into another one.
std::optional<QHostAddress> address(const QString& text) {
    static const QRegularExpression dotted(QRegularExpression::anchoredPattern(QStringLiteral(
        "(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})")));
    QHostAddress a;
    if (text.trimmed() != text || !a.setAddress(text)) return std::nullopt;
    // The dotted form is asked of IPv4 alone; an IPv6 address stands on setAddress()'s verdict.
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !dotted.match(text).hasMatch()) return std::nullopt;
    return a;
}

// Built on first use, so options() gives the defaults when it is called before setOptions().
Options& stored() {
    static Options o;
    return o;
}

} // namespace

std::variant<Options, Exit> parse(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(i18n::translate("Cli", "PLINTHOR: karate maçı skor tablosu."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  i18n::translate("Cli", "Bu yardımı gösterir ve çıkar."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     i18n::translate("Cli", "Sürümü gösterir ve çıkar."));
    // The last argument, the value's name, is what makes an option take a value. Help, version and
    // --hall have none and are plain flags.
    const QCommandLineOption boardScreen(
        QStringLiteral("board-screen"),
        i18n::translate("Cli", "Skor tablosunun monitörü: 0 platformun listesindeki ilkidir (varsayılan "
                               "1, ikincisi)."),
        QStringLiteral("N"));
    const QCommandLineOption webPort(QStringLiteral("web-port"),
                                     i18n::translate("Cli",
                                                     "Web görünümünü bu TCP portunda sunar, 1 ile 65535 "
                                                     "arası (verilmezse kapalı)."),
                                     QStringLiteral("PORT"));
    const QCommandLineOption webBind(QStringLiteral("web-bind"),
                                     i18n::translate("Cli",
                                                     "Web görünümünü yalnız bu IPv4 ya da IPv6 adresinde "
                                                     "sunar (varsayılan: her arayüz). --web-port ister."),
                                     i18n::translate("Cli", "ADRES"));
    const QCommandLineOption listFile(QStringLiteral("list"),
                                      i18n::translate("Cli",
                                                      "Turnuva listesini (bir CSV dosyası) başlarken "
                                                      "\"Maç listesi\" gibi yükler; kayıtlı bir listenin "
                                                      "üzerine yeniden yüklenir, sonuçlar korunur."),
                                      i18n::translate("Cli", "DOSYA"));
    const QCommandLineOption broker(QStringLiteral("broker"),
                                    i18n::translate("Cli",
                                                    "Salonun bu adresteki MQTT sunucusuna, verilen ya da "
                                                    "varsayılan portla (1883; TLS ile 8883) yayın yapar. "
                                                    "Bir minder adı ister (--mat ya da ayarlar)."),
                                    i18n::translate("Cli", "SUNUCU[:PORT]"));
    const QCommandLineOption mat(
        QStringLiteral("mat"),
        i18n::translate("Cli", "Bu minderin salondaki adı: A-Z a-z 0-9 _ - içinden 1 ile 32 "
                               "karakter."),
        i18n::translate("Cli", "AD"));
    const QCommandLineOption hallView(
        QStringLiteral("hall"), i18n::translate("Cli", "Bir minder yerine salonun görünümünü penceresiz "
                                                       "çalıştırır: sunucudaki her minder bir bakışta ve her "
                                                       "sonuç tek dosyada, web görünümünde. --broker ve "
                                                       "--web-port ister."));
    parser.addOptions({help, version, boardScreen, webPort, webBind, listFile, broker, mat, hallView});
    // "-platform" is then one unknown option, not the letters p, l, a...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    // parse() reports failure to the caller, where process() would print and end the program
    // itself. It takes the arguments directly and so needs no application object.
    if (!parser.parse(args)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return usageError(i18n::translate("Cli", "bilinmeyen seçenek '%1'")
                                  .arg(shown(typed(args, unknown.constFirst()))));
        // Qt's text for a missing value ("Missing value after '--web-port'."), without its full stop.
        QString why = parser.errorText();
        if (why.endsWith(QLatin1Char('.'))) why.chop(1);
        // The text follows "plinthor: " within a line, hence the small letter. The test guards the
        // index: an empty string has no first character.
        if (!why.isEmpty()) why[0] = why[0].toLower();
        return usageError(shown(why));
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(i18n::translate("Cli", "beklenmeyen argüman '%1'")
                              .arg(shown(parser.positionalArguments().constFirst())));

    // Help before version: whoever asks for both is still learning the options.
    if (parser.isSet(help)) {
        // Answered before any value is checked, so "--help --web-port 0" still shows the help.
        QString text = parser.helpText();
        // Without an application object Qt puts this placeholder where the program's name belongs.
        text.replace(QStringLiteral("<executable_name>"), kProgram);
        return Exit{0, text, {}};
    }
    if (parser.isSet(version))
        return Exit{0, QStringLiteral("%1 %2\n").arg(kProgram, QStringLiteral(PLINTHOR_VERSION)), {}};

    // A value given twice is refused rather than one of them picked: the operator meant one.
    for (const QCommandLineOption* o : {&boardScreen, &webPort, &webBind, &listFile, &broker, &mat}) {
        // Counts occurrences, not different values: the same port given twice is refused too. The
        // flags are not in the loop, as repeating them changes nothing.
        if (parser.values(*o).size() > 1)
            return usageError(
                i18n::translate("Cli", "%1 birden çok kez verildi").arg(dashed(o->names().constFirst())));
    }

    Options result;
    if (parser.isSet(boardScreen)) {
        const QString text = parser.value(boardScreen);
        const std::optional<qint64> n = wholeNumber(text);
        // wholeNumber() allows 18 digits, far more than an int holds; 2147483648 is refused here
        // instead of changing its value in the cast below. Whether such a monitor exists is not
        // checked.
        if (!n || *n > std::numeric_limits<int>::max())
            return usageError(
                i18n::translate("Cli", "--board-screen 0 ya da büyük bir monitör numarası ister, '%1' değil")
                    .arg(shown(text)));
        result.boardScreen = int(*n);
        // A given 1 equals the default, so the number alone cannot tell the two apart.
        // overridesOf() passes the monitor on only when this is set.
        result.boardScreenGiven = true;
    }
    if (parser.isSet(webPort)) {
        const QString text = parser.value(webPort);
        const std::optional<qint64> n = wholeNumber(text);
        // The upper bound also makes the cast to quint16 lossless.
        if (!n || *n < 1 || *n > 65535)
            return usageError(
                i18n::translate("Cli", "--web-port 1 ile 65535 arası bir port ister, '%1' değil")
                    .arg(shown(text)));
        result.webPort = quint16(*n);
    }
    if (parser.isSet(webBind)) {
        // Reads the result, not the parser, so this block has to stay after the one for
        // --web-port.
        if (!result.webPort) return usageError(i18n::translate("Cli", "--web-bind, --web-port ister"));
        const QString text = parser.value(webBind);
        const std::optional<QHostAddress> a = address(text);
        if (!a)
            return usageError(
                i18n::translate("Cli", "--web-bind bir IPv4 ya da IPv6 adresi ister, '%1' değil")
                    .arg(shown(text)));
        result.webBind = *a;
    }
    if (parser.isSet(broker)) {
        const QString text = parser.value(broker);
        result.broker = hall::parseBroker(text);
        if (!result.broker)
            return usageError(
                i18n::translate(
                    "Cli", "--broker SUNUCU ya da SUNUCU:PORT ister (port 1 ile 65535 arası), '%1' değil")
                    .arg(shown(text)));
    }
    if (parser.isSet(mat)) {
        const QString text = parser.value(mat);
        if (!hall::isValidMatName(text))
            return usageError(
                i18n::translate(
                    "Cli",
                    "--mat A-Z a-z harfleri, rakamlar, _ ve - içinden 1 ile 32 karakter ister, '%1' değil")
                    .arg(shown(text)));
        result.matName = text;
    }
    // Comes after the broker and port blocks because it tests their results. --web-bind stays
    // allowed: runHall() uses it.
    if (parser.isSet(hallView)) {
        // The hall has no bout, no windows and no name of its own.
        for (const QCommandLineOption* o : {&boardScreen, &listFile, &mat})
            if (parser.isSet(*o))
                return usageError(i18n::translate("Cli", "--hall ile %1 birlikte kullanılamaz")
                                      .arg(dashed(o->names().constFirst())));
        // runHall() dereferences the broker and the port without testing them, so neither may be
        // empty past this point.
        if (!result.broker) return usageError(i18n::translate("Cli", "--hall, --broker ister"));
        if (!result.webPort) return usageError(i18n::translate("Cli", "--hall, --web-port ister"));
        result.hall = true;
    }
    if (parser.isSet(listFile)) {
        // Read now, before any window: a file that is no list ends the start as a bad value does.
        const QString path = parser.value(listFile);
        // Below the --hall checks, so a refused combination never reads the file. The whole
        // ReadResult is kept because that is what mat.loadList() is given.
        auto read = std::make_shared<const list::ReadResult>(list::readBoutListFile(path));
        if (!read->list)
            return usageError(QStringLiteral("--list '%1': %2").arg(shown(path), shown(read->error)));
        // Path and result are set together: main() takes a non-empty path as the sign that there
        // is a result to dereference.
        result.listFile = path;
        result.list = std::move(read);
    }
    return result;
}

// Both values go in with one arg() call, so a percent sign in the folder's path is left alone.
QString folderInUseLine(const QString& folder, bool hall) {
    return (hall ? i18n::translate(
                       "Cli", "%1: salonun klasörü %2 başka bir PLINTHOR salonu tarafından kullanılıyor\n")
                 : i18n::translate("Cli", "%1: veri klasörü %2 başka bir PLINTHOR tarafından kullanılıyor\n"))
        .arg(kProgram, folder);
}

// Text for a dialog, so it may span several lines and does not carry the program's name in front
// as the other two do.
QString folderInUseBox(const QString& folder) {
    return i18n::translate("Cli", "Veri klasörü kullanımda:\n%1\n\nBu klasörde başka bir PLINTHOR çalışıyor. "
                                  "Açık olan pencereyi kullanın; ikinci bir kopya hiçbir dosyaya dokunmadan "
                                  "kapanır.")
        .arg(folder);
}

QString folderNotLockedLine(const QString& folder, const QString& why) {
    return i18n::translate("Cli", "%1: %2 klasörü kilitlenemedi (%3); ikinci bir kopyaya karşı korunmuyor\n")
        .arg(kProgram, folder, why);
}

// The reference is to the one stored object, so a later setOptions() shows through it.
const Options& options() {
    return stored();
}

// Copies the whole struct. main() has moved the list's pointer out by then, so the stored copy
// does not keep the read file alive.
void setOptions(const Options& options) {
    stored() = options;
}

} // namespace cli
