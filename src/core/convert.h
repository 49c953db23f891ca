#pragma once
// Errors an operation raises for the operator to read, and the integer syntax of the duration
// boxes. Qt Core only: the mat parses the boxes, the windows show the message.
#include <QByteArray>
#include <QString>

#include <exception>

namespace core {

class Error : public std::exception {
public:
    explicit Error(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is not a whole number.
class ConvertError : public Error {
public:
    using Error::Error;
};

// A whole number in the original platform's syntax: optional leading blanks, an optional
// sign, then decimal digits or hexadecimal after "$" or "0x", and nothing after.
// Throws ConvertError "'<text>' is not a valid integer value" otherwise, and on overflow.
int StrToInt(const QString& text);

// A typed text as an error message quotes it: whole when short, otherwise its start and "…",
// so that the rest of the message still fits in the error box.
QString quotedInMessage(const QString& text);

} // namespace core
