// A native job through the built library's exports, read back as geometry: the runs the tool
// made at the pen-down level (machine coordinates, thousandths of a millimetre) and their
// lengths.
#pragma once

#include <string>
#include <vector>

#include "nc_job.h"
#include "pen_strokes.h"

using Stroke = std::vector<TracePoint>;

struct NativeJob {
    Texts texts;
    int error = 0;
    std::vector<Stroke> runs;  // at the default pen-down level 0
};

// Native text with the command mode given (parameter 2000: 0 one-letter, 1 two-letter,
// 2 detected), one line per convert call.
NativeJob run_native(int command_mode, const std::vector<std::string>& lines,
                     const Parameters& parameters = {});

double run_length(const Stroke& run);
double total_length(const std::vector<Stroke>& runs);
// The texts that are not motion texts, in order.
Texts other_texts(const Texts& texts);
