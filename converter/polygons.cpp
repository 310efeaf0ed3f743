#include "polygons.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "error_codes.h"
#include "frame.h"
#include "move_layer.h"
#include "native_scaling.h"
#include "numeric.h"
#include "pen_layer.h"

namespace tolvex {
namespace {

// A record written must leave this much room below the recording limit.
constexpr int kRoom = 16;
constexpr int kPointSize = 8;
constexpr int kMarkSize = 12;  // kind 0 and 1: kind, pen, two unused bytes, a point
constexpr int kRunHeader = 4;
constexpr int kEndSize = 4;
constexpr uint8_t kMaxRunCount = 255;
// More scan lines than the machine's whole coordinate range at one unit: a fill refused.
constexpr float kMaxScanLines = 16777216.0f;

// Recording states.
constexpr uint8_t kBegun = 0;
constexpr uint8_t kNextStartsSub = 1;
constexpr uint8_t kEnded = 2;
constexpr uint8_t kRunOpen = 4;
constexpr uint8_t kSubStarted = 8;
constexpr uint8_t kPenChanged = 16;

struct PolygonState {
    alignas(4) std::array<uint8_t, kPolygonBufferSize> buffer{kPolyEnd};
    int write = 0;
    int count_at = 0;
    uint8_t state = kEnded;
    uint8_t run_pen = 0;
    Point start{};
    Point sub_first{};
    int data_end = kEndSize;
    bool recording = false;

    int read = 0;
    int run_left = 0;
    uint8_t read_pen = 0;

    uint8_t fill_type = 0;
    float spacing = 0.0f;
    float angle = 0.0f;
    float thickness = 0.0f;
    int8_t direction = 1;
    float stroke_start = 0.0f;
    uint8_t stroke_type = 0;
    float frame_sin = 0.0f;
    float frame_cos = 1.0f;
};
constinit PolygonState poly;

void put_u8(int at, uint8_t value) {
    poly.buffer[at] = value;
}

void put_f32(int at, float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        poly.buffer[at + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

float get_f32(int at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<uint32_t>(poly.buffer[at + i]) << (8 * i);
    }
    return std::bit_cast<float>(bits);
}

Point get_point(int at) {
    return {get_f32(at), get_f32(at + 4)};
}

void put_mark(uint8_t kind, uint8_t pen, float x, float y) {
    put_u8(poly.write, kind);
    put_u8(poly.write + 1, pen);
    put_u8(poly.write + 2, 0);
    put_u8(poly.write + 3, 0);
    put_f32(poly.write + 4, x);
    put_f32(poly.write + 8, y);
    poly.write += kMarkSize;
}

// Every write happens after this check, and none is longer than 12 bytes, so the records
// (and the end record behind them) stay below the recording limit.
bool room_for_record() {
    if (poly.write + kRoom <= kPolygonRecordLimit) {
        return true;
    }
    error_set(kNativeErrorPolygonFull);
    poly_end();
    return false;
}

void open_run(float x, float y, uint8_t pen) {
    put_u8(poly.write, kPolyRun);
    put_u8(poly.write + 1, 0);
    poly.count_at = poly.write + 2;
    put_u8(poly.count_at, 1);
    put_u8(poly.write + 3, pen);
    put_f32(poly.write + 4, x);
    put_f32(poly.write + 8, y);
    poly.write += kRunHeader + kPointSize;
    poly.run_pen = pen;
    poly.state = kRunOpen;
}

void join_run(float x, float y) {
    put_f32(poly.write, x);
    put_f32(poly.write + 4, y);
    poly.write += kPointSize;
    put_u8(poly.count_at, static_cast<uint8_t>(poly.buffer[poly.count_at] + 1));
}

Point to_frame(Point p) {
    return {poly.frame_sin * p.y + poly.frame_cos * p.x,
            poly.frame_cos * p.y - poly.frame_sin * p.x};
}

Point from_frame(float x, float y) {
    return {poly.frame_cos * x - poly.frame_sin * y, poly.frame_sin * x + poly.frame_cos * y};
}

// The crossing list begins right behind the recorded data (a multiple of 4 bytes).
int crossing_base() {
    return poly.data_end;
}

int crossing_capacity() {
    return (kPolygonBufferSize - crossing_base()) / 4;
}

float crossing(int i) {
    float value = 0.0f;
    std::memcpy(&value, &poly.buffer[crossing_base() + 4 * i], sizeof value);
    return value;
}

void crossing_put(int i, float value) {
    std::memcpy(&poly.buffer[crossing_base() + 4 * i], &value, sizeof value);
}

// Appends the crossing of the scan line y with the edge p0-p1, if any.
void add_crossing(Point p0, Point p1, float y, int* count) {
    if (!((p0.y <= y && y < p1.y) || (p1.y <= y && y < p0.y))) {
        return;
    }
    if (*count < crossing_capacity()) {
        crossing_put(*count, (p1.x - p0.x) / (p1.y - p0.y) * (y - p0.y) + p0.x);
        ++*count;
    }
}

// The polygon's edges in the fill frame, in the order of the buffer, each sub-polygon closed
// back to its first point. Every point takes 8 bytes of the recording at least and begins one
// edge at most.
constexpr int kMaxEdges = kPolygonRecordLimit / kPointSize;

struct Edge {
    Point p0;
    Point p1;
    float low;   // the lesser y of the two ends
    float high;  // the greater
};

// The edges of one fill and those the scan lines may still cross. The lines only climb, so an
// edge joins when they reach its lower end and leaves for good when they pass its upper one:
// a line then looks at the edges it can cross, not at every edge of the buffer.
struct ScanEdges {
    std::array<Edge, kMaxEdges> edges{};
    std::array<int16_t, kMaxEdges> by_low{};  // edge numbers, by lower end
    std::array<int16_t, kMaxEdges> active{};  // edge numbers, ascending, as the buffer has them
    int count = 0;
    int next = 0;  // the next of by_low to join
    int active_count = 0;
};
constinit ScanEdges scan;

// An edge with an end that is not a number crosses no line.
void add_edge(Point p0, Point p1) {
    if (std::isnan(p0.y) || std::isnan(p1.y) || scan.count == kMaxEdges) {
        return;
    }
    scan.edges[scan.count] = {p0, p1, std::min(p0.y, p1.y), std::max(p0.y, p1.y)};
    ++scan.count;
}

void scan_edges_build() {
    scan.count = 0;
    bool in_sub = false;
    Point first{};
    Point previous{};
    poly_read_rewind();
    for (;;) {
        Point p{};
        const uint8_t kind = poly_read(&p.x, &p.y);
        if (kind == kPolyEnd) {
            break;
        }
        p = to_frame(p);
        if (kind == kPolyRun) {
            add_edge(previous, p);
        } else {
            if (in_sub) {
                add_edge(previous, first);
            }
            first = p;
            in_sub = true;
        }
        previous = p;
    }
    if (in_sub) {
        add_edge(previous, first);
    }
    for (int i = 0; i < scan.count; ++i) {
        int at = i;
        for (; at > 0 && scan.edges[i].low < scan.edges[scan.by_low[at - 1]].low; --at) {
            scan.by_low[at] = scan.by_low[at - 1];
        }
        scan.by_low[at] = static_cast<int16_t>(i);
    }
    scan.next = 0;
    scan.active_count = 0;
}

void scan_edge_join(int16_t edge) {
    int at = scan.active_count;
    for (; at > 0 && scan.active[at - 1] > edge; --at) {
        scan.active[at] = scan.active[at - 1];
    }
    scan.active[at] = edge;
    ++scan.active_count;
}

// The crossings of the scan line y, which lies at or above the line before it, with every
// edge, in the buffer's order.
int scan_crossings(float y) {
    while (scan.next < scan.count && scan.edges[scan.by_low[scan.next]].low <= y) {
        scan_edge_join(scan.by_low[scan.next]);
        ++scan.next;
    }
    int count = 0;
    int kept = 0;
    for (int i = 0; i < scan.active_count; ++i) {
        const Edge& edge = scan.edges[scan.active[i]];
        if (!(y < edge.high)) {
            continue;
        }
        scan.active[kept++] = scan.active[i];
        add_crossing(edge.p0, edge.p1, y, &count);
    }
    scan.active_count = kept;
    return count;
}

void sort_crossings(int count, bool ascending) {
    for (int i = 0; i + 1 < count; ++i) {
        int best = i;
        for (int j = i + 1; j < count; ++j) {
            if (ascending ? crossing(j) < crossing(best) : crossing(j) > crossing(best)) {
                best = j;
            }
        }
        if (best != i) {
            const float held = crossing(i);
            crossing_put(i, crossing(best));
            crossing_put(best, held);
        }
    }
}

// The least and greatest frame y of all points, and how many points (edges) there are; false
// for an empty buffer.
bool scan_extent(float* least, float* greatest, int* points) {
    poly_read_rewind();
    *points = 0;
    Point p{};
    while (poly_read(&p.x, &p.y) != kPolyEnd) {
        const float y = to_frame(p).y;
        if (*points == 0 || y < *least) {
            *least = y;
        }
        if (*points == 0 || y > *greatest) {
            *greatest = y;
        }
        ++*points;
    }
    return *points > 0;
}

bool one_way(uint8_t type) {
    return type == kFillSolidOneWay || type == kFillSolidOneWayAlike;
}

void draw_strokes(int count, float y, bool first_line) {
    poly.stroke_type = poly.fill_type;
    for (int i = 0; 2 * i + 1 < count; ++i) {
        poly.stroke_start = crossing(2 * i);
        const bool joined = poly.fill_type == kFillSolid && !first_line;
        pen_state_set(joined ? kPenDown : kPenUp);
        const Point from = from_frame(crossing(2 * i), y);
        pen_move_to(from.x, from.y);
        pen_state_set(kPenDown);
        const Point to = from_frame(crossing(2 * i + 1), y);
        pen_move_to(to.x, to.y);
    }
    poly.stroke_type = 0;
}

void fill_scan(float spacing, float angle) {
    rotation_set(angle);
    poly.frame_sin = rotation_sin();
    poly.frame_cos = rotation_cos();
    float least = 0.0f;
    float greatest = 0.0f;
    int points = 0;
    if (!scan_extent(&least, &greatest, &points)) {
        return;
    }
    const float k = least / spacing;
    float y = static_cast<float>(floor_f(k)) * spacing;
    if (one_way(poly.fill_type)) {
        poly.direction = 1;
    } else {
        poly.direction = std::fmod(std::trunc(k), 2.0f) == 0.0f ? 1 : -1;
    }
    if (!(y < greatest)) {
        return;
    }
    // Each point begins one edge, and each edge crosses a scan line once at most.
    const float lines = (greatest - y) / spacing;
    if (!std::isfinite(y) || !std::isfinite(greatest) || !(lines <= kMaxScanLines) ||
        points > crossing_capacity()) {
        error_set(kNativeErrorCommand);
        return;
    }
    scan_edges_build();
    bool first_line = true;
    const auto line_limit = static_cast<int64_t>(lines) + 1;
    for (int64_t line = 0; y < greatest && line <= line_limit && !output_spent(); ++line) {
        const int count = scan_crossings(y);
        if (count > 0) {
            sort_crossings(count, poly.direction == 1);
            draw_strokes(count, y, first_line);
            first_line = false;
        }
        if (!one_way(poly.fill_type)) {
            poly.direction = static_cast<int8_t>(-poly.direction);
        }
        y += spacing;
    }
}

}  // namespace

void poly_init() {
    poly.buffer[0] = kPolyEnd;
    poly.write = 0;
    poly.data_end = kEndSize;
    poly.state = kEnded;
    poly.recording = false;
    poly.read = 0;
    poly.run_left = 0;
    poly.stroke_type = 0;
}

void poly_begin() {
    poly.write = 0;
    float x = 0.0f;
    float y = 0.0f;
    pen_get_xy(&x, &y);
    put_mark(kPolyStart, 0, x, y);
    poly.state = kBegun;
    poly.start = {x, y};
    poly.sub_first = {x, y};
    poly.recording = true;
}

void poly_add_point(float x, float y, uint8_t pen) {
    if (!poly.recording || !room_for_record()) {
        return;
    }
    if (poly.state == kNextStartsSub) {
        put_mark(kPolySub, pen, x, y);
        poly.run_pen = pen;
        poly.state = kSubStarted;
        poly.sub_first = {x, y};
        return;
    }
    if (pen != poly.run_pen) {
        poly.state = kPenChanged;
    }
    if (poly.state == kRunOpen && poly.buffer[poly.count_at] < kMaxRunCount) {
        join_run(x, y);
    } else {
        open_run(x, y, pen);
    }
}

void poly_close_sub() {
    if (!poly.recording || !room_for_record()) {
        return;
    }
    pen_state_set(poly.run_pen);
    pen_polygon_point(poly.sub_first.x, poly.sub_first.y);
    if (poly.recording) {
        poly.state = kNextStartsSub;
    }
}

void poly_end() {
    if (!poly.recording) {
        return;
    }
    put_u8(poly.write, kPolyEnd);
    put_u8(poly.write + 1, 0);
    put_u8(poly.write + 2, 0);
    put_u8(poly.write + 3, 0);
    poly.state = kEnded;
    poly.data_end = poly.write + kEndSize;
    poly.recording = false;
    pen_state_set(kPenUp);
    pen_relative_set(0);
    pen_move_to_plain(poly.start.x, poly.start.y);
}

bool poly_recording() {
    return poly.recording;
}

void poly_read_rewind() {
    poly.read = 0;
    poly.run_left = 0;
}

uint8_t poly_read(float* x, float* y) {
    // Every read is checked against the end of the recorded data.
    if (poly.run_left > 0) {
        if (poly.read + kPointSize > poly.data_end) {
            poly.run_left = 0;
            return kPolyEnd;
        }
        const Point p = get_point(poly.read);
        *x = p.x;
        *y = p.y;
        poly.read += kPointSize;
        --poly.run_left;
        return kPolyRun;
    }
    if (poly.read + kEndSize > poly.data_end) {
        return kPolyEnd;
    }
    const uint8_t kind = poly.buffer[poly.read];
    if (kind == kPolyStart || kind == kPolySub) {
        if (poly.read + kMarkSize > poly.data_end) {
            return kPolyEnd;
        }
        poly.read_pen = poly.buffer[poly.read + 1];
        const Point p = get_point(poly.read + 4);
        *x = p.x;
        *y = p.y;
        poly.read += kMarkSize;
        return kind;
    }
    if (kind == kPolyRun) {
        const int count = poly.buffer[poly.read + 2];
        if (count == 0 || poly.read + kRunHeader + kPointSize > poly.data_end) {
            return kPolyEnd;
        }
        poly.read_pen = poly.buffer[poly.read + 3];
        poly.read += kRunHeader;
        poly.run_left = count;
        return poly_read(x, y);
    }
    return kPolyEnd;
}

uint8_t poly_read_pen() {
    return poly.read_pen;
}

void poly_edge() {
    float saved_x = 0.0f;
    float saved_y = 0.0f;
    pen_get_xy(&saved_x, &saved_y);
    pen_relative_set(0);
    poly_read_rewind();
    bool any = false;
    Point sub_first{};
    while (!output_spent()) {
        Point p{};
        const uint8_t kind = poly_read(&p.x, &p.y);
        if (kind == kPolyEnd) {
            break;
        }
        if (kind != kPolyRun) {
            sub_first = p;
        }
        pen_state_set(kind == kPolySub ? kPenUp : poly.read_pen);
        pen_move_to(p.x, p.y);
        any = true;
    }
    if (any) {
        pen_state_set(poly.read_pen);
        pen_move_to(sub_first.x, sub_first.y);
    }
    pen_state_set(kPenUp);
    pen_move_to_plain(saved_x, saved_y);
}

void poly_fill() {
    if (poly.spacing == 0.0f) {
        return;
    }
    float saved_x = 0.0f;
    float saved_y = 0.0f;
    pen_get_xy(&saved_x, &saved_y);
    const uint8_t type = poly.fill_type;
    float spacing = poly.spacing;
    if (type == kFillSolid || type == kFillSolidOneWay || type == kFillSolidAlike ||
        type == kFillSolidOneWayAlike) {
        spacing = poly.thickness;
    } else if (scale_on()) {
        float unused = 0.0f;
        scale_vector(&spacing, &unused);
    }
    spacing = std::fabs(spacing);
    if (spacing < 1.0f) {
        spacing = 1.0f;
    }
    pen_relative_set(0);
    fill_scan(spacing, poly.angle);
    if (type == kFillCrossHatch) {
        fill_scan(spacing, poly.angle + 90.0f);
    }
    pen_state_set(kPenUp);
    pen_move_to_plain(saved_x, saved_y);
}

void fill_type_set(uint8_t type, float spacing, float angle) {
    poly.fill_type = type;
    poly.spacing = spacing;
    poly.angle = angle;
}

void fill_thickness_set(float thickness) {
    poly.thickness = thickness;
}

uint8_t fill_stroke_type() {
    return poly.stroke_type;
}

float fill_stroke_start() {
    return poly.stroke_start;
}

void fill_stroke_start_set(float x) {
    poly.stroke_start = x;
}

int8_t fill_direction() {
    return poly.direction;
}

}  // namespace tolvex
