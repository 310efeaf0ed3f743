#ifndef PLATFORM_NAMEDLOCK_H
#define PLATFORM_NAMEDLOCK_H

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Folder of the lock files that all users and processes share: /run/lock, or /tmp where
// /run/lock cannot be written; or the folder given to SetSharedLockFolder.
std::string SharedLockFolder();

// Gives this process's shared locks a folder of their own: for a test run, whose lock names are
// of that run alone, so that its lock files go when that folder goes. Called before any lock is
// made.
void SetSharedLockFolder(std::string folder);

// A name (a printer name, say) as one component of a file name: letters, digits, '-', '_',
// blanks and non-ASCII bytes stay, every other byte becomes %XX, so the result holds no '/'
// and no "..", and different names give different components. Very long names are cut and
// carry a hash of the whole name.
std::string LockFileComponent(std::string_view name);

// A lock shared by all processes: an exclusive flock() on a lock file. The kernel releases it
// when the process holding it ends, however it ends. Inside one process a lock file has a
// single entry, held by the process: taking it again (through this object or another one for
// the same file) succeeds at once and counts, and it is given back to other processes when
// every hold has been released. An object releases only the holds it took.
class NamedLock final {
public:
    NamedLock();
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // Opens the lock file, creating it when missing. False when it cannot be opened; the lock
    // then stays closed and every wait fails.
    bool Create(const std::string& path);
    bool IsCreated() const { return m_entry != nullptr; }

    // Takes the lock, waiting up to the given time (by the platform clock). False when it was
    // not taken in time or the lock is closed.
    bool Wait(int milliseconds);
    // Gives back one hold of this object; false when it holds none.
    bool Release();
    // Gives back every hold of this object and forgets the file. Harmless when closed.
    void Close();

    struct Entry;

private:
    std::shared_ptr<Entry> m_entry;
    int m_holds = 0;
};

}  // namespace platform

#endif
