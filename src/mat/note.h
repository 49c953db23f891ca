#pragma once
// The lines a mat's part has for the console's status bar, each with its tooltip.
#include <QString>

namespace mat {

enum class Note { Organisation, Keeping, Web, Hall };

// One part's lines, by note.
struct Notes {
    QString text[4];
    QString tip[4];
    // Whether `which` now reads `t` with tooltip `p`.
    bool is(Note which, const QString& t, const QString& p) const {
        return text[int(which)] == t && tip[int(which)] == p;
    }
    void set(Note which, const QString& t, const QString& p) {
        text[int(which)] = t;
        tip[int(which)] = p;
    }
};

} // namespace mat
