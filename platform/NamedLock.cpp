#include "platform/NamedLock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/RegularFile.h"

namespace platform {

// One open lock file of the process, shared by every NamedLock on the same file. A child made
// by fork() inherits the entries but not their holds: the open file, and with it the lock,
// would be shared with the parent, so the child leaves inherited entries alone.
struct NamedLock::Entry {
    int fd = -1;
    pid_t owner = 0;
    dev_t device = 0;
    ino_t inode = 0;
    int holds = 0;  // holds of the whole process; the file is locked while this is above 0
    ~Entry() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

namespace {

constexpr std::size_t kMaxComponent = 200;
constexpr std::size_t kCutComponent = 180;

std::mutex g_registryMutex;
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<NamedLock::Entry>> g_registry;

bool KeepsByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ' ' || c >= 0x80;
}

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// Opens without following links and without blocking on a FIFO; other users only need to
// read the file to lock it, so a new file is made readable for all whatever the umask.
int OpenLockFile(const std::string& path) {
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.c_str(), kFlags);
        if (fd >= 0 || errno != ENOENT) {
            return fd;
        }
        fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            ::fchmod(fd, 0644);
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

std::string& GivenLockFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

std::string SharedLockFolder() {
    if (!GivenLockFolder().empty()) {
        return GivenLockFolder();
    }
    static const std::string folder =
        ::access("/run/lock", W_OK | X_OK) == 0 ? "/run/lock" : "/tmp";
    return folder;
}

void SetSharedLockFolder(std::string folder) {
    GivenLockFolder() = std::move(folder);
}

std::string LockFileComponent(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (KeepsByte(c)) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    if (out.size() > kMaxComponent) {
        char hash[20];
        std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(Fnv1a(name)));
        out.resize(kCutComponent);
        out += hash;
    }
    return out;
}

NamedLock::NamedLock() = default;

NamedLock::~NamedLock() {
    Close();
}

bool NamedLock::Create(const std::string& path) {
    Close();
    struct stat st {};
    const int fd = KeepIfRegularFile(OpenLockFile(path), st);
    if (fd < 0) {
        return false;
    }
    std::lock_guard guard(g_registryMutex);
    const auto key = std::make_pair(st.st_dev, st.st_ino);
    const pid_t self = ::getpid();
    if (auto existing = g_registry[key].lock(); existing && existing->owner == self) {
        ::close(fd);
        m_entry = std::move(existing);
        return true;
    }
    auto entry = std::make_shared<Entry>();
    entry->fd = fd;
    entry->owner = self;
    entry->device = st.st_dev;
    entry->inode = st.st_ino;
    g_registry[key] = entry;
    m_entry = std::move(entry);
    return true;
}

bool NamedLock::Wait(int milliseconds) {
    if (!m_entry || m_entry->owner != ::getpid()) {
        return false;
    }
    Clock& clock = GetClock();
    const std::int64_t start = clock.NowMs();
    for (;;) {
        {
            std::lock_guard guard(g_registryMutex);
            if (m_entry->holds > 0) {
                ++m_entry->holds;
                ++m_holds;
                return true;
            }
            if (::flock(m_entry->fd, LOCK_EX | LOCK_NB) == 0) {
                m_entry->holds = 1;
                ++m_holds;
                return true;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) {
                return false;
            }
        }
        // Strictly past the time: the clock counts whole milliseconds.
        if (milliseconds <= 0 || clock.NowMs() - start > milliseconds) {
            return false;
        }
        clock.SleepMs(1);
    }
}

bool NamedLock::Release() {
    if (!m_entry || m_holds == 0 || m_entry->owner != ::getpid()) {
        return false;
    }
    std::lock_guard guard(g_registryMutex);
    --m_holds;
    if (--m_entry->holds == 0) {
        ::flock(m_entry->fd, LOCK_UN);
    }
    return true;
}

void NamedLock::Close() {
    while (Release()) {
    }
    m_holds = 0;
    if (!m_entry) {
        return;
    }
    std::lock_guard guard(g_registryMutex);
    const auto key = std::make_pair(m_entry->device, m_entry->inode);
    m_entry.reset();
    const auto slot = g_registry.find(key);
    if (slot != g_registry.end() && slot->second.expired()) {
        g_registry.erase(slot);
    }
}

}  // namespace platform
