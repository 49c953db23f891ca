#pragma once
// Bytes to text. Valid UTF-8 (with or without its byte-order mark) is UTF-8; anything else is read
// as Windows-1254, what a Turkish spreadsheet writes for "CSV". Nothing is guessed past that:
// bytes that are neither are refused, with the reason.
#include "boutList.h"

#include <QByteArray>
#include <QString>

namespace list {

struct DecodedText {
    QString text; // without the byte-order mark
    Encoding encoding = Encoding::Utf8;
    bool hasBom = false;
    QString error; // why the bytes are not text, for the operator; empty when they are
};

DecodedText decodeText(const QByteArray& bytes);

// Text to the bytes of a file read as `encoding`, with the byte-order mark when it had one.
// A character that Windows-1254 does not have becomes "?".
QByteArray encodeText(const QString& text, Encoding encoding, bool bom);

} // namespace list
