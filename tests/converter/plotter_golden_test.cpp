// Plotter files of the kind drawing programs write, converted one line per call in command
// mode 2, against geometry worked out by hand from the plotter language: cases/plotter/<name>.plt
// with <name>.strokes. Each "stroke X0 Y0 X1 Y1 LENGTH" line is one pen-down run, in order,
// with its end points and its length (machine coordinates, thousandths of a millimetre); a
// "last X Y" line names where the last run ends. Curves may fall short of their length by the
// chords they are drawn in: 0.1 per cent. The converter reads one command per call, so the file
// is sent as a client sends it: each command up to its ";" (a label up to its ETX) in a call.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "plotter_job.h"

namespace {

namespace fs = std::filesystem;

struct ExpectedStroke {
    TracePoint start;
    TracePoint end;
    double length;
};

struct Expected {
    std::vector<ExpectedStroke> strokes;
    std::optional<TracePoint> last;
};

Expected read_expected(const fs::path& path) {
    Expected expected;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "stroke") {
            ExpectedStroke s{};
            fields >> s.start.x >> s.start.y >> s.end.x >> s.end.y >> s.length;
            expected.strokes.push_back(s);
        } else if (kind == "last") {
            TracePoint p{};
            fields >> p.x >> p.y;
            expected.last = p;
        }
    }
    return expected;
}

std::vector<std::string> read_commands(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> commands;
    std::string command;
    for (const char c : text) {
        if (command.empty() && (c == '\n' || c == '\r' || c == ' ')) {
            continue;
        }
        command += c;
        const bool label = command.starts_with("LB");
        if ((label && c == '\x03') || (!label && c == ';')) {
            commands.push_back(command);
            command.clear();
        }
    }
    return commands;
}

std::vector<fs::path> plotter_files() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(TOLVEX_PLOTTER_CASES_DIR)) {
        if (entry.path().extension() == ".plt") {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

class PlotterFile : public testing::TestWithParam<fs::path> {};

TEST_P(PlotterFile, DrawsItsGeometry) {
    fs::path strokes_path = GetParam();
    strokes_path.replace_extension(".strokes");
    const Expected expected = read_expected(strokes_path);

    const NativeJob job = run_native(2, read_commands(GetParam()));

    EXPECT_EQ(job.error, 0);
    if (!expected.strokes.empty()) {
        ASSERT_EQ(job.runs.size(), expected.strokes.size());
        for (size_t i = 0; i < job.runs.size(); ++i) {
            const ExpectedStroke& e = expected.strokes[i];
            const Stroke& run = job.runs[i];
            EXPECT_NEAR(run.front().x, e.start.x, 2) << "stroke " << i;
            EXPECT_NEAR(run.front().y, e.start.y, 2) << "stroke " << i;
            EXPECT_NEAR(run.back().x, e.end.x, 2) << "stroke " << i;
            EXPECT_NEAR(run.back().y, e.end.y, 2) << "stroke " << i;
            EXPECT_NEAR(run_length(run), e.length, 2 + 0.001 * e.length) << "stroke " << i;
        }
    }
    if (expected.last) {
        ASSERT_FALSE(job.runs.empty());
        EXPECT_NEAR(job.runs.back().back().x, expected.last->x, 2);
        EXPECT_NEAR(job.runs.back().back().y, expected.last->y, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotterFile, testing::ValuesIn(plotter_files()),
                         [](const auto& info) { return info.param.stem().string(); });

}  // namespace
