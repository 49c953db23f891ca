#include "fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace widgets {
namespace {

struct LookAlike {
    QString family;
    bool heavy; // drawn bold to reach the weight of the original face
};

// Free faces from Debian's font packages (scripts/setup.sh installs them).
QList<LookAlike> lookAlikes(const QString& face) {
    if (face == QLatin1String("Tahoma")) // Tahoma's widths, within a pixel or two
        return {{QStringLiteral("DejaVu Sans Condensed"), false}, {QStringLiteral("DejaVu Sans"), false}};
    if (face == QLatin1String("Arial")) return {{QStringLiteral("Liberation Sans"), false}};
    if (face == QLatin1String("Arial Unicode MS")) return {{QStringLiteral("Liberation Sans"), false}};
    // Rounded, with digits short enough for the clock panels as Arial Rounded's are.
    if (face == QLatin1String("Arial Rounded MT Bold"))
        return {{QStringLiteral("Quicksand"), true}, {QStringLiteral("Comfortaa"), true}};
    if (face == QLatin1String("Impact")) return {{QStringLiteral("Bebas Neue"), true}};
    if (face == QLatin1String("Cooper Black")) return {{QStringLiteral("URW Bookman"), true}};
    return {};
}

// "@" selects the vertical-writing variant of a face; the face itself is what we look for.
QString baseFace(const QString& face) {
    return face.startsWith(QLatin1Char('@')) ? face.mid(1) : face;
}

} // namespace

QStringList familiesFor(const QString& face) {
    const QString base = baseFace(face);
    QStringList list{base};
    for (const LookAlike& l : lookAlikes(base))
        list << l.family;
    return list;
}

// Asking the font database costs a fontconfig substitution per family (a quarter of start-up
// when every control asked), and the answer cannot change while the program runs: it adds no
// fonts of its own, and Qt reads the system's fonts once. So each face is asked once.
QString installedFamily(const QString& face) {
    static QHash<QString, QString> known;
    const auto it = known.constFind(face);
    if (it != known.cend()) return *it;
    QString found;
    for (const QString& family : familiesFor(face))
        if (QFontDatabase::hasFamily(family)) {
            found = family;
            break;
        }
    known.insert(face, found);
    return found;
}

QFont makeFont(const FontSpec& spec) {
    const QString base = baseFace(spec.face);
    QStringList families = familiesFor(base);
    const QString installed = installedFamily(base);
    bool bold = spec.bold;
    if (!installed.isEmpty()) {
        families = families.mid(families.indexOf(installed));
        for (const LookAlike& l : lookAlikes(base))
            if (l.family == installed) bold = bold || l.heavy;
    }
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(spec.height);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace widgets
