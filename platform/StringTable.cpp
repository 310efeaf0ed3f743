/*
 * Chooses the English or Japanese table from the environment at each lookup, finds the id by
 * binary search, and fills single values into texts.
 */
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
    // The search stops at the first id not below the wanted one, so an unknown id lands on a
    // neighbour or the end.
    if (it == table.end() || it->id != id) {
        return QString();
    }
    return QString::fromUtf8(it->text);
}

QString FillText(const QString& text, const QString& value) {
    QString filled = text;
    for (qsizetype at = filled.indexOf(u'%'); at >= 0 && at + 1 < filled.size();
         at = filled.indexOf(u'%', at + 1)) {
        const QChar conversion = filled[at + 1];
        if (conversion == u's' || conversion == u'd') {
            return filled.replace(at, 2, value);
        }
        if (conversion == u'%') {
            // In "%%d" the search resumes at index 2, so the second "%" does not pair with the
            // "d".
            ++at;
        }
    }
    return filled;
}

}  // namespace platform
