// The polygon buffer: closed figures record their outline here instead of moving, and are then
// traced ("edge") or filled with parallel strokes at a spacing and an angle ("fill"). Records
// and the fill's crossing list share one 6144-byte buffer; points are little-endian 32-bit
// floats in library units.
#pragma once

#include <cstdint>

namespace tolvex {

inline constexpr int kPolygonBufferSize = 6144;
inline constexpr int kPolygonRecordLimit = kPolygonBufferSize * 2 / 3;

// Record kinds.
inline constexpr uint8_t kPolyStart = 0;  // the pen position when recording began
inline constexpr uint8_t kPolySub = 1;    // first point of a further sub-polygon
inline constexpr uint8_t kPolyEnd = 2;
inline constexpr uint8_t kPolyRun = 4;  // up to 255 points drawn with one pen value

// Fill types: 1 and 2 solid (back and forth, one way), 3 hatch, 4 cross-hatch, 5 and 6 drawn
// like 1 and 2.
inline constexpr uint8_t kFillSolid = 1;
inline constexpr uint8_t kFillSolidOneWay = 2;
inline constexpr uint8_t kFillHatch = 3;
inline constexpr uint8_t kFillCrossHatch = 4;
inline constexpr uint8_t kFillSolidAlike = 5;
inline constexpr uint8_t kFillSolidOneWayAlike = 6;

// Empties the buffer; no strokes are being drawn (a step of the full reset).
void poly_init();
// Starts recording at the current pen position.
void poly_begin();
// Appends a point (the pen layer calls it while recording).
void poly_add_point(float x, float y, uint8_t pen);
// Closes the current sub-polygon; the next point starts a new one.
void poly_close_sub();
// Ends recording: pen up, absolute, back to the polygon's start.
void poly_end();
bool poly_recording();

// Restarts reading at the first record.
void poly_read_rewind();
// The next record or run point; the kind of the record it came from (kPolyEnd at the end,
// also for a record that would run past the recorded data).
uint8_t poly_read(float* x, float* y);
// The pen of the last record read.
uint8_t poly_read_pen();

void poly_edge();
void poly_fill();

void fill_type_set(uint8_t type, float spacing, float angle);
void fill_thickness_set(float thickness);

// What the line types read while the strokes of a fill are drawn: the fill type (0 when no
// strokes are being drawn), the frame x where the current stroke starts, and the direction of
// the strokes (+1 or -1).
uint8_t fill_stroke_type();
float fill_stroke_start();
void fill_stroke_start_set(float x);
int8_t fill_direction();

}  // namespace tolvex
