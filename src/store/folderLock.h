#pragma once
// One program per data folder. The lock is flock() on a file in the folder, held open for the
// process's life: the kernel lets it go when the process ends in any way, a SIGKILL or a crash
// included, so a lock is never left stale, and it belongs to the open file, not to a process
// id that a later process may be given.
#include <QString>

namespace store {

class FolderLock {
public:
    enum class Outcome {
        Held,  // this process has the folder
        InUse, // another process has it
        Failed // no lock could be made (why() says why); nothing is known of other processes
    };

    // Takes the lock at once, without waiting. A lock file that is there is opened as it is;
    // only a folder without one gets it (and the folder itself, when missing) made.
    explicit FolderLock(const QString& folder);
    ~FolderLock(); // lets the lock go
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    static constexpr const char* kFileName = "plinthor.lock";

    Outcome outcome() const { return m_outcome; }
    const QString& folder() const { return m_folder; }
    const QString& why() const { return m_why; }

private:
    QString m_folder;
    QString m_why;
    Outcome m_outcome = Outcome::Failed;
    int m_fd = -1;
};

} // namespace store
