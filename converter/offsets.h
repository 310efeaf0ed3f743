// The user origin between the user frame (pen and NC positions) and the machine frame of the
// move layer: machine = user + origin, per axis. In native mode the origin is the native user
// origin, in NC mode the common work offset plus the selected one G54-G59, whose Z also
// carries the active tool-length offset. A change of the origin never moves the tool: the
// user-frame positions are re-derived from the machine position.
#pragma once

#include <cstdint>

#include "nc_block.h"

namespace tolvex {

// Full reset, first step: the origin from the parameters (common offset, or native user
// origin) and the position record from parameters 4005-4008.
void origin_from_params();
// Full reset: the origin for the active coordinate system (common offset + the set that
// parameter 4014 selects, or the native user origin), then the native Z levels.
void origin_for_system();
// Full reset: the move layer, the output records and the pen take the position record.
void position_reset();
// TOLVEX_Reset mode 4: the machine has moved outside the converter's knowledge; its X, Y, Z
// (parameters 4005-4007) become the move layer's position and the last sent values, and the
// user-frame positions follow.
void nc_reset_position();

// The native origin commands: a new XY or Z origin (machine coordinates); the limits in user
// coordinates and the pen position follow, and for Z the pen levels.
void origin_set_xy(int32_t x, int32_t y);
void origin_set_z(int32_t z);

// axis: kAxisX ... kAxisA of the move layer.
int32_t origin_get(int axis);
// The hard limits from parameters 20-23 and 26-29, and the limits in user coordinates (limit
// minus origin), which the plotting window takes over.
void machine_limits();
int32_t limit_low(int axis);
int32_t limit_high(int axis);
int32_t to_machine(int axis, int32_t user);

// Re-derive the user-frame positions from the move layer's machine position: the output
// records' last sent values (X, Y and Z), the pen position and the NC position.
void position_sync_xy();
void position_sync_z();
void position_sync_a();

// The NC work-offset table: set 0 is the common offset, sets 1-6 are G54-G59.
inline constexpr int32_t kWorkOffsetSets = 6;
// Full reset: the common set := the origin as the first reset step set it up, sets 1-6 :=
// parameters 3007-3042.
void nc_offsets_reset();
// n held to 1-6 (G54-G59); parameter 4014 := n - 1.
void nc_select_work_offset(int32_t n);
// After a change of the table or of the selection: origin := common + selected set, and the
// user-frame positions re-derived; the machine position stays.
void nc_sync_position();
// Adds delta to Z of sets 1-6 (the tool-length offset).
void nc_work_offsets_shift_z(int32_t delta);
// G10 L2: set P (0-6) := the block's alternate X, Y, Z, A words; a P outside changes nothing.
void nc_g10_work_offset(const nc_block& block);
// G92: sets 1-6 shift so that the current position reads as the block's alternate words; X,
// Y and Z of each set are written to their parameters.
void nc_g92(const nc_block& block);

// True while the executing NC block holds G53: its motion texts carry the "G53" prefix.
bool nc_g53_active();

// Notifiers: 2001/2002 and 3001/3002 (XY origin), 2003 and 3003 (Z origin), 3007-3042.
void origin_xy_notify(int32_t slot, int32_t value);
void origin_z_notify(int32_t slot, int32_t value);
void work_offsets_notify(int32_t slot, int32_t value);

}  // namespace tolvex
