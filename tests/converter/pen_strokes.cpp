/*
 * Replays command texts through a MachinePosition and rebuilds the XY path of the tool from the
 * positions reached. One walk cuts the path into strokes at the pen-down height, the other keeps
 * the whole path. Texts that apply rejects add no point.
 */
#include "pen_strokes.h"

#include "command_texts.h"

std::vector<std::vector<TracePoint>> pen_down_runs(const std::vector<std::string>& texts,
                                                   long pen_down_level) {
    std::vector<std::vector<TracePoint>> runs;
    MachinePosition position;
    bool down = false;
    for (const std::string& text : texts) {
        if (!position.apply(text)) {
            continue;
        }
        const TracePoint point{static_cast<double>(position.axis[0]),
                               static_cast<double>(position.axis[1])};
        const bool now_down = position.axis[2] == pen_down_level;
        if (now_down && !down) {
            runs.emplace_back();
        }
        if (now_down) {
            std::vector<TracePoint>& run = runs.back();
            // Repeated points are dropped, so a command without XY movement adds nothing. The run
            // starts where the pen comes down, and tool_path, by contrast, keeps repeats.
            if (run.empty() || run.back().x != point.x || run.back().y != point.y) {
                run.push_back(point);
            }
        }
        down = now_down;
    }
    return runs;
}

std::vector<TracePoint> tool_path(const std::vector<std::string>& texts) {
    std::vector<TracePoint> path;
    MachinePosition position;
    for (const std::string& text : texts) {
        if (position.apply(text)) {
            path.push_back(
                {static_cast<double>(position.axis[0]), static_cast<double>(position.axis[1])});
        }
    }
    return path;
}
