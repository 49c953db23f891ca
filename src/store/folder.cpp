/*
 * Asks Qt for the path on each call; nothing is cached.
 */
#include "folder.h"

#include <QStandardPaths>

namespace store {

QString dataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

} // namespace store
