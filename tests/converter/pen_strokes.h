// Reading the native figures back from the converter's motion texts: where the tool went, and
// the runs it made at the pen-down level (the strokes that cut).
#pragma once

#include <string>
#include <vector>

struct TracePoint {
    double x;
    double y;
};

// Each run starts where the tool reached the pen-down level and follows it until it leaves;
// consecutive texts to the same XY count once. Machine coordinates, library units.
std::vector<std::vector<TracePoint>> pen_down_runs(const std::vector<std::string>& texts,
                                                   long pen_down_level);
// The XY of every motion text, in order.
std::vector<TracePoint> tool_path(const std::vector<std::string>& texts);
