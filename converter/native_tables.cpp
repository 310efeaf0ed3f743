#include "native_tables.h"

#include <array>
#include <span>

#include "device_commands.h"
#include "native_numbers.h"
#include "native_reader.h"

namespace tolvex {
namespace {

// Commands whose drawing, plotter or label handlers are not built yet still read their
// parameters as those handlers will, so that a number out of range is reported the same way.
enum class Kind { kReals, kInts };

struct Values {
    Kind kind;
    int count;
    bool repeats;  // the group is read again while it comes complete
};

constexpr int kMostValues = 6;

int read_group(const Values& values) {
    if (values.kind == Kind::kReals) {
        std::array<float, kMostValues> v{};
        return tql_read_reals(std::span(v).first(values.count));
    }
    std::array<int32_t, kMostValues> v{};
    return tql_read_ints(std::span(v).first(values.count));
}

// False once a group comes short, which ends the list.
bool read_values(const Values& values) {
    int n = read_group(values);
    while (values.repeats && n == values.count) {
        n = read_group(values);
    }
    return n == values.count;
}

template <Values... groups>
int read_and_drop() {
    static_cast<void>((read_values(groups) && ...));
    return 0;
}

constexpr Values reals(int count) {
    return {Kind::kReals, count, false};
}
constexpr Values ints(int count) {
    return {Kind::kInts, count, false};
}
constexpr Values points() {
    return {Kind::kReals, 2, true};
}

constexpr int kEtx = 0x03;

// Text up to a terminator (consumed) or the end of the text.
template <int end1, int end2>
int read_text() {
    for (int c = tql_getc(); c != kEndOfText && c != end1 && c != end2; c = tql_getc()) {
    }
    return 0;
}

// One character taken as it stands, then the values.
template <Values... groups>
int read_char_then() {
    tql_getc();
    return read_and_drop<groups...>();
}

int nothing_read() {
    return 0;
}

constexpr TqlRow kEndRow = {0, 0, tql_ignore, kLevels12};

constexpr TqlRow kMode1Table[] = {
    {'Z', 0, bang_zz, kLevels12},
    {'D', 0, read_and_drop<points()>, kLevels12},
    {'M', 0, read_and_drop<points()>, kLevels12},
    {'@', 0, bang_pz, kLevels12},
    {'I', 0, read_and_drop<points()>, kLevels12},
    {'R', 0, read_and_drop<points()>, kLevels12},
    {'F', 0, read_and_drop<ints(2)>, kLevels12},
    {'V', 0, bang_vz, kLevels12},
    {'H', 0, nothing_read, kLevels12},
    {'W', 0, bang_dw, kLevels12},
    {'!', 0, spindle_command, kLevels12},
    {'A', 0, read_and_drop<reals(2)>, kLevel2},
    {'B', 0, read_and_drop<reals(1)>, kLevel2},
    {'C', 0, read_and_drop<reals(5), reals(1)>, kLevel2},
    {'E', 0, read_and_drop<reals(3), reals(1)>, kLevel2},
    {'G', 0, read_and_drop<reals(3), reals(1)>, kLevel2},
    {'J', 0, read_and_drop<ints(1)>, kLevel2},
    {'K', 0, read_and_drop<reals(3)>, kLevel2},
    {'L', 0, read_and_drop<ints(1)>, kLevel2},
    {'N', 0, read_and_drop<ints(1)>, kLevel2},
    {'O', 0, tql_skip_params, kLevel2},
    {'P', 0, read_text<'\r', '\n'>, kLevel2},
    {'Q', 0, read_and_drop<ints(1)>, kLevel2},
    {'S', 0, read_and_drop<ints(1)>, kLevel2},
    {'T', 0, read_and_drop<reals(5)>, kLevel2},
    {'U', 0, read_and_drop<ints(1)>, kLevel2},
    {'X', 0, read_and_drop<reals(3)>, kLevel2},
    {'Y', 0, read_and_drop<ints(1), reals(6), points()>, kLevel2},
    {'_', 0, read_and_drop<ints(1), reals(6), points()>, kLevel2},
};

constexpr TqlRow kPairTable[] = {
    {'D', 'F', nothing_read, kLevels12},
    {'I', 'N', nothing_read, kLevels12},
    {'P', 'D', read_and_drop<points()>, kLevels12},
    {'P', 'U', read_and_drop<points()>, kLevels12},
    {'P', 'A', read_and_drop<points()>, kLevels12},
    {'P', 'R', read_and_drop<points()>, kLevels12},
    {'V', 'S', read_and_drop<ints(2)>, kLevels12},
    {'A', 'A', read_and_drop<reals(3), reals(1)>, kLevel2},
    {'A', 'R', read_and_drop<reals(3), reals(1)>, kLevel2},
    {'C', 'I', read_and_drop<reals(2)>, kLevel2},
    {'C', 'A', read_and_drop<ints(1)>, kLevel2},
    {'C', 'P', read_and_drop<reals(2)>, kLevel2},
    {'C', 'S', read_and_drop<ints(1)>, kLevel2},
    {'D', 'I', read_and_drop<reals(2)>, kLevel2},
    {'D', 'R', read_and_drop<reals(2)>, kLevel2},
    {'D', 'T', read_char_then<ints(1)>, kLevel2},
    {'E', 'W', read_and_drop<reals(3), reals(1)>, kLevel2},
    {'E', 'A', read_and_drop<reals(2)>, kLevel2},
    {'E', 'R', read_and_drop<reals(2)>, kLevel2},
    {'F', 'T', read_and_drop<ints(1), reals(2)>, kLevel2},
    {'I', 'P', read_and_drop<ints(4)>, kLevel2},
    {'I', 'W', read_and_drop<ints(4)>, kLevel2},
    {'I', 'M', tql_skip_params, kLevel2},
    {'L', 'B', read_text<kEtx, kEtx>, kLevel2},
    {'L', 'T', read_and_drop<ints(1), reals(2)>, kLevel2},
    {'N', 'R', bang_nr, kLevel2},
    {'O', 'A', tql_accept, kLevel2},
    {'O', 'E', tql_accept, kLevel2},
    {'O', 'C', tql_accept, kLevel2},
    {'O', 'F', tql_accept, kLevel2},
    {'O', 'H', tql_accept, kLevel2},
    {'O', 'I', tql_accept, kLevel2},
    {'O', 'O', tql_accept, kLevel2},
    {'O', 'P', tql_accept, kLevel2},
    {'O', 'S', tql_accept, kLevel2},
    {'O', 'W', tql_accept, kLevel2},
    {'P', 'T', read_and_drop<reals(1)>, kLevel2},
    {'R', 'A', read_and_drop<reals(2)>, kLevel2},
    {'R', 'R', read_and_drop<reals(2)>, kLevel2},
    {'S', 'C', read_and_drop<reals(4), ints(1), reals(2)>, kLevel2},
    {'S', 'I', read_and_drop<reals(2)>, kLevel2},
    {'S', 'A', nothing_read, kLevel2},
    {'S', 'L', read_and_drop<reals(1)>, kLevel2},
    {'S', 'M', read_char_then<>, kLevel2},
    {'S', 'R', read_and_drop<reals(2)>, kLevel2},
    {'S', 'S', nothing_read, kLevel2},
    {'S', 'P', read_and_drop<ints(1)>, kLevel2},
    {'T', 'L', read_and_drop<reals(2)>, kLevel2},
    {'U', 'C', tql_skip_params, kLevel2},
    {'W', 'G', read_and_drop<reals(3), reals(1)>, kLevel2},
    {'X', 'T', nothing_read, kLevel2},
    {'Y', 'T', nothing_read, kLevel2},
};

constexpr TqlRow kBangTable[] = {
    {'D', 'W', bang_dw, kLevels12},       {'M', 'C', bang_mc, kLevels12},
    {'N', 'R', bang_nr, kLevels12},       {'P', 'Z', bang_pz, kLevels12},
    {'R', 'C', bang_rc, kLevels12},       {'V', 'Z', bang_vz, kLevels12},
    {'Z', 'Z', bang_zz, kLevels12},       {'Z', 'E', bang_ze, kLevels12},
    {'Z', 'M', bang_zm, kLevels12},       {'Z', 'O', bang_zo, kLevels12},
    {'I', 'O', bang_io, kLevel2},         {'O', 'J', tql_accept, kLevel2},
    {'O', 'R', tql_accept, kLevel2},      {'O', 'Z', tql_accept, kLevel2},
    {'R', 'E', tql_skip_params, kLevel2}, {'S', 'E', tql_skip_params, kLevel2},
    {'S', 'O', tql_skip_params, kLevel2}, {'S', 'Z', tql_skip_params, kLevel2},
    {'V', 'N', tql_accept, kLevel2},      {'Z', 'H', tql_accept, kLevel2},
};

const TqlRow& find(std::span<const TqlRow> table, int first, int second) {
    for (const TqlRow& row : table) {
        if (row.first == first && row.second == second) {
            return row;
        }
    }
    return kEndRow;
}

}  // namespace

const TqlRow& mode1_row(int letter) {
    return find(kMode1Table, letter, 0);
}

const TqlRow& pair_row(int first, int second) {
    return find(kPairTable, first, second);
}

const TqlRow& bang_row(int first, int second) {
    return find(kBangTable, first, second);
}

}  // namespace tolvex
