#ifndef PLATFORM_GUISTART_H
#define PLATFORM_GUISTART_H

#include <memory>

#include <QApplication>
#include <QString>

namespace platform {

// The application object, or the end of the process with status 1 and noDisplay as one line on
// standard error where Qt's platform plugin would abort it (status 134, a core dump): at once
// when neither a display nor a Qt platform is named in the environment, and when the plugin
// fails while the object is made (a named display that cannot be reached).
std::unique_ptr<QApplication> MakeGuiApplication(int& argc, char** argv, const QString& noDisplay);

}  // namespace platform

#endif
