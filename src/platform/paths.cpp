#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString soundFolderFor(const QString& exeDir) {
    const QString beside = QDir::cleanPath(exeDir + QStringLiteral("/sesler"));
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/plinthor/sesler"));
    // A plain file of that name is no folder of cues.
    for (const QString& folder : {beside, installed})
        if (QFileInfo(folder).isDir()) return folder + QLatin1Char('/');
    return beside + QLatin1Char('/');
}

QString soundFolder() {
    return soundFolderFor(QCoreApplication::applicationDirPath());
}

} // namespace platform
