/*
 * Parses JSON bytes and takes values out of the resulting objects, checked for type and range. A
 * bad value goes through the fail overloads, which record the first fault alone, and the read
 * hands back an empty or lowest value. Reads after a fault still return sound values as found, so
 * the results count only if ok() holds at the end.
 */
#include "jsonReader.h"

#include <QJsonArray>

#include <cmath>

namespace core {

QJsonDocument readJson(const QByteArray& bytes, QJsonParseError* error) {
    static const QByteArray mark("\xEF\xBB\xBF");
    if (bytes.indexOf(mark, 1) < 0) return QJsonDocument::fromJson(bytes, error);
    // Search and replacement both start at byte 1, so a mark at byte 0 stays. Each replaced mark
    // grows from three bytes to six, and an offset reported in error counts in this longer copy.
    QByteArray escaped = bytes.left(1) + bytes.sliced(1).replace(mark, QByteArrayLiteral("\\ufeff"));
    return QJsonDocument::fromJson(escaped, error);
}

std::optional<QStringList> textsOf(const QJsonValue& v) {
    if (!v.isArray()) return std::nullopt;
    QStringList out;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isString()) return std::nullopt;
        out.append(e.toString());
    }
    return out;
}

QJsonObject CheckedJson::object(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    // A missing key reads as Undefined, so it fails here just as a wrong type does.
    if (!v.isObject()) fail(Fault::NotObject, key);
    return v.toObject();
}

QString CheckedJson::text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString()) fail(Fault::NotText, QLatin1String(key));
    return v.toString();
}

QString CheckedJson::newerText(const QJsonObject& o, const char* key) {
    return o.contains(QLatin1String(key)) ? text(o, key) : QString();
}

bool CheckedJson::flag(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isBool()) fail(Fault::NotFlag, QLatin1String(key));
    return v.toBool();
}

int CheckedJson::integer(const QJsonObject& o, const char* key, int lo, int hi) {
    const QJsonValue v = o.value(QLatin1String(key));
    // The range is checked on the double: casting one beyond qint64 (1e300) is undefined.
    const double d = v.toDouble(-1);
    // With lo 0 and hi 10, 2.0 passes, 2.5 fails the trunc test and 11 the range.
    if (!v.isDouble() || !(d >= lo && d <= hi) || d != std::trunc(d)) {
        fail(Fault::NotInteger, QLatin1String(key), lo, hi);
        return lo;
    }
    return int(d);
}

QStringList CheckedJson::texts(const QJsonValue& v, const char* key) {
    if (!v.isArray()) {
        fail(Fault::NotList, QLatin1String(key));
        return {};
    }
    std::optional<QStringList> out = textsOf(v);
    if (!out) fail(Fault::NotTexts, QLatin1String(key));
    return out.value_or(QStringList());
}

void CheckedJson::fail(Fault fault, const QString& key, int lo, int hi) {
    // Tested here as well, so that m_words is called for the first fault only.
    if (m_ok) fail(m_words(fault, key, lo, hi));
}

void CheckedJson::fail(const QString& why) {
    if (!m_ok) return;
    m_ok = false;
    m_why = why;
}

} // namespace core
