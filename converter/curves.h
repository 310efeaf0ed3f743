// Rectangle outlines, and the smooth curves of the one-letter commands "Y" and "_": a curve
// through a list of points drawn as short straight moves along parabolas through three
// consecutive points, each inner span a blend of two of them. Library units.
#pragma once

#include "error_codes.h"

namespace tolvex {

// The outline from the pen position to the opposite corner, ending pen up at the start.
void rect_abs(float x, float y);
void rect_rel(float dx, float dy);

// Results: kCurveDone, kNativeErrorCount (wrong number of values) or kNativeErrorRange (a
// type out of range).
inline constexpr int kCurveDone = 0;

// The handlers read their values with the native number readers; a value out of range
// (recorded by the reader) ends the command with nothing more done.
// "Y": a type, then three points (or two vectors for types 2 and 3), then further points.
int curve_through_points();
// "_": a type, three vectors, then further vectors.
int curve_rel_command();

}  // namespace tolvex
