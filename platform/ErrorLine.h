#ifndef PLATFORM_ERRORLINE_H
#define PLATFORM_ERRORLINE_H

#include <QString>

namespace platform {

// One line "corvane: text" on standard error, for a start from a terminal or a script, which
// sees no message box; line breaks in the text become blanks.
void WriteErrorLine(const QString& text);

}  // namespace platform

#endif
