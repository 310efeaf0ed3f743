// The user origin between the user frame (pen and NC positions) and the machine frame of the
// move layer: machine = user + origin, per axis. In native mode the origin is the native user
// origin, in NC mode the common work offset plus the selected one.
#pragma once

#include <cstdint>

namespace tolvex {

// Full reset, first step: the origin from the parameters (common offset, or native user
// origin) and the position record from parameters 4005-4008.
void origin_from_params();
// Full reset: the origin for the active coordinate system (common offset + the set that
// parameter 4014 selects, or the native user origin), then the native Z levels.
void origin_for_system();
// Full reset: the move layer, the output records and the pen take the position record.
void position_reset();

// axis: kAxisX ... kAxisA of the move layer.
int32_t origin_get(int axis);
int32_t to_machine(int axis, int32_t user);

// Re-derive the user-frame positions from the move layer's machine position: the output
// records' last sent values (X, Y and Z) and the pen position.
void position_sync_xy();
void position_sync_z();
void position_sync_a();

}  // namespace tolvex
