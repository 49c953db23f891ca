#pragma once
#include <QString>

namespace platform {

// A whole number in the original platform's syntax: optional leading blanks, an optional
// sign, then decimal digits or hexadecimal after "$" or "0x", and nothing after.
// Throws ConvertError "'<text>' is not a valid integer value" otherwise, and on overflow.
int StrToInt(const QString& text);

// A typed text as an error message quotes it: whole when short, otherwise its start and "…",
// so that the rest of the message still fits in the error box.
QString quotedInMessage(const QString& text);

} // namespace platform
