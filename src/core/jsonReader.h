#pragma once
// Reading back the JSON the program writes (the saved bout, the journal, the saved list).
//
// QJsonDocument::fromJson loses a U+FEFF at the start of a text (it decodes each text with
// QString::fromUtf8, which takes one there for a byte-order mark): a name pasted with one would
// come back without it, and a list's row would then differ from the file it was read from. The
// same character written as the escape \ufeff is kept, so each one inside the document is read
// as that escape. Outside a text U+FEFF is no JSON either way; at the very start of the document
// it stays a byte-order mark, which the reader skips.
#include <QByteArray>
#include <QJsonDocument>

namespace core {

QJsonDocument readJson(const QByteArray& bytes, QJsonParseError* error = nullptr);

} // namespace core
