#include "platform/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace platform {

bool UseJapaneseStrings() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return std::string_view(value).starts_with("ja");
        }
    }
    return false;
}

QString LoadString(unsigned id) {
    const std::span<const StringEntry> table =
        UseJapaneseStrings() ? JapaneseStrings() : EnglishStrings();
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const StringEntry& e, unsigned key) { return e.id < key; });
    if (it == table.end() || it->id != id) {
        return QString();
    }
    return QString::fromUtf8(it->text);
}

}  // namespace platform
