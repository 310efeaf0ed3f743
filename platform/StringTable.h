#ifndef PLATFORM_STRINGTABLE_H
#define PLATFORM_STRINGTABLE_H

#include <span>

#include <QString>

namespace platform {

// One text of a string table, UTF-8.
struct StringEntry {
    unsigned id;
    const char* text;
};

// The two tables compiled into the program, each sorted by id.
std::span<const StringEntry> EnglishStrings();
std::span<const StringEntry> JapaneseStrings();

// Whether texts are shown in Japanese: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty starts with "ja". Read at every call.
bool UseJapaneseStrings();

// The text of a string id in the language of the locale; empty for an unknown id.
QString LoadString(unsigned id);

// A table text with its first "%s" or "%d" replaced by the value and every other "%" kept as
// it stands: a text is never used as a format, so a stray "%" in a translation stays a
// character.
QString FillText(const QString& text, const QString& value);

}  // namespace platform

#endif
