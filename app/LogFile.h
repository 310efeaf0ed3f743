#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The process log's file: opened, appended to and closed again for every write, so the file is
// complete at every moment. While the path is empty every operation does nothing.
class CLogFile {
public:
    CLogFile() = default;
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    void SetPath(std::string path) { m_path = std::move(path); }
    const std::string& GetPath() const { return m_path; }
    bool Exists() const;
    bool Open();
    // Writes the bytes as one block; a write that reports nothing written is repeated a few
    // times. An empty text writes nothing. True when every byte has reached the file.
    bool Write(std::string_view text);
    bool Close();

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
};
