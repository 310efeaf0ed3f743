// A native job file of the kind the program exports, read back as native text: one command per
// line, every move a "!ZE" text. The native language counts in hundredths of a millimetre, so
// the exported thousandths are written as hundredths first; the machine moves must come out
// the same, one for one. (The spindle's "!RD" and the dwell's "!SL" are not native commands:
// their numbers would stand where a command is expected.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_texts.h"
#include "nc_job.h"

namespace {

// "!ZEX12340Y-500;" becomes "!ZEX1234.0Y-50.0;".
std::string in_hundredths(const std::string& text) {
    if (!text.starts_with("!ZE")) {
        return text;
    }
    std::string out = "!ZE";
    std::string number;
    auto flush = [&] {
        if (!number.empty()) {
            const bool negative = number.front() == '-';
            std::string digits = negative ? number.substr(1) : number;
            if (digits.size() < 2) {
                digits.insert(0, 2 - digits.size(), '0');
            }
            out +=
                (negative ? "-" : "") + digits.substr(0, digits.size() - 1) + "." + digits.back();
            number.clear();
        }
    };
    for (const char c : text.substr(3)) {
        if (c == '-' || (c >= '0' && c <= '9')) {
            number += c;
        } else {
            flush();
            out += c;
        }
    }
    return out;
}

std::vector<std::array<long, 3>> moves_of(const Texts& texts) {
    std::vector<std::array<long, 3>> moves;
    MachinePosition position;
    for (const std::string& text : texts) {
        if (position.apply(text)) {
            moves.push_back(position.axis);
        }
    }
    return moves;
}

TEST(NativeJob, ExportedMovesConvertBackToTheSameMachineMoves) {
    const std::vector<std::string> program = {
        "G90 G00 X10. Y5. Z2.",  "G01 Z-1.25 F300.", "X25.5 Y-7.75", "G02 X35.5 Y2.25 I10. J0.",
        "G91 G01 X-3. Y4. Z0.5", "G90 G00 Z10.",     "M30"};
    const JobResult exported = run_job({{1006, 0}}, program);
    ASSERT_EQ(0, exported.error);
    ASSERT_GT(count_moves(exported.texts), 10u);

    std::vector<std::string> native_file;
    for (const std::string& text : exported.texts) {
        native_file.push_back(in_hundredths(text));
    }
    const JobResult read_back = run_job({{1008, 0}, {1006, 0}}, native_file);

    EXPECT_EQ(0, read_back.error);
    EXPECT_EQ(moves_of(exported.texts), moves_of(read_back.texts));
}

}  // namespace
