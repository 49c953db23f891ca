#include "jsonReader.h"

namespace core {

QJsonDocument readJson(const QByteArray& bytes, QJsonParseError* error) {
    static const QByteArray mark("\xEF\xBB\xBF");
    if (bytes.indexOf(mark, 1) < 0) return QJsonDocument::fromJson(bytes, error);
    QByteArray escaped = bytes.left(1) + bytes.sliced(1).replace(mark, QByteArrayLiteral("\\ufeff"));
    return QJsonDocument::fromJson(escaped, error);
}

} // namespace core
