/*
 * Starts an external opener for a path and reports failure through a callback, without blocking.
 * Each call creates its own QProcess, which deletes itself after it finishes or fails to start;
 * the command comes from a static list that SetDesktopOpener replaces.
 */
#include "platform/DesktopOpener.h"

#include <QCoreApplication>
#include <QProcess>

namespace platform {
namespace {

QStringList& Opener() {
    static QStringList command;
    return command;
}

}  // namespace

void OpenLocalFile(const QString& path, std::function<void()> failed) {
    // A copy, since takeFirst below removes the program name and must leave the stored command
    // whole.
    QStringList command = Opener().isEmpty() ? QStringList{QStringLiteral("xdg-open")} : Opener();
    // Owned by the application object, so it outlives this call.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(command.takeFirst());
    process->setArguments(command << path);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         // A crash exit is also the opener killed with the program at its
                         // end, while the browser it started still runs: no failure to report.
                         if (status == QProcess::NormalExit && code != 0) {
                             failed();
                         }
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         // A process that never started emits no finished signal, so failure is
                         // reported and the object released here. Other errors are left to the
                         // handler above, which keeps failed from running twice.
                         if (error == QProcess::FailedToStart) {
                             failed();
                             process->deleteLater();
                         }
                     });
    process->start();
}

void SetDesktopOpener(const QStringList& command) {
    Opener() = command;
}

}  // namespace platform
