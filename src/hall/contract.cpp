/*
 * Converts between typed values and the topics and payloads that travel through the broker. The
 * building functions expect values that were checked before; the parsing functions check what they
 * receive and return nothing at the first breach, so no half-read message gets out. Mat names pass
 * one shared test, and since a valid name has no slash, quote or wildcard, topics and the state
 * message can be joined without escaping. The functions keep no state between calls beyond their
 * compiled patterns.
 */
#include "contract.h"

#include "core/jsonReader.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace hall {

namespace {

// Matches the whole text only because each pattern passed in went through anchoredPattern(). A
// bare [0-9.]+ would also accept "a1".
bool matchesWhole(const QRegularExpression& re, const QString& text) {
    return re.match(text).hasMatch();
}

const QRegularExpression& matNamePattern() {
    // The 32 has to stay equal to kMaxMatNameLength, which limits the input field and appears in
    // the dialog's message.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,32}")));
    return re;
}

// The folder id as the mats make it (hex), with room for another mat's way of making one.
const QRegularExpression& folderPattern() {
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,64}")));
    return re;
}

// At most five digits get through, so toInt() cannot overflow; 99999 then fails the range test.
// Signs and spaces are refused, while leading zeros are accepted: "00080" is 80.
std::optional<quint16> portOf(const QString& text) {
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,5}")));
    if (!matchesWhole(digits, text)) return std::nullopt;
    const int n = text.toInt();
    if (n < 1 || n > 65535) return std::nullopt;
    return quint16(n);
}

// setAddress() takes IPv4 text as well, so the protocol is tested too.
bool isIpv6(const QString& text) {
    QHostAddress a;
    return text.contains(QLatin1Char(':')) && a.setAddress(text) &&
           a.protocol() == QAbstractSocket::IPv6Protocol;
}

} // namespace

// Building and parsing both take the names from here. A new topic must also go into kTopics, or
// parseTopic() will not recognise it.
QByteArray topicName(Topic t) {
    switch (t) {
    case Topic::State:
        return "state";
    case Topic::Emblem:
        return "emblem";
    case Topic::Logo:
        return "logo";
    case Topic::Online:
        return "online";
    case Topic::Results:
        break;
    }
    return "results";
}

// The mat name must be valid: a slash in it would add a level, and parseTopic() would refuse the
// topic.
QByteArray topic(const QString& mat, Topic t) {
    return kTopicRoot + mat.toUtf8() + '/' + topicName(t);
}

// Each + stands for exactly one level, so this matches plinthor/v1/mats/Minder_1/state but not the
// receipts, which have another root.
QByteArray allMatsFilter() {
    return QByteArray(kTopicRoot) + "+/+";
}

std::optional<TopicParts> parseTopic(const QByteArray& topic) {
    if (!topic.startsWith(kTopicRoot)) return std::nullopt;
    const QList<QByteArray> parts = topic.mid(qstrlen(kTopicRoot)).split('/');
    // Empty parts count in the split, so a trailing slash gives three parts and is refused like
    // any extra level.
    if (parts.size() != 2) return std::nullopt;
    const QString mat = QString::fromUtf8(parts[0]);
    if (!isValidMatName(mat)) return std::nullopt;
    for (const Topic t : kTopics)
        if (topicName(t) == parts[1]) return TopicParts{mat, t};
    return std::nullopt;
}

bool isValidMatName(const QString& name) {
    return matchesWhole(matNamePattern(), name);
}

bool isValidHost(const QString& host) {
    // 253 characters is the longest DNS name in text form; the label pattern below allows 1 + 61 +
    // 1 = 63 characters.
    if (host.isEmpty() || host.size() > 253) return false;
    if (isIpv6(host)) return true;
    // Digits and dots only is meant as an IPv4 address: four decimal parts, no leading zeros.
    static const QRegularExpression numeric(QRegularExpression::anchoredPattern(QStringLiteral("[0-9.]+")));
    if (matchesWhole(numeric, host)) {
        static const QRegularExpression dotted(QRegularExpression::anchoredPattern(
            QStringLiteral("((0|[1-9][0-9]{0,2})\\.){3}(0|[1-9][0-9]{0,2})")));
        // The pattern demands four parts but lets 300 through; setAddress() is what refuses a part
        // above 255.
        QHostAddress a;
        return matchesWhole(dotted, host) && a.setAddress(host) &&
               a.protocol() == QAbstractSocket::IPv4Protocol;
    }
    // A host name: labels of letters, digits and inner hyphens.
    static const QRegularExpression name(QRegularExpression::anchoredPattern(QStringLiteral(
        "[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*")));
    return matchesWhole(name, host);
}

// The bracketed form is tried first, then a bare IPv6 address, then host with an optional port.
// Both earlier forms contain several colons, so the last step can split at the only one.
// Surrounding spaces are refused, not trimmed.
std::optional<Broker> parseBroker(const QString& text) {
    if (text.isEmpty() || text.trimmed() != text) return std::nullopt;
    Broker b;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0) return std::nullopt;
        // For "[::1]:1884" the bracket closes at index 4, so three characters give "::1" and the
        // rest is ":1884". After the bracket only a colon and a valid port may follow.
        b.host = text.mid(1, close - 1);
        if (!isIpv6(b.host)) return std::nullopt;
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) return std::nullopt;
            b.port = portOf(rest.mid(1));
            if (!b.port) return std::nullopt;
        }
        return b;
    }
    if (text.count(QLatin1Char(':')) > 1) {
        // A bare IPv6 address: its last part is never a port.
        if (!isIpv6(text)) return std::nullopt;
        b.host = text;
        return b;
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    b.host = colon < 0 ? text : text.left(colon);
    if (colon >= 0) {
        // "host:" is refused because the empty text after the colon is no port.
        b.port = portOf(text.mid(colon + 1));
        if (!b.port) return std::nullopt;
    }
    if (!isValidHost(b.host)) return std::nullopt;
    return b;
}

// Brackets are added only when a port follows, since parseBroker() also reads the bare address.
// "::1" with port 1884 becomes "[::1]:1884".
QString brokerText(const Broker& b) {
    const QString host = isIpv6(b.host) && b.port ? QStringLiteral("[%1]").arg(b.host) : b.host;
    return b.port ? QStringLiteral("%1:%2").arg(host).arg(*b.port) : host;
}

// Expects a compact object and replaces its opening brace: {"a":1} for mat A becomes
// {"mat":"A","a":1}. An empty object is two bytes long and gets no comma, giving {"mat":"A"}.
QByteArray statePayload(const QString& mat, const QByteArray& stateJson) {
    // The name is checked: it needs no escaping inside the quotes.
    QByteArray out;
    out.reserve(stateJson.size() + mat.size() + 10);
    out += "{\"mat\":\"";
    out += mat.toUtf8();
    out += '"';
    if (stateJson.size() > 2) out += ',';
    out.append(stateJson.constData() + 1, stateJson.size() - 1);
    return out;
}

std::optional<QByteArray> stateOf(const QByteArray& payload, QString* mat) {
    static const QByteArray start("{\"mat\":\"");
    if (!payload.startsWith(start)) return std::nullopt;
    // The first quote ends the name; escapes need no handling, since a name with a backslash fails
    // the check below.
    const qsizetype end = payload.indexOf('"', start.size());
    if (end < 0) return std::nullopt;
    const QString name = QString::fromUtf8(payload.mid(start.size(), end - start.size()));
    if (!isValidMatName(name)) return std::nullopt;
    QByteArray state = '{' + payload.mid(end + 1);
    // Undoes the comma of statePayload(); for an empty object there is none and "{}" is left.
    if (state.startsWith("{,")) state.remove(1, 1);
    // Parsing serves only as a check. The bytes are returned as received, and *mat is written only
    // on success.
    if (!QJsonDocument::fromJson(state).isObject()) return std::nullopt;
    if (mat) *mat = name;
    return state;
}

// Checks nothing itself: parseResult() refuses an empty header or lists of different length.
QByteArray resultPayload(const ResultMessage& r) {
    const QJsonObject o{{QStringLiteral("mat"), r.mat},
                        {QStringLiteral("folder"), r.folder},
                        {QStringLiteral("seq"), r.seq},
                        {QStringLiteral("header"), QJsonArray::fromStringList(r.header)},
                        {QStringLiteral("fields"), QJsonArray::fromStringList(r.fields)}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<ResultMessage> parseResult(const QByteArray& payload) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    ResultMessage r;
    r.mat = o.value(QStringLiteral("mat")).toString();
    r.folder = o.value(QStringLiteral("folder")).toString();
    const QJsonValue seq = o.value(QStringLiteral("seq"));
    // Whole numbers from 1 up that a double holds exactly.
    if (!seq.isDouble() || seq.toDouble() != double(seq.toInteger(-1)) || seq.toInteger(-1) < 1)
        return std::nullopt;
    r.seq = seq.toInteger();
    // Names and values belong together by position, so both lists must have the same length.
    const auto header = core::textsOf(o.value(QStringLiteral("header")));
    const auto fields = core::textsOf(o.value(QStringLiteral("fields")));
    if (!isValidMatName(r.mat) || !matchesWhole(folderPattern(), r.folder) || !header || !fields ||
        header->isEmpty() || header->size() != fields->size())
        return std::nullopt;
    r.header = *header;
    r.fields = *fields;
    return r;
}

// With seq 12 and the run [15,17], 12 and 16 are covered while 13 and 18 are not. The test for n
// >= 1 keeps 0 out when seq is 0.
bool Held::covers(qint64 n) const {
    if (n >= 1 && n <= seq) return true;
    for (const auto& [from, to] : runs)
        if (n >= from && n <= to) return true;
    return false;
}

namespace {
const QByteArray kHallRoot = "plinthor/v1/hall/";
const QByteArray kHeldName = "/held";
} // namespace

QByteArray heldTopic(const QString& mat) {
    return kHallRoot + mat.toUtf8() + kHeldName;
}

std::optional<QString> matOfHeldTopic(const QByteArray& topic) {
    if (!topic.startsWith(kHallRoot) || !topic.endsWith(kHeldName)) return std::nullopt;
    const QString mat =
        QString::fromUtf8(topic.mid(kHallRoot.size(), topic.size() - kHallRoot.size() - kHeldName.size()));
    if (!isValidMatName(mat)) return std::nullopt;
    return mat;
}

// An empty list gives {"held":[]}, which parseHeld() reads as an empty receipt, not as a failure.
QByteArray heldPayload(const QList<Held>& held) {
    QJsonArray folders;
    for (const Held& h : held) {
        QJsonArray runs;
        for (const auto& [from, to] : h.runs)
            runs.append(QJsonArray{from, to});
        folders.append(QJsonObject{{QStringLiteral("folder"), h.folder},
                                   {QStringLiteral("seq"), h.seq},
                                   {QStringLiteral("runs"), runs}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("held"), folders}}).toJson(QJsonDocument::Compact);
}

namespace {
// A whole number from `least` up that a double holds exactly.
std::optional<qint64> wholeOf(const QJsonValue& v, qint64 least) {
    // A fraction makes toInteger() fall back to -1, so 1.5 fails the comparison; -1 itself is
    // below the 0 or 1 used as `least`.
    if (!v.isDouble() || v.toDouble() != double(v.toInteger(-1)) || v.toInteger(-1) < least)
        return std::nullopt;
    return v.toInteger();
}
} // namespace

// One bad entry refuses the whole receipt, so a mat never acts on part of one.
std::optional<QList<Held>> parseHeld(const QByteArray& payload) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonValue folders = doc.object().value(QStringLiteral("held"));
    if (!folders.isArray()) return std::nullopt;
    QList<Held> out;
    for (const QJsonValue& f : folders.toArray()) {
        const QJsonObject o = f.toObject();
        Held h;
        h.folder = o.value(QStringLiteral("folder")).toString();
        const auto seq = wholeOf(o.value(QStringLiteral("seq")), 0);
        if (!matchesWhole(folderPattern(), h.folder) || !seq) return std::nullopt;
        h.seq = *seq;
        const QJsonValue runs = o.value(QStringLiteral("runs"));
        // Missing runs count as none; another type in their place is an error.
        if (!runs.isUndefined() && !runs.isArray()) return std::nullopt;
        // With seq 12 this is 13, so the first run may start at 14 at the earliest. After [15,17]
        // it is 18, and the next may start at 19.
        qint64 last = h.seq + 1; // each run above the last, with a gap
        for (const QJsonValue& r : runs.toArray()) {
            const QJsonArray pair = r.toArray();
            // An index past the end gives an undefined value, which wholeOf() refuses; the size
            // test catches pairs that are too long.
            const auto from = wholeOf(pair.at(0), 1);
            const auto to = wholeOf(pair.at(1), 1);
            if (pair.size() != 2 || !from || !to || *from > *to || *from <= last) return std::nullopt;
            h.runs.append({*from, *to});
            last = *to + 1;
        }
        if (h.runs.size() > kMaxHeldRuns) return std::nullopt;
        out.append(h);
    }
    return out;
}

// The numbers 1, 2, 3, 5, 6, 9 give seq 3 and the runs [5,6] and [9,9]; without a 1, seq stays 0
// and all go into runs. seq can grow only while there is no run, which is why the order must be
// ascending. The first number that would need a run beyond the limit ends the loop.
Held heldOf(const QString& folder, const QList<qint64>& seqs) {
    Held h;
    h.folder = folder;
    for (const qint64 n : seqs) {
        if (n < 1) continue;
        if (h.runs.isEmpty() && n == h.seq + 1)
            h.seq = n;
        else if (!h.runs.isEmpty() && n == h.runs.last().second + 1)
            h.runs.last().second = n;
        else if (h.runs.size() < kMaxHeldRuns)
            h.runs.append({n, n});
        else
            break;
    }
    return h;
}

} // namespace hall
