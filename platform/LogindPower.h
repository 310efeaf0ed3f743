#ifndef PLATFORM_LOGINDPOWER_H
#define PLATFORM_LOGINDPOWER_H

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>

#include "platform/PowerService.h"

namespace platform {

// Power handling through systemd-logind on the system bus: a "block" inhibitor of sleep and
// idle, held as a file descriptor while the program runs, so that logind refuses to suspend;
// and its PrepareForSleep signal, which announces a suspend that happens anyway (true) and
// the resume after it (false). A "delay" inhibitor of shutdown gives the program logind's
// delay to save its settings when PrepareForShutdown announces the end.
class LogindPower final : public PowerService {
    Q_OBJECT

public:
    explicit LogindPower(QDBusConnection bus = QDBusConnection::systemBus(),
                         QObject* parent = nullptr);

    bool KeepAwake() override;
    void RestoreState() override;

private slots:
    void OnPrepareForSleep(bool start);
    void OnPrepareForShutdown(bool start);

private:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& mode);

    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_inhibitor;
    QDBusUnixFileDescriptor m_shutdownDelay;
};

}  // namespace platform

#endif
