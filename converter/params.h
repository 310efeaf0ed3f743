// The parameter store: 512 signed 32-bit slots behind the public parameter ids. Modules read
// and write slots directly; clients go through the ids.
#pragma once

#include <cstdint>

namespace tolvex {

inline constexpr int32_t kParamSlotCount = 512;

// Slots of the parameters that the modules read by name.
inline constexpr int32_t PARAM_LIMIT_LOWER_X = 21;  // ids 20-23: X, Y, Z, A
inline constexpr int32_t PARAM_LIMIT_LOWER_Y = 22;
inline constexpr int32_t PARAM_LIMIT_LOWER_Z = 23;
inline constexpr int32_t PARAM_LIMIT_LOWER_A = 24;
inline constexpr int32_t PARAM_LIMIT_UPPER_X = 27;  // ids 26-29: X, Y, Z, A
inline constexpr int32_t PARAM_LIMIT_UPPER_Y = 28;
inline constexpr int32_t PARAM_LIMIT_UPPER_Z = 29;
inline constexpr int32_t PARAM_LIMIT_UPPER_A = 30;
inline constexpr int32_t PARAM_SPINDLE_SPEED = 74;     // id 1006, rpm
inline constexpr int32_t PARAM_INPUT_LANGUAGE = 76;    // id 1008, 0 = native text
inline constexpr int32_t PARAM_INITIAL_FEED = 84;      // id 1012, mm/min
inline constexpr int32_t PARAM_NATIVE_Z_SPEED = 85;    // id 1013, mm/min
inline constexpr int32_t PARAM_RAPID_OVERRIDE = 88;    // id 1014, per cent
inline constexpr int32_t PARAM_FEED_OVERRIDE = 89;     // id 1015, per cent
inline constexpr int32_t PARAM_TQL_MODE = 120;         // id 2000
inline constexpr int32_t PARAM_NATIVE_ORIGIN_X = 121;  // ids 2001-2004: X, Y, Z, A
inline constexpr int32_t PARAM_NATIVE_ORIGIN_Z = 123;
inline constexpr int32_t PARAM_PEN_DOWN_LEVEL = 127;        // id 2007, Z1
inline constexpr int32_t PARAM_PEN_UP_LEVEL = 128;          // id 2008, Z2
inline constexpr int32_t PARAM_COMMON_OFFSET_X = 141;       // ids 3001-3004: X, Y, Z, A
inline constexpr int32_t PARAM_WORK_OFFSET_G54_X = 147;     // ids 3007-3042, six slots a set
inline constexpr int32_t PARAM_DIAMETER_OFFSET_TYPE = 184;  // id 3044
inline constexpr int32_t PARAM_DECIMAL_POINT_MODE = 185;    // id 3045
inline constexpr int32_t PARAM_BLOCK_SKIP_OFF = 187;        // id 3047
inline constexpr int32_t PARAM_DIAMETER_OFFSET_1 = 188;     // ids 3048-3063: D1-D16
inline constexpr int32_t PARAM_TOOL_D_NUMBER_1 = 198;       // ids 3058-3065: T1-T8, shared
inline constexpr int32_t PARAM_LENGTH_OFFSET_1 = 208;       // ids 3068-3075: H1-H8
inline constexpr int32_t PARAM_TOOL_H_NUMBER_1 = 218;       // ids 3078-3085: T1-T8
inline constexpr int32_t PARAM_SPINDLE_CONTROL_OFF = 240;   // id 4000
inline constexpr int32_t PARAM_POSITION_X = 245;            // ids 4005-4008: X, Y, Z, A
inline constexpr int32_t PARAM_POSITION_Y = 246;
inline constexpr int32_t PARAM_POSITION_Z = 247;
inline constexpr int32_t PARAM_POSITION_A = 248;
inline constexpr int32_t PARAM_START_TOOL = 253;      // id 4013
inline constexpr int32_t PARAM_WORK_OFFSET = 254;     // id 4014, 0 = G54
inline constexpr int32_t PARAM_LENGTH_OFFSET = 256;   // id 4016
inline constexpr int32_t PARAM_XY_SPEED_LIMIT = 450;  // id 5000, mm/min
inline constexpr int32_t PARAM_Z_SPEED_LIMIT = 451;   // id 5001, mm/min

// Fills every slot with its default; done once, when the library is loaded.
void param_load_defaults();

// Slot access without conversion or notifier. The slot index is taken modulo 65536; an index
// outside the store reads 0 and is never written.
int32_t param_get(int32_t slot);
void param_set(int32_t slot, int32_t value);

// Access by public id, with the id's conversion and notifier. An unknown id: set returns -1
// and changes nothing, get returns 0.
int32_t param_set_by_id(int32_t id, int32_t value);
int32_t param_get_by_id(int32_t id);

}  // namespace tolvex
