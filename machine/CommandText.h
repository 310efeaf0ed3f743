#ifndef MACHINE_COMMANDTEXT_H
#define MACHINE_COMMANDTEXT_H

#include <cstddef>
#include <cstdint>

// How the job output looks at native command text: the prefixes the converter callback acts
// on, the number behind a command, where a block of a native file is cut and how far a file
// has been read.
namespace command_text {

// Indexes of CommandPrefixTable that the output acts on.
enum Prefix : int {
    kNone = -1,
    kZSpeed = 1,         // "!VZ"
    kToolChange = 3,     // "SP"
    kWorkOffset = 6,     // "!CO"
    kProgramPause = 10,  // "!PS"
};

// Index of the first prefix the command starts with, -1 for none.
int MatchCommandPrefix(const char* text);

// The digits behind a command's prefix as a number; "-" is skipped, any other character ends
// it.
int ParseCommandNumber(const char* text);

// Bytes of a block to send: up to and including its last ";", LF or CR, the whole block when
// it holds none.
std::size_t NativeBlockLength(const char* block, std::size_t length);

// Per cent of a file read; 0 for an empty file.
int ReadPercent(std::int64_t bytesRead, std::int64_t fileLength);

}  // namespace command_text

#endif
