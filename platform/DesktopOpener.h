#ifndef PLATFORM_DESKTOPOPENER_H
#define PLATFORM_DESKTOPOPENER_H

#include <functional>

#include <QString>
#include <QStringList>

namespace platform {

// Opens a local file or folder with the desktop's own application (xdg-open), without waiting
// for it: failed runs once the opener has ended without success (no application could open it,
// or the opener is missing). A start alone is not taken for success; an opener ended by the
// program's own end is no failure.
void OpenLocalFile(const QString& path, std::function<void()> failed);

// The command run with the path appended in place of xdg-open; an empty list restores xdg-open.
void SetDesktopOpener(const QStringList& command);

}  // namespace platform

#endif
