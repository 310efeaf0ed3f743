#include "machine/CommandText.h"

namespace command_text {
namespace {

// Three bytes each: a command matches when its first two characters are the entry's and the
// entry's third byte is NUL or the command's third character.
constexpr char kCommandPrefixTable[][3] = {
    {'!', 'Z', 'Z'}, {'!', 'V', 'Z'}, {'!', 'M', 'C'}, {'S', 'P', '\0'},
    {'!', 'R', 'D'}, {'!', 'S', 'L'}, {'!', 'C', 'O'}, {'!', 'T', 'A'},
    {'!', 'T', 'C'}, {'!', 'T', 'L'}, {'!', 'P', 'S'},
};

bool Matches(const char (&prefix)[3], const char* text) {
    if (text[0] != prefix[0] || text[1] != prefix[1]) {
        return false;
    }
    return prefix[2] == '\0' || text[2] == prefix[2];
}

}  // namespace

int MatchCommandPrefix(const char* text) {
    int index = 0;
    for (const auto& prefix : kCommandPrefixTable) {
        if (Matches(prefix, text)) {
            return index;
        }
        ++index;
    }
    return kNone;
}

int ParseCommandNumber(const char* text) {
    // Far beyond any command number; further digits no longer change the value.
    constexpr int kLargest = 100'000'000;
    int value = 0;
    for (const char* p = text; (*p >= '0' && *p <= '9') || *p == '-'; ++p) {
        if (*p != '-' && value < kLargest) {
            value = value * 10 + (*p - '0');
        }
    }
    return value;
}

std::size_t NativeBlockLength(const char* block, std::size_t length) {
    for (std::size_t n = length; n > 0; --n) {
        const char c = block[n - 1];
        if (c == ';' || c == '\n' || c == '\r') {
            return n;
        }
    }
    return length;
}

int ReadPercent(std::int64_t bytesRead, std::int64_t fileLength) {
    if (fileLength <= 0) {
        return 0;
    }
    return static_cast<int>(bytesRead * 100 / fileLength);
}

}  // namespace command_text
