#pragma once
// A check that bytes are JSON, without reading them into objects: the saved bout's state is
// spliced into its file as it was handed over, and bytes that are not JSON must never replace a
// good save with one that cannot be read.
#include <QByteArrayView>

namespace store {

// True when `json` is one JSON object (RFC 8259, UTF-8) with nothing but whitespace around it,
// and the program's JSON reader takes it inside the saved bout's envelope. One pass, no
// allocation. Stricter than that reader in places it is lax (raw control characters in text,
// unknown escapes); QJsonDocument never writes those.
bool isJsonObject(QByteArrayView json);

} // namespace store
