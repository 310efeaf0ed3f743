#include "params.h"

#include <algorithm>
#include <array>
#include <limits>

#include "blocks.h"
#include "motion.h"
#include "offsets.h"
#include "spindle_feed.h"
#include "z_levels.h"

namespace tolvex {
namespace {

enum class ParamDirection { kSet, kGet };

// Rewrites a value in place between its public form and its stored form.
using ParamConverter = void (*)(int32_t* value, ParamDirection direction);
// Tells the module that reads a slot that it changed; called after the slot was written.
using ParamNotifier = void (*)(int32_t slot, int32_t value);

// Speed codes: 10 and 30 are stored as 1 and 2; everything else is stored as 0 and reads 5.
void speed_code_convert(int32_t* value, ParamDirection direction) {
    if (direction == ParamDirection::kSet) {
        *value = *value == 10 ? 1 : *value == 30 ? 2 : 0;
    } else {
        *value = *value == 1 ? 10 : *value == 2 ? 30 : 5;
    }
}

constexpr int32_t kNoStorage = -2;

// Consecutive ids with consecutive slots (step 2 for hour/second pairs) and one default.
struct ParamRange {
    int32_t first_id;
    int32_t last_id;
    int32_t first_slot;
    int32_t slot_step;
    int32_t default_value;
    ParamConverter converter = nullptr;
    ParamNotifier notifier = nullptr;
};

constexpr ParamRange kParamRanges[] = {
    // id first, id last, first slot, slot step, default
    {0, 0, 1, 1, 541147440},
    {1, 1, 2, 1, 808464432},
    {2, 5, 3, 1, 10000},
    {6, 7, 7, 1, 10000},
    {8, 19, 9, 1, 0},
    {20, 23, 21, 1, -500000},  // lower work-area limits X, Y, Z, A
    {24, 25, 25, 1, 0},
    {26, 27, 27, 1, 500000},  // upper work-area limits X, Y
    {28, 28, 29, 1, 50000},   // upper Z
    {29, 29, 30, 1, 500000},  // upper A
    {30, 31, 31, 1, 0},
    {32, 36, 33, 2, 0},  // durations as hour/second pairs
    {37, 38, 43, 1, 0},
    {39, 39, 45, 1, 20000},
    {1000, 1003, 68, 1, 10000},
    {1004, 1005, 72, 1, 10000},
    {1006, 1006, 74, 1, 100},  // spindle speed
    {1007, 1007, 75, 1, 1, speed_code_convert},
    {1008, 1008, 76, 1, 1},  // input language
    {1009, 1009, 77, 1, 2},
    {1010, 1010, kNoStorage, 1, 0},
    {1011, 1011, 83, 1, 0},
    {1012, 1012, 84, 1, 120},  // initial feed
    {1013, 1013, 85, 1, 120},  // native Z speed
    {1014, 1014, 88, 1, 100},  // rapid-traverse override
    {1015, 1015, 89, 1, 100},  // cutting-feed override
    {1016, 1025, 90, 2, 0},    // durations as hour/second pairs
    {1026, 1027, 110, 1, 0},
    {1028, 1028, 112, 1, 1},
    {1029, 1029, 113, 1, 100},
    {2000, 2000, 120, 1, 2},                             // native command mode
    {2001, 2002, 121, 1, 0, nullptr, origin_xy_notify},  // native user origin X, Y
    {2003, 2003, 123, 1, 0, nullptr, origin_z_notify},   // native user origin Z
    {2004, 2004, 124, 1, 0},                             // native user origin A
    {2005, 2006, 125, 1, 0},
    {2007, 2007, 127, 1, 0, nullptr, z_levels_notify},      // native Z1 level
    {2008, 2008, 128, 1, 50000, nullptr, z_levels_notify},  // native Z2 level
    {2009, 2009, 129, 1, 0},
    {3000, 3000, 140, 1, 0},
    {3001, 3002, 141, 1, 0, nullptr, origin_xy_notify},  // common work offset X, Y
    {3003, 3003, 143, 1, 0, nullptr, origin_z_notify},   // common work offset Z
    {3004, 3004, 144, 1, 0},                             // common work offset A
    {3005, 3006, 145, 1, 0},
    {3007, 3042, 147, 1, 0, nullptr, work_offsets_notify},  // G54-G59, six words each
    {3043, 3043, 183, 1, 0},
    {3044, 3044, 184, 1, 0, nullptr, nc_offset_type_notify},         // diameter offset type
    {3045, 3045, 185, 1, 0, nullptr, nc_decimal_point_mode_notify},  // decimal point mode
    {3046, 3046, 186, 1, 1},
    {3047, 3047, 187, 1, 0},  // block skip off
    // D1-D16; ids 3058-3063 are also the D numbers of tools T1-T6 (the same slots).
    {3048, 3063, 188, 1, 0},
    {3064, 3065, 204, 1, 0},  // D numbers of tools T7, T8
    {3066, 3067, 206, 1, 0},
    {3068, 3075, 208, 1, 0},  // tool-length offsets H1-H8
    {3076, 3077, 216, 1, 0},
    {3078, 3085, 218, 1, 0},  // H numbers of tools T1-T8
    {3086, 3087, 226, 1, 0},
    {4000, 4000, 240, 1, 0, nullptr, spindle_enable_notify},  // spindle control off
    {4001, 4001, 241, 1, 0},
    {4002, 4002, 242, 1, 20000},
    {4003, 4003, 243, 1, 3000},
    {4004, 4004, 244, 1, 6000},
    {4005, 4008, 245, 1, 0},  // machine position X, Y, Z, A
    {4009, 4012, 249, 1, 0},
    {4013, 4013, 253, 1, 0},  // tool number at program start
    {4014, 4014, 254, 1, 0},  // selected work offset
    {4015, 4015, 255, 1, 0},
    {4016, 4016, 256, 1, 0},  // active tool-length offset
    {4017, 4017, 257, 1, 0},
    {5000, 5000, 450, 1, 7500},  // XY speed limit and rapid speed
    {5001, 5001, 451, 1, 7500},  // Z speed limit
};

// Defaults of slots that no id reaches.
struct SlotDefault {
    int32_t first_slot;
    int32_t last_slot;
    int32_t value;
};
constexpr SlotDefault kUnreachedDefaults[] = {
    {0, 0, 5893}, {47, 47, 1}, {50, 51, 250000}, {81, 81, 1}, {86, 87, 7500},
};

struct ParamIdRow {
    int32_t id;
    int32_t slot;
    ParamConverter converter;
    ParamNotifier notifier;
};

constexpr int count_ids() {
    int n = 0;
    for (const ParamRange& r : kParamRanges) {
        n += r.last_id - r.first_id + 1;
    }
    return n;
}

constexpr int32_t range_slot(const ParamRange& r, int32_t id) {
    return r.first_slot == kNoStorage ? kNoStorage : r.first_slot + r.slot_step * (id - r.first_id);
}

// Ascending ids, ended by id -1.
constexpr auto make_id_table() {
    std::array<ParamIdRow, count_ids() + 1> table{};
    int n = 0;
    for (const ParamRange& r : kParamRanges) {
        for (int32_t id = r.first_id; id <= r.last_id; ++id) {
            table[n++] = {id, range_slot(r, id), r.converter, r.notifier};
        }
    }
    table[n] = {-1, kNoStorage, nullptr, nullptr};
    return table;
}

constexpr auto param_id_table = make_id_table();
static_assert(param_id_table.size() == 188 + 1);

constexpr bool is_pair_slot(int32_t slot) {
    return (slot >= 33 && slot <= 41) || (slot >= 90 && slot <= 108);
}

constexpr bool id_table_is_sound() {
    for (size_t i = 0; i + 1 < param_id_table.size(); ++i) {
        const ParamIdRow& row = param_id_table[i];
        const bool ascending = i == 0 || param_id_table[i - 1].id < row.id;
        const int32_t last_slot = is_pair_slot(row.slot) ? row.slot + 1 : row.slot;
        const bool in_store =
            row.slot == kNoStorage || (row.slot >= 0 && last_slot < kParamSlotCount);
        if (!ascending || !in_store) {
            return false;
        }
    }
    return true;
}
static_assert(id_table_is_sound());

constexpr auto make_defaults() {
    std::array<int32_t, kParamSlotCount> values{};
    for (const ParamRange& r : kParamRanges) {
        for (int32_t id = r.first_id; id <= r.last_id; ++id) {
            const int32_t slot = range_slot(r, id);
            if (slot != kNoStorage) {
                values[slot] = r.default_value;
            }
        }
    }
    for (const SlotDefault& d : kUnreachedDefaults) {
        for (int32_t slot = d.first_slot; slot <= d.last_slot; ++slot) {
            values[slot] = d.value;
        }
    }
    return values;
}

constexpr auto param_defaults = make_defaults();

struct ParamState {
    std::array<int32_t, kParamSlotCount> store{};
};
ParamState params;

// The index the slot number selects, or -1 when it lies outside the store.
int32_t store_index(int32_t slot) {
    const int32_t index = static_cast<int32_t>(static_cast<uint32_t>(slot) & 0xFFFFu);
    return index < kParamSlotCount ? index : -1;
}

const ParamIdRow* find_row(int32_t id) {
    for (const ParamIdRow& row : param_id_table) {
        if (row.id == -1) {
            return nullptr;
        }
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

void param_load_defaults() {
    params.store = param_defaults;
}

int32_t param_get(int32_t slot) {
    const int32_t index = store_index(slot);
    return index < 0 ? 0 : params.store[index];
}

void param_set(int32_t slot, int32_t value) {
    const int32_t index = store_index(slot);
    if (index >= 0) {
        params.store[index] = value;
    }
}

int32_t param_set_by_id(int32_t id, int32_t value) {
    const ParamIdRow* row = find_row(id);
    if (row == nullptr) {
        return -1;
    }
    if (is_pair_slot(row->slot)) {
        param_set(row->slot, value / 3600);
        param_set(row->slot + 1, value % 3600);
        return 0;
    }
    if (row->slot == kNoStorage) {
        return 0;
    }
    if (row->converter != nullptr) {
        row->converter(&value, ParamDirection::kSet);
    }
    param_set(row->slot, value);
    if (row->notifier != nullptr) {
        row->notifier(row->slot, value);
    }
    return 0;
}

int32_t param_get_by_id(int32_t id) {
    const ParamIdRow* row = find_row(id);
    if (row == nullptr || row->slot == kNoStorage) {
        return 0;
    }
    if (is_pair_slot(row->slot)) {
        // Both halves may hold anything a module wrote; the sum is held to the int32 range.
        const int64_t seconds = int64_t{param_get(row->slot)} * 3600 + param_get(row->slot + 1);
        return static_cast<int32_t>(std::clamp<int64_t>(
            seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    int32_t value = param_get(row->slot);
    if (row->converter != nullptr) {
        row->converter(&value, ParamDirection::kGet);
    }
    return value;
}

}  // namespace tolvex
