/*
 * Keeps a text log for one run and thins out the older ones. OpenProcessLog has to come first:
 * until it has found the folder, m_logging is false and both write methods return at once. It only
 * sets the path; each later write builds its line, cuts it and passes it to Append. One clock
 * supplies both the file name and the times within the log.
 */
#include "app/ProcessLog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/CLocaleText.h"
#include "platform/Folders.h"

namespace {

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

struct LogFileEntry {
    std::string path;
    int64_t modified;  // nanoseconds since the epoch
};

std::vector<LogFileEntry> ListLogFiles(const std::string& folder) {
    std::vector<LogFileEntry> entries;
    for (std::string& path : platform::FindFiles(folder, "txt")) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            const int64_t ns =
                static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
            entries.push_back({std::move(path), ns});
        }
    }
    // On equal times the one listed first stays the older.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.modified < b.modified; });
    return entries;
}

void CutToLine(std::string& line) {
    if (line.size() <= CProcessLog::kMaxLine) {
        return;
    }
    size_t n = CProcessLog::kMaxLine;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a
    // character's start. If a three-byte character begins at index 252, byte 253 is a continuation
    // and the line is cut to 252 bytes.
    while (n > 0 && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) {
        --n;
    }
    line.resize(n);
}

}  // namespace

std::string PadNumber(int value, int width) {
    if (width <= 0) {
        return {};
    }
    // For 7 and width 2 this builds "007" and keeps "07". A value wider than the field loses its
    // leading digits: 123 becomes "23".
    const std::string padded = std::string(static_cast<size_t>(width), '0') + std::to_string(value);
    return padded.substr(padded.size() - static_cast<size_t>(width));
}

CProcessLog::CProcessLog(LocalClock clock)
    : m_clock(clock ? std::move(clock) : LocalClock(LocalNow)) {}

std::vector<std::string> CProcessLog::OpenProcessLog(const std::string& folder) {
    std::vector<std::string> undeletable;
    m_logging = platform::FolderExists(folder);
    if (!m_logging) {
        return undeletable;
    }
    const std::vector<LogFileEntry> files = ListLogFiles(folder);
    size_t remaining = files.size();
    // Oldest first. With 300 files one is deleted, leaving 299 so that the new log makes 300. A
    // file that cannot be deleted does not lower the count, so a newer one goes in its place.
    for (size_t i = 0; i < files.size() && remaining >= kKeptFiles; ++i) {
        if (std::remove(files[i].path.c_str()) == 0) {
            --remaining;
        } else {
            undeletable.push_back(files[i].path);
        }
    }
    const std::tm t = m_clock();
    const std::string name =
        ctext::Format("%s_%s_%s_%s_%s_%s.txt", PadNumber(t.tm_year + 1900, 4).c_str(),
                      PadNumber(t.tm_mon + 1, 2).c_str(), PadNumber(t.tm_mday, 2).c_str(),
                      PadNumber(t.tm_hour, 2).c_str(), PadNumber(t.tm_min, 2).c_str(),
                      PadNumber(t.tm_sec, 2).c_str());
    m_file.SetPath(platform::JoinPath(folder, name));
    return undeletable;
}

std::string CProcessLog::TimePrefix() const {
    const std::tm t = m_clock();
    return PadNumber(t.tm_hour, 2) + ":" + PadNumber(t.tm_min, 2) + ":" + PadNumber(t.tm_sec, 2) +
           " ";
}

void CProcessLog::Append(std::string line) {
    if (m_file.Open()) {
        m_file.Write(line);
        m_file.Close();
    }
}

void CProcessLog::WriteLog(std::string_view text) {
    if (!m_logging) {
        return;
    }
    std::string line = TimePrefix() + std::string(text);
    // The cut covers the time prefix but not the line end: nine bytes go to "hh:mm:ss ", leaving
    // 244 for the text, and CR LF is added afterwards so that it is never lost.
    CutToLine(line);
    Append(line + "\r\n");
}

void CProcessLog::WriteLogRaw(std::string_view text, bool withTime) {
    if (!m_logging) {
        return;
    }
    std::string line = withTime ? TimePrefix() + std::string(text) : std::string(text);
    CutToLine(line);
    Append(std::move(line));
}
