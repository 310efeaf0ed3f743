#pragma once

#include <string_view>

namespace kestrix {

// One line on standard error: the library has no window and no log file of its own, and a
// device that will not let go must leave a trace somewhere.
void LogDeviceProblem(std::string_view text);

}  // namespace kestrix
