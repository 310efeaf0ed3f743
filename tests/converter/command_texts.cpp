/*
 * Reads motion texts word by word into axis values that carry over between calls, so an axis a
 * text leaves out keeps its earlier value; also maps plane names to axis index pairs.
 */
#include "command_texts.h"

#include <cstdlib>
#include <string_view>

bool MachinePosition::apply(const std::string& text) {
    std::string_view rest = text;
    if (rest.starts_with("G53")) {
        rest.remove_prefix(3);
    }
    if (!rest.starts_with("!ZE") || !rest.ends_with(";")) {
        return false;
    }
    rest.remove_prefix(3);
    rest.remove_suffix(1);
    // "!ZE;" leaves nothing to read here and succeeds without moving an axis.
    while (!rest.empty()) {
        const char letter = rest.front();
        rest.remove_prefix(1);
        const std::string number(rest.substr(0, rest.find_first_of("XYZA")));
        rest.remove_prefix(number.size());
        char* end = nullptr;
        const long value = std::strtol(number.c_str(), &end, 10);
        // Tested before the whole-number check, which would reject a value such as "5.000" at its
        // point.
        if (letter == 'A') {
            continue;  // degrees, not tracked
        }
        if (number.empty() || *end != '\0' || (letter != 'X' && letter != 'Y' && letter != 'Z')) {
            return false;
        }
        axis[letter - 'X'] = value;
    }
    return true;
}

std::optional<std::array<int, 2>> plane_axes(const std::string& name) {
    if (name == "XY") {
        return std::array<int, 2>{0, 1};
    }
    if (name == "ZX") {
        // Z comes first, keeping the cyclic order X, Y, Z, X.
        return std::array<int, 2>{2, 0};
    }
    if (name == "YZ") {
        return std::array<int, 2>{1, 2};
    }
    return std::nullopt;
}
