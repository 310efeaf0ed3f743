/*
 * Prints text to standard error as a single line, flushed at once.
 */
#include "platform/ErrorLine.h"

#include <cstdio>

namespace platform {

void WriteErrorLine(const QString& text) {
    QString line = text;
    // Pairs go first, so that each becomes one blank.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "corvane: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace platform
