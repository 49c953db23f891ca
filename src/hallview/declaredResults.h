#pragma once
// The hall's results for people: one line per bout, its declared result. A bout's "end" line is
// left out, and a result declared again (a correction) replaces the one before it.
#include <QByteArray>

namespace hall {

// From the whole file as /results.csv serves it (its header first): the same header, then every
// declared result that no later declaration of the same bout replaced, each line's bytes as the
// file has them (the same quoting, guards and line ends), in the file's order.
QByteArray declaredOnly(const QByteArray& csv);

} // namespace hall
