/*
 * Runs native text through the shared job runner and turns the motion texts it gets back into
 * pen-down runs, with helpers that measure those runs and pick out the remaining texts.
 */
#include "plotter_job.h"

#include <cmath>

NativeJob run_native(int command_mode, const std::vector<std::string>& lines,
                     const Parameters& parameters) {
    Parameters all = {{1008, 0}, {2000, command_mode}};
    all.insert(all.end(), parameters.begin(), parameters.end());
    const JobResult result = run_job(all, lines);
    return {result.texts, result.error, pen_down_runs(result.texts, 0)};
}

double run_length(const Stroke& run) {
    double length = 0.0;
    // Starts at the second point, so an empty or one-point run has length 0.
    for (size_t i = 1; i < run.size(); ++i) {
        length += std::hypot(run[i].x - run[i - 1].x, run[i].y - run[i - 1].y);
    }
    return length;
}

double total_length(const std::vector<Stroke>& runs) {
    double length = 0.0;
    for (const Stroke& run : runs) {
        // Travel between runs is not counted.
        length += run_length(run);
    }
    return length;
}

Texts other_texts(const Texts& texts) {
    Texts out;
    for (const std::string& text : texts) {
        // Motion texts come with or without the G53 prefix, so both forms are tested.
        if (!text.starts_with("!ZE") && !text.starts_with("G53!ZE")) {
            out.push_back(text);
        }
    }
    return out;
}
