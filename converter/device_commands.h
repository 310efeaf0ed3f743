// The "!" device commands of the native language: Z axis and pen levels, XY and Z origins,
// spindle, dwell, pause and speeds. Coordinates are hundredths of a millimetre, multiplied by
// 10 into thousandths as they are read. Each handler returns 0 or its error code.
#pragma once

namespace tolvex {

int bang_dw();  // [t] dwell
int bang_io();  // [x, y] XY origin
int bang_mc();  // n spindle permission
int bang_nr();  // [n] pause; also "NR"
int bang_pz();  // [z1 [, z2]] pen levels
int bang_rc();  // [n] spindle speed
int bang_vz();  // [v] Z speed
int bang_ze();  // letter-value groups: lettered 3-D moves
int bang_zm();  // z Z move
int bang_zo();  // [z] Z origin
int bang_zz();  // x, y, z [, x, y, z ...] 3-D polyline

// The one-letter "!" of command mode 1: n (one integer) not 0 switches the spindle on, anything
// else switches it off.
int spindle_command();

// The Z speed of parameter 1013, held to its limit and sent, as "!VZ" without a value does;
// 4 for a parameter of 0 or below, which would stall every move.
int z_speed_default();

// The axis-word table of "!ZE" as "IN" and "DF" leave it: every factor 1, only A scaled,
// and the lettered-move speed 2.
void ze_table_reset();

}  // namespace tolvex
