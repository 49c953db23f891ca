/*
 * Walks the bytes once by recursive descent: document() asks for one object, and object(), array()
 * and value() call one another for what is nested. All share the cursor m_p, which only moves
 * forward, so a failed step is not retried another way and the first false ends the whole check.
 * Nothing is stored; numbers are converted only to see whether a double can hold them.
 */
#include "jsonCheck.h"

#include <charconv>
#include <cstring>

namespace store {

namespace {

// Qt's reader refuses deeper than 1024; the envelope adds a level, and no state is near this.
constexpr int kMaxDepth = 512;

// Points into the caller's bytes, which must outlive it. The cursor is used up by document(), so
// each check needs a new Scan.
class Scan {
public:
    explicit Scan(QByteArrayView json)
        : m_p(json.data())
        , m_end(json.data() + json.size()) {}

    bool document() {
        space();
        if (!object(1)) return false;
        space();
        return m_p == m_end;
    }

private:
    bool at(char c) const { return m_p < m_end && *m_p == c; }
    bool eat(char c) {
        if (!at(c)) return false;
        ++m_p;
        return true;
    }
    void space() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }
    bool digit() const { return m_p < m_end && *m_p >= '0' && *m_p <= '9'; }
    bool digits() {
        if (!digit()) return false;
        while (digit())
            ++m_p;
        return true;
    }

    // `depth` is the level of the enclosing container, and only '{' and '[' add one. The outermost
    // object is level 1, so 512 nested levels pass and the 513th fails, which also bounds the
    // recursion.
    bool value(int depth) {
        if (m_p == m_end) return false;
        switch (*m_p) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"':
            return string();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

    bool object(int depth) {
        if (depth > kMaxDepth || !eat('{')) return false;
        space();
        // An empty object can end only here. After a comma the loop insists on another name, so
        // {"a":1,} fails at the '}'. Names are not compared, so duplicates pass.
        if (eat('}')) return true;
        for (;;) {
            space();
            if (!string()) return false;
            space();
            if (!eat(':')) return false;
            space();
            if (!value(depth)) return false;
            space();
            if (eat('}')) return true;
            if (!eat(',')) return false;
        }
    }

    bool array(int depth) {
        if (depth > kMaxDepth || !eat('[')) return false;
        space();
        if (eat(']')) return true;
        for (;;) {
            space();
            if (!value(depth)) return false;
            space();
            if (eat(']')) return true;
            if (!eat(',')) return false;
        }
    }

    bool word(const char* w) {
        const auto n = std::strlen(w);
        // The length is tested first so that memcmp() never reads past the end.
        if (size_t(m_end - m_p) < n || std::memcmp(m_p, w, n) != 0) return false;
        m_p += n;
        return true;
    }

    bool number() {
        const char* start = m_p;
        eat('-');
        // A leading zero stands alone: in 012 the scan stops after the 0, and the caller then
        // finds 1 where it needs a comma or a closing bracket.
        if (!eat('0') && !digits()) return false;
        if (eat('.') && !digits()) return false;
        if (at('e') || at('E')) {
            ++m_p;
            if (at('+') || at('-')) ++m_p;
            if (!digits()) return false;
        }
        // A number a double cannot hold (1e400, 1e-400) is refused by the reader.
        double d = 0;
        const auto [end, error] = std::from_chars(start, m_p, d);
        return error == std::errc() && end == m_p;
    }

    bool hex() {
        if (m_p == m_end) return false;
        const char c = *m_p++;
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    bool string() {
        if (!eat('"')) return false;
        while (m_p < m_end) {
            // Unsigned, because where char is signed a byte from 0x80 up would be negative and
            // fail the control character test.
            const auto c = uchar(*m_p);
            if (c == '"') {
                ++m_p;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++m_p == m_end) return false;
                switch (*m_p++) {
                case '"':
                case '\\':
                case '/':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    break;
                case 'u':
                    if (!hex() || !hex() || !hex() || !hex()) return false;
                    break;
                default:
                    return false;
                }
            } else if (c < 0x80) {
                ++m_p;
            } else if (!utf8()) {
                return false;
            }
        }
        return false;
    }

    // One well-formed UTF-8 sequence: no overlong form, no surrogate, nothing past U+10FFFF.
    bool utf8() {
        const auto c = uchar(*m_p);
        int more = 0;
        uchar lo = 0x80, hi = 0xBF; // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            // The second byte's range rules out what the lead byte alone cannot: ED A0 80 would be
            // the surrogate U+D800, but ED caps that byte at 9F.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // `more` leaves out the lead byte: E2 82 at the very end has 2 bytes left and `more` is 2,
        // so it is refused as cut short.
        if (m_end - m_p <= more) return false;
        const auto second = uchar(m_p[1]);
        if (second < lo || second > hi) return false;
        for (int i = 2; i <= more; ++i)
            if ((uchar(m_p[i]) & 0xC0) != 0x80) return false;
        m_p += more + 1;
        return true;
    }

    const char* m_p;
    const char* m_end;
};

} // namespace

// Empty input, or a bare array or number, fails at the missing '{'.
bool isJsonObject(QByteArrayView json) {
    return Scan(json).document();
}

} // namespace store
