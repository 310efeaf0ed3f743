/*
 * Maps command names to handlers through three constant tables that share one linear search. The
 * reader upper-cases the letters, asks for a row, compares its level mask with the current level,
 * and then either calls the handler or reads past the numbers. Some handlers stand in more than
 * one table, so a change to one of them can alter several commands. The pair table also helps to
 * decide the command mode.
 */
#include "native_tables.h"

#include <span>

#include "curves.h"
#include "device_commands.h"
#include "labels.h"
#include "mode1_commands.h"
#include "mode1_figures.h"
#include "mode1_labels.h"
#include "native_numbers.h"
#include "native_reader.h"
#include "plotter_figures.h"
#include "plotter_pen.h"
#include "plotter_setup.h"
#include "plotter_styles.h"

namespace tolvex {
namespace {

// The name 0 marks "not found": tql_pair_known tests first against 0. The mask holds both level
// bits, so the reader calls tql_ignore, which leaves any numbers after the name unread.
constexpr TqlRow kEndRow = {0, 0, tql_ignore, kLevels12};

// The second name byte is 0 in each row, as mode1_row searches for it. The "!" row is reached only
// when a number follows the "!"; otherwise the reader takes two letters and uses the "!" table.
constexpr TqlRow kMode1Table[] = {
    {'Z', 0, bang_zz, kLevels12},         {'D', 0, mode1_d, kLevels12},
    {'M', 0, mode1_m, kLevels12},         {'@', 0, bang_pz, kLevels12},
    {'I', 0, mode1_i, kLevels12},         {'R', 0, mode1_r, kLevels12},
    {'F', 0, plotter_vs, kLevels12},      {'V', 0, bang_vz, kLevels12},
    {'H', 0, mode1_h, kLevels12},         {'W', 0, bang_dw, kLevels12},
    {'!', 0, spindle_command, kLevels12}, {'A', 0, mode1_a, kLevel2},
    {'B', 0, mode1_b, kLevel2},           {'C', 0, mode1_c, kLevel2},
    {'E', 0, mode1_e, kLevel2},           {'G', 0, mode1_g, kLevel2},
    {'J', 0, plotter_sp, kLevel2},        {'K', 0, mode1_k, kLevel2},
    {'L', 0, mode1_l, kLevel2},           {'N', 0, mode1_n, kLevel2},
    {'O', 0, tql_skip_params, kLevel2},   {'P', 0, mode1_p, kLevel2},
    {'Q', 0, mode1_q, kLevel2},           {'S', 0, mode1_s, kLevel2},
    {'T', 0, mode1_t, kLevel2},           {'U', 0, mode1_u, kLevel2},
    {'X', 0, mode1_x, kLevel2},           {'Y', 0, curve_through_points, kLevel2},
    {'_', 0, curve_rel_command, kLevel2},
};

// Rows with tql_accept do nothing when run but count as known pairs in mode detection. A text that
// starts with "OA" therefore selects the two-letter mode, while without the row it would select
// the one-letter mode. Rows with tql_skip_params also read the numbers that follow.
constexpr TqlRow kPairTable[] = {
    {'D', 'F', plotter_df, kLevels12},    {'I', 'N', plotter_in, kLevels12},
    {'P', 'D', plotter_pd, kLevels12},    {'P', 'U', plotter_pu, kLevels12},
    {'P', 'A', plotter_pa, kLevels12},    {'P', 'R', plotter_pr, kLevels12},
    {'V', 'S', plotter_vs, kLevels12},    {'A', 'A', plotter_aa, kLevel2},
    {'A', 'R', plotter_ar, kLevel2},      {'C', 'I', plotter_ci, kLevel2},
    {'C', 'A', label_cmd_ca, kLevel2},    {'C', 'P', label_cmd_cp, kLevel2},
    {'C', 'S', label_cmd_cs, kLevel2},    {'D', 'I', label_cmd_di, kLevel2},
    {'D', 'R', label_cmd_dr, kLevel2},    {'D', 'T', label_cmd_dt, kLevel2},
    {'E', 'W', plotter_ew, kLevel2},      {'E', 'A', plotter_ea, kLevel2},
    {'E', 'R', plotter_er, kLevel2},      {'F', 'T', plotter_ft, kLevel2},
    {'I', 'P', plotter_ip, kLevel2},      {'I', 'W', plotter_iw, kLevel2},
    {'I', 'M', tql_skip_params, kLevel2}, {'L', 'B', label_cmd_lb, kLevel2},
    {'L', 'T', plotter_lt, kLevel2},      {'N', 'R', bang_nr, kLevel2},
    {'O', 'A', tql_accept, kLevel2},      {'O', 'E', tql_accept, kLevel2},
    {'O', 'C', tql_accept, kLevel2},      {'O', 'F', tql_accept, kLevel2},
    {'O', 'H', tql_accept, kLevel2},      {'O', 'I', tql_accept, kLevel2},
    {'O', 'O', tql_accept, kLevel2},      {'O', 'P', tql_accept, kLevel2},
    {'O', 'S', tql_accept, kLevel2},      {'O', 'W', tql_accept, kLevel2},
    {'P', 'T', plotter_pt, kLevel2},      {'R', 'A', plotter_ra, kLevel2},
    {'R', 'R', plotter_rr, kLevel2},      {'S', 'C', plotter_sc, kLevel2},
    {'S', 'I', label_cmd_si, kLevel2},    {'S', 'A', label_cmd_sa, kLevel2},
    {'S', 'L', label_cmd_sl, kLevel2},    {'S', 'M', label_cmd_sm, kLevel2},
    {'S', 'R', label_cmd_sr, kLevel2},    {'S', 'S', label_cmd_ss, kLevel2},
    {'S', 'P', plotter_sp, kLevel2},      {'T', 'L', plotter_tl, kLevel2},
    {'U', 'C', label_cmd_uc, kLevel2},    {'W', 'G', plotter_wg, kLevel2},
    {'X', 'T', plotter_xt, kLevel2},      {'Y', 'T', plotter_yt, kLevel2},
};

// These rows play no part in mode detection, and running one leaves the reader's one-letter or
// two-letter source as it was.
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

// Compares exactly, so a lower-case letter finds nothing. No name occurs twice within a table, so
// the order of the rows does not affect the result. The returned reference points at constant
// static data and stays valid.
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

// Serves both the dispatch of a pair and tql_pair_known, so adding or removing a row can change
// which mode a text selects.
const TqlRow& pair_row(int first, int second) {
    return find(kPairTable, first, second);
}

const TqlRow& bang_row(int first, int second) {
    return find(kBangTable, first, second);
}

}  // namespace tolvex
