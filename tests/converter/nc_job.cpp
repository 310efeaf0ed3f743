#include "nc_job.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "tolvex_library.h"

namespace {

Texts recorded;

void record(const char* command) {
    recorded.emplace_back(command);
}

// Values before the running test first changed them.
std::map<int, int> earlier_values;

void remember(int id) {
    earlier_values.emplace(id, tolvex().GetParameter(id));
}

void set_parameter(int id, int value) {
    remember(id);
    tolvex().SetParameter(id, value);
}

// The converter itself writes the spindle speed and, on G92, the work offsets G54-G59.
void remember_written_by_jobs() {
    remember(1006);
    for (int id = 3007; id <= 3042; ++id) {
        remember(id);
    }
}

class ParameterRestorer : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        for (const auto& [id, value] : earlier_values) {
            tolvex().SetParameter(id, value);
        }
        earlier_values.clear();
    }
};

const bool restorer_installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ParameterRestorer);
    return true;
}();

}  // namespace

JobResult run_job(const Parameters& parameters, const std::vector<std::string>& lines) {
    remember_written_by_jobs();
    // The defaults of what earlier tests in this process may have changed: NC code, and a
    // spindle believed to run at 100 rpm.
    set_parameter(1008, 1);
    set_parameter(1006, 100);
    for (const auto& [id, value] : parameters) {
        set_parameter(id, value);
    }
    tolvex().SetCallback(&record);
    tolvex().Reset(2);
    recorded.clear();
    for (const std::string& line : lines) {
        int id = 0;
        int value = 0;
        if (std::sscanf(line.c_str(), "#P %d %d", &id, &value) == 2) {
            set_parameter(id, value);
        } else if (std::sscanf(line.c_str(), "#R %d", &value) == 1) {
            tolvex().Reset(value);
        } else {
            tolvex().ExecConvert((line + "\r").c_str());
        }
    }
    tolvex().SetCallback(nullptr);
    JobResult result{recorded, 0};
    if (tolvex().GetStatus() & STATUS_ERROR) {
        result.error = tolvex().GetError();
    }
    return result;
}

size_t count_moves(const Texts& texts) {
    size_t n = 0;
    for (const std::string& text : texts) {
        if (text.starts_with("!ZE") || text.starts_with("G53!ZE")) {
            ++n;
        }
    }
    return n;
}
