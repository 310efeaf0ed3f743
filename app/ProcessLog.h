#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/LogFile.h"

// Zero-padded decimal: the last `width` characters of `width` zeros followed by the value.
std::string PadNumber(int value, int width);

// The process log of one run: a file YYYY_MM_DD_hh_mm_ss.txt in the process-log folder, named at
// start-up, created by the first write. Every write is a complete open-append-close. Lines are
// cut to 253 bytes (never inside a UTF-8 character) before the writer's CR LF.
class CProcessLog {
public:
    using LocalClock = std::function<std::tm()>;
    static constexpr int kKeptFiles = 300;
    static constexpr size_t kMaxLine = 253;

    // The clock gives the local time; tests pass a fixed one.
    explicit CProcessLog(LocalClock clock = {});

    // Without the folder nothing is logged for the whole run. Otherwise the oldest log files are
    // deleted until fewer than 300 remain, and the new file is named. Returns the files that
    // could not be deleted (each is skipped, so rotation always ends), for the caller to report.
    std::vector<std::string> OpenProcessLog(const std::string& folder);

    // One line with the time of day: "hh:mm:ss text" and CR LF.
    void WriteLog(std::string_view text);
    // Exactly the text (after "hh:mm:ss " when asked), with no line end of its own.
    void WriteLogRaw(std::string_view text, bool withTime);

    bool IsLogging() const { return m_logging; }
    const std::string& GetPath() const { return m_file.GetPath(); }

private:
    std::string TimePrefix() const;
    void Append(std::string line);

    LocalClock m_clock;
    bool m_logging = false;
    CLogFile m_file;
};
