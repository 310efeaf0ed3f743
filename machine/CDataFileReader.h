#ifndef MACHINE_CDATAFILEREADER_H
#define MACHINE_CDATAFILEREADER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <QString>

// Buffered reading of the files the program sends to the machine and of list files: single
// characters with one character of push-back, whole lines and blocks. It counts the bytes
// handed out, so the end of the file (its length when opened) is known without asking it.
class CDataFileReader final {
public:
    CDataFileReader() = default;
    ~CDataFileReader() { Close(); }
    CDataFileReader(const CDataFileReader&) = delete;
    CDataFileReader& operator=(const CDataFileReader&) = delete;

    // Opens a regular file for reading; false when it cannot be opened.
    bool Open(const QString& path);
    void Close();

    // The next byte (0 to 255), or -1 at the end of the file or on a read error; Failed()
    // tells the two apart.
    int NextChar();
    // One line into line: it ends at LF, CR, CR LF or NUL (not stored); TABs are dropped, and
    // blanks and control characters before its first character are skipped. At most limit
    // bytes (at least 1) are stored: a longer line is cut there, its end taken with it when it
    // follows at once, and the rest comes with the next call. False at the end of the file,
    // with the characters read before it in line.
    bool ReadLine(std::string& line, std::size_t limit = std::string::npos);
    // Up to length bytes; returns how many were read (fewer at the end of the file or on a
    // read error).
    std::size_t Read(char* buffer, std::size_t length);
    // Whether a read of the file failed since it was opened: the data ended early, not at the
    // file's end. ReadError() is the errno of that failure.
    bool Failed() const { return m_readError != 0; }
    int ReadError() const { return m_readError; }
    // The file's current length, 0 without a file.
    std::int64_t GetLength() const;
    // Bytes handed out since opening or the last rewind.
    std::int64_t GetCount() const { return m_count; }
    // Back to the first byte; buffered bytes and a pushed-back character are dropped.
    void Rewind();

private:
    static constexpr std::size_t kBufferSize = 4096;

    bool Refill();
    // Bytes ReadLine may scan in the buffer: none while a character is pushed back.
    std::size_t BufferedRun() const;
    // Appends run buffered bytes of a line, up to and without its end; the line end, or -1
    // when the run ended first.
    int AppendBufferedRun(std::string& line, std::size_t run);

    int m_fd = -1;
    std::array<unsigned char, kBufferSize> m_buffer{};
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    int m_pushedBack = -1;
    std::int64_t m_count = 0;
    std::int64_t m_length = 0;
    int m_readError = 0;
};

#endif
