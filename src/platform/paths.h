#pragma once
// Where the program finds its data files, wherever it was installed or unpacked.
#include <QString>

namespace platform {

// The folder of the sound cues, with a trailing slash: "sesler" beside the executable (a build
// or an unpacked copy) first, then the installed data folder <exe dir>/../share/plinthor/sesler,
// found relative to the executable so that any install prefix works. When neither is there, the
// one beside the executable, so that a message about a missing cue names a sensible place.
QString soundFolder();

// The same for an executable in `exeDir`.
QString soundFolderFor(const QString& exeDir);

} // namespace platform
