// NC programs converted line by line through the built library, compared with the command
// texts worked out for them. Each case is cases/<name>.nc with cases/<name>.expected and, when
// the job needs them, parameters in cases/<name>.params ("id value" per line); bad inputs
// live in cases/bad/. Native text lives in cases/native/<name>.tql, one command per line, read
// in the command mode its parameters give (id 2000; detected without one).
//
// Expected files: one command per line, "\r" standing for a CR; "error N" as the first line
// names the TOLVEX_GetError code the job ends with (without it the job must end without an
// error); "@arc N PLANE C1 C2 R" stands for N chord moves whose end points lie on the circle of
// radius R about (C1, C2) in the plane XY, ZX or YZ (machine coordinates, within 2 units).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "command_texts.h"
#include "tolvex_library.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> commands;

void record(const char* command) {
    commands.emplace_back(command);
}

std::vector<std::string> read_lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'r') {
            out += '\r';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<fs::path> cases_in(const fs::path& folder, const char* extension = ".nc") {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == extension) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Parameters that a job writes (the spindle speed and, on G92, the work offsets G54-G59), and
// the input language and command mode, which the runner sets by the kind of case.
std::vector<int> written_by_jobs() {
    std::vector<int> ids = {1006, 1008, 2000};
    for (int id = 3007; id <= 3042; ++id) {
        ids.push_back(id);
    }
    return ids;
}

class GoldenCase : public testing::TestWithParam<fs::path> {
protected:
    void SetUp() override {
        for (int id : written_by_jobs()) {
            restore_.emplace_back(id, tolvex().GetParameter(id));
        }
    }

    void run_job() {
        const bool native = GetParam().extension() == ".tql";
        tolvex().SetParameter(1008, native ? 0 : 1);
        tolvex().SetParameter(2000, 2);
        fs::path params = GetParam();
        params.replace_extension(".params");
        if (fs::exists(params)) {
            for (const std::string& line : read_lines(params)) {
                std::istringstream fields(line);
                int id = 0;
                int value = 0;
                if (fields >> id >> value) {
                    restore_.emplace_back(id, tolvex().GetParameter(id));
                    tolvex().SetParameter(id, value);
                    if (id >= 4005 && id <= 4007) {
                        position_.axis[id - 4005] = value;
                    }
                }
            }
        }
        tolvex().SetCallback(&record);
        commands.clear();
        tolvex().Reset(2);
        // As the program sends a job: one line per call, each ending in CR, then the end of
        // the input, which converts what the look-ahead still holds.
        for (const std::string& line : read_lines(GetParam())) {
            tolvex().ExecConvert((line + "\r").c_str());
        }
        tolvex().Reset(TOLVEX_RESET_END_OF_INPUT);
        tolvex().SetCallback(nullptr);
    }

    // Parameters outlive the job: the next case in this process starts from the values before.
    void TearDown() override {
        for (auto it = restore_.rbegin(); it != restore_.rend(); ++it) {
            tolvex().SetParameter(it->first, it->second);
        }
    }

    // Compares the commands with the expected file from its first command line on.
    void compare(const std::vector<std::string>& expected, size_t first) {
        size_t at = 0;
        for (size_t e = first; e < expected.size(); ++e) {
            const std::string& line = expected[e];
            if (line.starts_with("@arc")) {
                expect_arc(line, &at);
                continue;
            }
            ASSERT_LT(at, commands.size()) << "missing " << line;
            EXPECT_EQ(unescape(line), commands[at]) << "command " << at + 1;
            position_.apply(commands[at]);
            ++at;
        }
        EXPECT_EQ(commands.size(), at) << "commands beyond the expected ones";
    }

    void expect_arc(const std::string& line, size_t* at) {
        std::istringstream fields(line.substr(4));
        size_t count = 0;
        std::string plane;
        double c1 = 0;
        double c2 = 0;
        double r = 0;
        ASSERT_TRUE(fields >> count >> plane >> c1 >> c2 >> r) << line;
        const auto axes = plane_axes(plane);
        ASSERT_TRUE(axes.has_value()) << line;
        for (size_t n = 0; n < count; ++n, ++*at) {
            ASSERT_LT(*at, commands.size()) << "chord " << n + 1 << " of " << line;
            ASSERT_TRUE(position_.apply(commands[*at]))
                << "chord " << n + 1 << " of " << line << ": " << commands[*at];
            const double distance =
                std::hypot(position_.axis[(*axes)[0]] - c1, position_.axis[(*axes)[1]] - c2);
            EXPECT_NEAR(r, distance, 2.0) << "chord " << n + 1 << " of " << line;
        }
    }

    MachinePosition position_;
    std::vector<std::pair<int, int>> restore_;
};

TEST_P(GoldenCase, ConvertsToTheExpectedCommands) {
    fs::path expected_path = GetParam();
    expected_path.replace_extension(".expected");
    const std::vector<std::string> expected = read_lines(expected_path);
    ASSERT_FALSE(expected.empty()) << expected_path;

    run_job();

    size_t first = 0;
    if (expected[0].starts_with("error ")) {
        EXPECT_NE(0, tolvex().GetStatus() & STATUS_ERROR);
        EXPECT_EQ(std::stoi(expected[0].substr(6)), tolvex().GetError());
        first = 1;
    } else {
        EXPECT_EQ(0, tolvex().GetStatus() & STATUS_ERROR) << "error " << tolvex().GetError();
    }
    compare(expected, first);
}

std::string case_name(const testing::TestParamInfo<fs::path>& info) {
    std::string name = info.param.stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Programs, GoldenCase, testing::ValuesIn(cases_in(TOLVEX_CASES_DIR)),
                         case_name);
INSTANTIATE_TEST_SUITE_P(BadInput, GoldenCase,
                         testing::ValuesIn(cases_in(fs::path(TOLVEX_CASES_DIR) / "bad")),
                         case_name);
INSTANTIATE_TEST_SUITE_P(NativeText, GoldenCase,
                         testing::ValuesIn(cases_in(fs::path(TOLVEX_CASES_DIR) / "native", ".tql")),
                         case_name);

}  // namespace
