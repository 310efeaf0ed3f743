#include <gtest/gtest.h>

#include "machine/NativeCommands.h"

namespace {

using Commands = std::vector<std::string>;

// One command per convert call, each ended by ";": plotter commands run together, one-letter
// commands, device commands, labels up to their terminator and numbers with exponents.
TEST(NativeCommandsTest, TextIsCutIntoSingleCommands) {
    const struct {
        const char* text;
        Commands commands;
    } cases[] = {
        {"IN;PU;PA0,0;PD;PA1000,0,1000,500;PUPA2000 300",
         {"IN;", "PU;", "PA0,0;", "PD;", "PA1000,0,1000,500;", "PU;", "PA2000 300;"}},
        {"PUPA0 0", {"PU;", "PA0 0;"}},
        {"D100,100;M0,0\r\nZ5,5,-10", {"D100,100;", "M0,0;", "Z5,5,-10;"}},
        {"!RC5;D0,0", {"!RC5;", "D0,0;"}},
        {"!1 D0,0", {"!1;", "D0,0;"}},
        {"LBHELLO, WORLD\x03PA0,0", {"LBHELLO, WORLD\x03;", "PA0,0;"}},
        {"PA1E2,-5e1;", {"PA1E2,-5e1;"}},
        {"  ;;\r\n", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitNativeCommands(c.text), c.commands) << c.text;
    }
}

}  // namespace
