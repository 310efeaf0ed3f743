// The three command tables of the native reader: one-letter commands, two-letter commands and
// "!" commands. A row holds the command name, its handler and its level mask.
#pragma once

#include <cstdint>

namespace tolvex {

using TqlHandler = int (*)();

inline constexpr uint8_t kLevels12 = 3;  // a command of levels 1 and 2
inline constexpr uint8_t kLevel2 = 2;    // a command of level 2 only

struct TqlRow {
    char first;
    char second;  // 0 in the one-letter table
    TqlHandler handler;
    uint8_t level_mask;
};

// The row of an upper-cased command name; a name without a row gets the end row
// {tql_ignore, levels 1 and 2}.
const TqlRow& mode1_row(int letter);
const TqlRow& pair_row(int first, int second);
const TqlRow& bang_row(int first, int second);

}  // namespace tolvex
