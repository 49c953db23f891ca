/*
 * Turns the text of a number into an int in one pass from left to right: blanks, sign, base
 * prefix, digits. Text that breaks the syntax or the range leaves through one throwing helper,
 * which quotes it shortened, so a returned value stands for the whole text.
 */
#include "convert.h"

#include <limits>

namespace core {

namespace {
[[noreturn]] void invalid(const QString& text) {
    throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(quotedInMessage(text)));
}
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}
} // namespace

int StrToInt(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // Stops text that has no digits, such as "-", "$" or "0x"; a lone "0" fails the prefix test
    // and goes on as decimal.
    if (i >= n) invalid(text);

    quint64 value = 0;
    // A minus allows one more, so -2147483648 reads while 2147483648 throws. Testing after each
    // digit keeps value below 2^36, so the quint64 cannot wrap however long the text is.
    const quint64 limit = hex ? 0xFFFFFFFFull : quint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    for (; i < n; ++i) {
        const int d = hex ? hexDigit(text.at(i))
                          : (text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')
                                 ? text.at(i).unicode() - '0'
                                 : -1);
        if (d < 0) invalid(text);
        value = value * (hex ? 16 : 10) + quint64(d);
        if (value > limit) invalid(text);
    }
    // Hexadecimal fills all 32 bits, as the original conversion does ($FFFFFFFF is -1).
    const qint64 signedValue = hex ? qint64(qint32(quint32(value))) : qint64(value);
    return int(negative ? -signedValue : signedValue);
}

QString quotedInMessage(const QString& text) {
    if (text.size() <= 40) return text;
    return text.left(32) + QChar(0x2026);
}

} // namespace core
