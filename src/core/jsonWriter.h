#pragma once
// Compact JSON written straight into bytes: the same bytes QJsonDocument::toJson(Compact) makes of
// the same object, without building a QJsonObject first. The saved state and the web view's state
// are written on every change, on the GUI thread.
//
// QJsonObject keeps its keys sorted and writes them in that order; the caller gives each object's
// keys in that same order. It is QString's operator<: UTF-16 code units compared one by one, and
// a key before every longer one it begins. So "B" < "a", "tenths" < "tenthsClock", "ı" (U+0131)
// after "z", and a character from U+10000 up (a surrogate pair, D800..DBFF first) before any of
// U+E000..U+FFFF, unlike in UTF-8.
//
// Strings (keys and values) are escaped as Qt's writer escapes them:
//   \" and \\ for a quote and a backslash;
//   \b \f \n \r \t for U+0008 U+000C U+000A U+000D U+0009;
//   \u00xx for any other code unit below U+0020, in small hex digits (\u001f);
//   \uxxxx for a surrogate without its pair, in small hex digits (\ud83d);
//   UTF-8 for everything else: "/", U+007F, U+2028, U+FFFF and whole pairs among it.
// Integers as QByteArray::number() writes them, and true and false.
#include <QByteArray>
#include <QStringView>

#include <cstddef>
#include <cstring>
#include <utility>

namespace core {

class JsonWriter {
public:
    // Room for `reserve` bytes first: a state written within it is written with no call into Qt.
    explicit JsonWriter(qsizetype reserve = 1024) {
        m_out.resize(qMax<qsizetype>(reserve, 16));
        m_begin = m_p = m_out.data();
        m_end = m_begin + m_out.size();
    }

    void beginObject() {
        separate();
        put('{');
    }
    void endObject() { put('}'); }
    void beginArray() {
        separate();
        put('[');
    }
    void endArray() { put(']'); }

    // A member's key as a literal: ASCII with nothing to escape.
    template <std::size_t N> void key(const char (&literal)[N]) {
        separate();
        room(N + 2);
        *m_p++ = '"';
        std::memcpy(m_p, literal, N - 1);
        m_p += N - 1;
        *m_p++ = '"';
        *m_p++ = ':';
    }
    // Any key, escaped as a string is.
    void key(QStringView k);

    void string(QStringView s);
    void integer(qint64 n);
    void boolean(bool b);

    // The bytes so far; the writer is empty afterwards.
    QByteArray take() {
        m_out.resize(m_p - m_begin);
        m_begin = m_p = m_end = nullptr;
        return std::move(m_out);
    }

private:
    // A comma before a key or a value unless it opens its object or array, or follows its key.
    void separate() {
        if (m_p == m_begin) return;
        const char last = m_p[-1];
        if (last != '{' && last != '[' && last != ':') put(',');
    }
    void put(char c) {
        room(1);
        *m_p++ = c;
    }
    void room(std::size_t n) {
        if (std::size_t(m_end - m_p) < n) grow(n);
    }
    void grow(std::size_t n);
    void quoted(QStringView s);

    QByteArray m_out; // written up to m_p, sized to its room
    char* m_begin = nullptr;
    char* m_p = nullptr;
    char* m_end = nullptr;
};

} // namespace core
