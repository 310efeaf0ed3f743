/*
 * Keeps an INI text as a list of classified lines, so that comments, order and unknown lines
 * survive a load, a change and a save. Parse splits the text and Classify tags each line. Find and
 * SetString locate a header with FindSection, bound the section with SectionEnd and compare names
 * inside it. The text of a line is what Serialize writes; its kind and name serve the search and
 * must be kept in step with it.
 */
#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

std::string_view Unquote(std::string_view v) {
    // The size test keeps a single quote character from counting as both ends. Only one pair is
    // removed, and a mismatched pair stays.
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// Quotes a value that reading would otherwise change (blanks at either end, or matching quotes),
// so that whole paths come back exactly as written.
std::string Encode(std::string_view v) {
    const bool blankEdge = !v.empty() && (v.front() == ' ' || v.front() == '\t' ||
                                          v.back() == ' ' || v.back() == '\t');
    // Unquote shortening the value shows that a read would strip a pair. The value 'a', quotes
    // included, is therefore stored as "'a'", and Find takes off only the outer pair.
    if (blankEdge || Unquote(v).size() != v.size()) {
        return '"' + std::string(v) + '"';
    }
    return std::string(v);
}

bool HasLineBreak(std::string_view s) {
    // The length is given because the set itself holds a NUL, at which a plain C string would end.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

// write may take fewer bytes than asked, so the loop goes on from the bytes already done. An
// interrupted call is repeated; a count of zero is a failure, so the loop cannot spin.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool IniFile::Load(const std::string& path) {
    m_lines.clear();
    m_bom = false;
    if (path.empty()) {
        return true;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // ENOTDIR means that something above the file is not a folder, so the file cannot exist.
        // Other errors, such as a lack of permission, leave that open and count as failure.
        return errno == ENOENT || errno == ENOTDIR;
    }
    // Refused before opening, since opening a named pipe could wait for a writer.
    if (!S_ISREG(st.st_mode)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return false;
    }
    Parse(text);
    return true;
}

void IniFile::Parse(std::string_view text) {
    m_lines.clear();
    // The mark is remembered for Serialize and removed here, as it would otherwise hide a "[" at
    // the start of the first line.
    m_bom = text.starts_with("\xEF\xBB\xBF");
    if (m_bom) {
        text.remove_prefix(3);
    }
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == text.npos) {
            m_lines.push_back(Classify(std::string(text.substr(start))));
            break;
        }
        m_lines.push_back(Classify(std::string(text.substr(start, end - start))));
        // CR LF is one break and takes 2 characters, a lone CR or LF takes 1. In "a\r\nb" the
        // break is at 1 and the next line starts at 3. A break that ends the text adds no empty
        // line.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

IniFile::Line IniFile::Classify(std::string text) {
    Line line;
    const std::string_view t = Trim(text);
    if (t.starts_with('[')) {
        const size_t close = t.find(']');
        // A line with "[" but no "]" stays Other, even when it holds "=".
        if (close != t.npos) {
            line.kind = Line::Kind::Section;
            line.name = Trim(t.substr(1, close - 1));
        }
    } else if (!t.starts_with(';')) {
        const size_t eq = t.find('=');
        if (eq != t.npos && !Trim(t.substr(0, eq)).empty()) {
            line.kind = Line::Kind::Entry;
            line.name = Trim(t.substr(0, eq));
        }
    }
    // The text is moved last, because t is a view into it.
    line.text = std::move(text);
    return line;
}

std::string IniFile::Serialize() const {
    std::string out = m_bom ? "\xEF\xBB\xBF" : "";
    for (const Line& line : m_lines) {
        out += line.text;
        out += "\r\n";
    }
    return out;
}

bool IniFile::Save(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    static std::atomic<unsigned> counter{0};
    struct stat old {};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    // The temporary name is short whatever the file's name, so every name the file system takes
    // can be saved.
    const size_t slash = path.rfind('/');
    // The temporary file shares the target's folder because rename cannot cross file systems.
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + ".ini-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
               ".tmp";
        // O_EXCL makes the open fail when the name is taken, and the loop then tries the next
        // counter value.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, Serialize());
    // A new file gets default permissions; copying the old mode keeps a file of mode 0600 from
    // becoming readable to others when it is replaced.
    if (ok && existed) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    // The data is forced to disk before the rename, so that after a crash the path does not name a
    // file whose contents were never stored.
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even when an earlier step has failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}

size_t IniFile::FindSection(std::string_view section) const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Line::Kind::Section && EqualNoCase(m_lines[i].name, section)) {
            return i;
        }
    }
    return m_lines.size();
}

size_t IniFile::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Line::Kind::Section) {
        ++i;
    }
    return i;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    const size_t header = FindSection(section);
    if (header == m_lines.size()) {
        return std::nullopt;
    }
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Line::Kind::Entry && EqualNoCase(line.name, key)) {
            const std::string_view text = line.text;
            // Only the first "=" separates, so "a=b=c" gives the key a and the value "b=c".
            return std::string(Unquote(Trim(text.substr(text.find('=') + 1))));
        }
    }
    return std::nullopt;
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
    return Find(section, key).value_or(std::string(defaultValue));
}

bool IniFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || Trim(key).empty() ||
        key.find('=') != key.npos) {
        return false;
    }
    size_t header = FindSection(section);
    if (header == m_lines.size()) {
        // header equals the old line count, which is now the index of the new header, so the steps
        // below see an empty section at the end.
        m_lines.push_back(Classify("[" + std::string(section) + "]"));
    }
    const size_t end = SectionEnd(header);
    size_t insertAt = header + 1;
    for (size_t i = header + 1; i < end; ++i) {
        Line& line = m_lines[i];
        if (line.kind != Line::Kind::Entry) {
            continue;
        }
        if (EqualNoCase(line.name, key)) {
            // The name keeps the spelling already in the file, and the line's kind and name stay
            // valid without a new Classify.
            line.text = line.name + "=" + Encode(value);
            return true;
        }
        // Follows the last entry, so a new key lands before blank lines or comments that close the
        // section. With the header at 0, an entry at 1 and a blank line at 2, it goes in at 2.
        insertAt = i + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<ptrdiff_t>(insertAt),
                   Classify(std::string(key) + "=" + Encode(value)));
    return true;
}

std::optional<long long> ParseWholeNumber(std::string_view text, long long low, long long high) {
    std::string_view digits = Trim(text);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    // Refuses a second sign or a blank after the sign, as in "+-5" or "- 5".
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
        return std::nullopt;
    }
    unsigned long long magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    // Magnitudes beyond the long long range are refused before they are negated.
    constexpr unsigned long long kMaxMagnitude = 1ull << 63;
    // The negative side reaches one further: 2^63 is accepted with a minus sign, but only 2^63 - 1
    // without one.
    if (magnitude > (negative ? kMaxMagnitude : kMaxMagnitude - 1)) {
        return std::nullopt;
    }
    // Negating in unsigned arithmetic wraps instead of overflowing: 5 becomes 2^64 - 5, which
    // converts to -5. Negating 2^63 as a long long would have no valid result.
    const long long value =
        negative ? static_cast<long long>(0ull - magnitude) : static_cast<long long>(magnitude);
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace platform
