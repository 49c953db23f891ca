/*
 * Writes JSON tokens through a raw pointer into a byte array that is grown ahead of the writes. A
 * key or value calls separate first, then reserves its longest form, then writes without further
 * bounds checks. Text goes out as UTF-8, with escapes only where JSON or UTF-8 needs them; U+FEFF
 * leaves as its three raw bytes, the form readJson looks for.
 */
#include "jsonWriter.h"

#include <QChar>

#include <charconv>

namespace core {
namespace {

constexpr char kHex[] = "0123456789abcdef";

char* escaped(char* out, char16_t u) {
    *out++ = '\\';
    *out++ = 'u';
    *out++ = kHex[(u >> 12) & 0xf];
    *out++ = kHex[(u >> 8) & 0xf];
    *out++ = kHex[(u >> 4) & 0xf];
    *out++ = kHex[u & 0xf];
    return out;
}

} // namespace

void JsonWriter::grow(std::size_t n) {
    // The position is kept as an offset because resize may move the data, which leaves the three
    // pointers stale until they are set again. With 64 bytes, 60 used and 24 wanted, the size
    // becomes 128, the larger of 128 and 84. The size of m_out is thus room, not the length
    // written.
    const qsizetype used = m_p - m_begin;
    m_out.resize(qMax(2 * m_out.size(), used + qsizetype(n)));
    m_begin = m_out.data();
    m_p = m_begin + used;
    m_end = m_begin + m_out.size();
}

void JsonWriter::key(QStringView k) {
    separate();
    quoted(k);
    put(':');
}

void JsonWriter::string(QStringView s) {
    separate();
    quoted(s);
}

void JsonWriter::integer(qint64 n) {
    separate();
    // The longest qint64, -9223372036854775808, takes 20 characters, so to_chars has space and its
    // error code is not read.
    room(24);
    m_p = std::to_chars(m_p, m_end, n).ptr;
}

void JsonWriter::boolean(bool b) {
    separate();
    room(5);
    if (b) {
        std::memcpy(m_p, "true", 4);
        m_p += 4;
    } else {
        std::memcpy(m_p, "false", 5);
        m_p += 5;
    }
}

// Room for the worst case first: six bytes a code unit, as in \u001f or a lone surrogate.
void JsonWriter::quoted(QStringView s) {
    room(2 + 6 * std::size_t(s.size()));
    char* out = m_p;
    *out++ = '"';
    const char16_t* p = s.utf16();
    const char16_t* const end = p + s.size();
    while (p != end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                *out++ = char(u);
                continue;
            }
            switch (u) {
            case '"':
            case '\\':
                *out++ = '\\';
                *out++ = char(u);
                break;
            case '\b':
                *out++ = '\\';
                *out++ = 'b';
                break;
            case '\f':
                *out++ = '\\';
                *out++ = 'f';
                break;
            case '\n':
                *out++ = '\\';
                *out++ = 'n';
                break;
            case '\r':
                *out++ = '\\';
                *out++ = 'r';
                break;
            case '\t':
                *out++ = '\\';
                *out++ = 't';
                break;
            default:
                out = escaped(out, u);
            }
        } else if (u < 0x800) {
            *out++ = char(0xc0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3f));
        } else if (!QChar::isSurrogate(u)) {
            *out++ = char(0xe0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3f));
            *out++ = char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            // Takes the low half too, so the loop does not meet it again as a lone one: D83D DE00
            // becomes U+1F600, written F0 9F 98 80.
            const char32_t c = QChar::surrogateToUcs4(u, *p++);
            *out++ = char(0xf0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3f));
            *out++ = char(0x80 | ((c >> 6) & 0x3f));
            *out++ = char(0x80 | (c & 0x3f));
        } else {
            // A half without its partner has no valid UTF-8 form, so it is written as an escape.
            out = escaped(out, u);
        }
    }
    *out++ = '"';
    m_p = out;
}

} // namespace core
