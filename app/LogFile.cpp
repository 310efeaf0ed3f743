/*
 * Appends text to a file through a C stream that Open creates, Write needs and Close or the
 * destructor releases.
 */
#include "app/LogFile.h"

#include "platform/Folders.h"

namespace {

// How often a write that reports nothing written is tried before the line is given up.
constexpr int kWriteAttempts = 3;

}  // namespace

CLogFile::~CLogFile() {
    Close();
}

bool CLogFile::Exists() const {
    return platform::FileExists(m_path);
}

bool CLogFile::Open() {
    if (m_path.empty()) {
        return false;
    }
    Close();
    m_file = std::fopen(m_path.c_str(), "ab");
    return m_file != nullptr;
}

bool CLogFile::Write(std::string_view text) {
    if (m_path.empty() || m_file == nullptr) {
        return false;
    }
    size_t done = 0;
    // Partial writes advance done without counting as failures; three empty writes in all end the
    // loop.
    for (int failures = 0; done < text.size() && failures < kWriteAttempts;) {
        const size_t n = std::fwrite(text.data() + done, 1, text.size() - done, m_file);
        if (n == 0) {
            ++failures;
            // Clears the stream's error state before the next try.
            std::clearerr(m_file);
        }
        done += n;
    }
    return done == text.size() && std::fflush(m_file) == 0;
}

bool CLogFile::Close() {
    if (m_file == nullptr) {
        return true;
    }
    const bool ok = std::fclose(m_file) == 0;
    // Set even when fclose fails, as the stream may not be closed a second time.
    m_file = nullptr;
    return ok;
}
