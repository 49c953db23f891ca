#pragma once
// Where the program keeps what must outlive it: the saved bout and the results log.
#include <QString>

namespace store {

// QStandardPaths::AppLocalDataLocation: $XDG_DATA_HOME/<application name>, by default
// ~/.local/share/PLINTHOR. Not created here; the writers create it when they first write.
QString dataFolder();

inline constexpr const char* kStateFileName = "bout.json";
inline constexpr const char* kResultsFileName = "results.csv";

} // namespace store
