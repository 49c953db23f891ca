#pragma once
// Fonts by the original face names, with free look-alikes after them so that the same
// layout reads well on machines that lack the original faces.
#include <QColor>
#include <QFont>
#include <QString>

namespace widgets {

struct FontSpec {
    QString face;    // original face name
    int height = 11; // character height in pixels
    bool bold = false;
    QColor color;
};

// The families to try for a face: the original first, then its look-alikes, closest first.
QStringList familiesFor(const QString& face);

// The first of those families that this machine has (empty when it has none of them).
QString installedFamily(const QString& face);

QFont makeFont(const FontSpec& spec);

} // namespace widgets
