#pragma once
// Reading back the JSON the program writes (the saved bout, the journal, the saved list, the
// hall's messages and outbox).
//
// QJsonDocument::fromJson loses a U+FEFF at the start of a text (it decodes each text with
// QString::fromUtf8, which takes one there for a byte-order mark): a name pasted with one would
// come back without it, and a list's row would then differ from the file it was read from. The
// same character written as the escape \ufeff is kept, so each one inside the document is read
// as that escape. Outside a text U+FEFF is no JSON either way; at the very start of the document
// it stays a byte-order mark, which the reader skips.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <optional>

namespace core {

QJsonDocument readJson(const QByteArray& bytes, QJsonParseError* error = nullptr);

// The texts of an array that holds texts only; none for anything else.
std::optional<QStringList> textsOf(const QJsonValue& v);

// Reads a document's values one by one, each checked for its type, an integer for its range too.
// Nothing is trusted: the first fault is kept, worded by the caller's words, and the reads after
// it give empty values, so that a reader reads on to its end and asks ok() once.
class CheckedJson {
public:
    enum class Fault {
        NotObject,
        NotText,
        NotFlag,
        NotInteger, // not a whole number from lo to hi
        NotList,
        NotTexts, // a list that holds something other than texts
    };
    // The fault's words for the person reading them: the key as it is in the file, then what is
    // wrong with it.
    using Words = QString (*)(Fault fault, const QString& key, int lo, int hi);

    explicit CheckedJson(Words words)
        : m_words(words) {}

    bool ok() const { return m_ok; }
    // Empty while ok().
    const QString& why() const { return m_why; }

    QJsonObject object(const QJsonObject& o, const QString& key);
    QString text(const QJsonObject& o, const char* key);
    // A text that older files do not have: missing, it is empty.
    QString newerText(const QJsonObject& o, const char* key);
    bool flag(const QJsonObject& o, const char* key);
    int integer(const QJsonObject& o, const char* key, int lo, int hi);
    QStringList texts(const QJsonValue& v, const char* key);

    void fail(Fault fault, const QString& key, int lo = 0, int hi = 0);
    // A fault the caller words itself.
    void fail(const QString& why);

private:
    Words m_words;
    QString m_why;
    bool m_ok = true;
};

} // namespace core
