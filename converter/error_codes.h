// The internal error codes that error_set records. Native text and NC code give the same
// values other meanings (and TOLVEX_GetError maps them by input language), so each reader
// has its own names; a native command handler returns one of its codes as its result.
#pragma once

#include <cstdint>

namespace tolvex {

// Native text.
// A ";" inside a two-letter command name, or values a handler cannot take (a label size or a
// scaling it cannot use, a figure too large to draw).
inline constexpr int32_t kNativeErrorCommand = 1;
// A number where a command was expected, or the wrong number of parameters.
inline constexpr int32_t kNativeErrorCount = 2;
inline constexpr int32_t kNativeErrorRange = 4;  // a value out of range
inline constexpr int32_t kNativeErrorSet = 16;   // a character set that does not exist
inline constexpr int32_t kNativeErrorPolygonFull = 64;

// NC code.
inline constexpr int32_t kNcErrorRange = 1;  // number overflow or a value out of range
// Never raised; TOLVEX_GetError still maps it.
inline constexpr int32_t kNcErrorAddress = 2;
// A word without a number, an incomplete G10, a compensation or an arc without a solution.
inline constexpr int32_t kNcErrorIncomplete = 4;
// A letter or character no word takes, a G or M number above 99, a code not allowed now.
inline constexpr int32_t kNcErrorNotAccepted = 8;
inline constexpr int32_t kNcErrorNoSubprogram = 16;  // M98 without P

}  // namespace tolvex
