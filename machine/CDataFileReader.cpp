#include "machine/CDataFileReader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "platform/RegularFile.h"

namespace {

constexpr int kTab = 9;
constexpr int kLf = 10;
constexpr int kCr = 13;

// The first byte at or below ' ' from p on (last when there is none), eight bytes at a time:
// lines are mostly words and numbers. In a word, a byte below 0x21 sets its high bit in
// (w - 0x21..) & ~w; bytes above it may be marked too, by the borrow, so the lowest mark counts.
const char* SkipAboveBlank(const char* p, const char* last) {
    static_assert(std::endian::native == std::endian::little);
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (; last - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t marks = (word - kOnes * 0x21) & ~word & kHighBits;
        if (marks != 0) {
            return p + std::countr_zero(marks) / 8;
        }
    }
    while (p<last&& static_cast<unsigned char>(*p)> ' ') {
        ++p;
    }
    return p;
}

// read() without giving up on a signal; -1 on an error, whose errno goes to error.
ssize_t ReadSome(int fd, void* buffer, std::size_t length, int& error) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, length);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        error = errno != 0 ? errno : EIO;
    }
    return n;
}

}  // namespace

bool CDataFileReader::Open(const QString& path) {
    Close();
    struct stat st {};
    const int fd = platform::KeepIfRegularFile(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC), st);
    if (fd < 0) {
        return false;
    }
    m_fd = fd;
    m_length = st.st_size;
    m_count = 0;
    m_pos = m_end = 0;
    m_pushedBack = -1;
    m_readError = 0;
    return true;
}

void CDataFileReader::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_pos = m_end = 0;
    m_pushedBack = -1;
    m_count = 0;
    m_length = 0;
    m_readError = 0;
}

bool CDataFileReader::Refill() {
    if (m_fd < 0) {
        return false;
    }
    const ssize_t n = ReadSome(m_fd, m_buffer.data(), m_buffer.size(), m_readError);
    m_pos = 0;
    m_end = n > 0 ? static_cast<std::size_t>(n) : 0;
    return m_end > 0;
}

int CDataFileReader::NextChar() {
    if (m_pushedBack >= 0) {
        const int c = m_pushedBack;
        m_pushedBack = -1;
        return c;
    }
    if (m_count >= m_length) {
        return -1;
    }
    if (m_pos == m_end && !Refill()) {
        return -1;
    }
    ++m_count;
    return m_buffer[m_pos++];
}

std::size_t CDataFileReader::BufferedRun() const {
    if (m_pushedBack >= 0 || m_count >= m_length) {
        return 0;
    }
    return std::min(m_end - m_pos, static_cast<std::size_t>(m_length - m_count));
}

// Scanned in place, appended a piece at a time: TABs are dropped, and blanks and control
// characters before the line's first character.
int CDataFileReader::AppendBufferedRun(std::string& line, std::size_t run) {
    const char* const first = reinterpret_cast<const char*>(m_buffer.data()) + m_pos;
    const char* const last = first + run;
    const char* copied = first;  // first byte not yet appended
    const char* p = first;
    int lineEnd = -1;
    while (lineEnd < 0) {
        p = SkipAboveBlank(p, last);
        if (p == last) {
            break;
        }
        const auto byte = static_cast<unsigned char>(*p);
        const bool ends = byte == kCr || byte == kLf || byte == 0;
        if (ends || byte == kTab || (line.empty() && p == copied)) {
            line.append(copied, static_cast<std::size_t>(p - copied));
            copied = p + 1;
            lineEnd = ends ? byte : -1;
        }
        ++p;
    }
    if (lineEnd < 0) {
        line.append(copied, static_cast<std::size_t>(p - copied));
    }
    m_pos += static_cast<std::size_t>(p - first);
    m_count += p - first;
    return lineEnd;
}

// Buffered bytes are scanned a run at a time, never more than the limit leaves room for (every
// byte scanned is stored at most once); a pushed-back character, a refill and the end of the
// file go through NextChar.
bool CDataFileReader::ReadLine(std::string& line, std::size_t limit) {
    line.clear();
    for (;;) {
        int c = -1;
        if (line.size() >= limit) {
            c = NextChar();
            if (c != -1 && c != kCr && c != kLf && c != 0) {
                m_pushedBack = c;
                return true;
            }
        } else if (const std::size_t run = std::min(BufferedRun(), limit - line.size()); run > 0) {
            c = AppendBufferedRun(line, run);
            if (c < 0) {
                continue;
            }
        } else {
            c = NextChar();
            if (c > ' ' || (c > 0 && c != kTab && c != kCr && c != kLf && !line.empty())) {
                line += static_cast<char>(c);
                continue;
            }
        }
        switch (c) {
            case -1:
                return false;
            case kCr:
                m_pushedBack = NextChar();
                if (m_pushedBack == kLf) {
                    m_pushedBack = -1;
                }
                return true;
            case kLf:
            case 0:
                return true;
            default:
                break;  // a TAB, or a blank or control character before the line's first
        }
    }
}

std::size_t CDataFileReader::Read(char* buffer, std::size_t length) {
    if (length == 0) {
        return 0;
    }
    std::size_t done = 0;
    if (m_pushedBack >= 0) {
        buffer[done++] = static_cast<char>(m_pushedBack);
        m_pushedBack = -1;
    }
    const std::size_t buffered = std::min(length - done, m_end - m_pos);
    std::memcpy(buffer + done, m_buffer.data() + m_pos, buffered);
    m_pos += buffered;
    done += buffered;
    m_count += static_cast<std::int64_t>(buffered);
    while (done < length && m_fd >= 0) {
        const ssize_t n = ReadSome(m_fd, buffer + done, length - done, m_readError);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
        m_count += n;
    }
    return done;
}

std::int64_t CDataFileReader::GetLength() const {
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        return 0;
    }
    return st.st_size;
}

void CDataFileReader::Rewind() {
    if (m_fd >= 0) {
        ::lseek(m_fd, 0, SEEK_SET);
    }
    m_pos = m_end = 0;
    m_pushedBack = -1;
    m_count = 0;
    m_readError = 0;
}
