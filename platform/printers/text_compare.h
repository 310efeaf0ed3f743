#pragma once

#include <string_view>

namespace platform {

// Whole-string comparison without regard to ASCII letter case, independent of the locale.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace platform
