// Programs of the kinds the converter is given, generated to any length: the converter's
// benchmarks measure them, and the profile-guided build trains on them. One text per convert
// call, each ending in CR.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tolvex::samples {

// A 3D surfacing pass as CAM software writes it: raster lines in X, stepping over in Y, Z
// following the surface, every block a G01 with all three axes.
std::vector<std::string> surfacing_program(size_t lines);

// Corner-rounded zigzags: every other block an arc of radius 2 mm, in both directions.
std::vector<std::string> arc_program(size_t lines);

// The zigzag of arc_program under G41 with tool 1's radius, ended by G40 and M30.
std::vector<std::string> compensated_program(size_t lines);

// Straight moves that give the feed again on every block, as some post-processors write them.
std::vector<std::string> feed_every_block_program(size_t lines);

// Holes on a grid, drilled in canned cycles: rows of plain drilling and of peck drilling.
std::vector<std::string> drilling_program(size_t lines);

// Native commands in hundredths of a millimetre: 3-D polylines and lettered moves along a
// surface, with the pen levels, the Z speed and the dwell changing between rows.
std::vector<std::string> native_program(size_t commands);

// Two-letter plotter commands: rows of polylines with absolute and relative points, pen up and
// down between them, a circle at the end of each row and a dashed row every fourth.
std::vector<std::string> plotter_program(size_t commands);

}  // namespace tolvex::samples
