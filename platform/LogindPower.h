#ifndef PLATFORM_LOGINDPOWER_H
#define PLATFORM_LOGINDPOWER_H

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>

#include "platform/PowerService.h"

namespace platform {

// Power handling through systemd-logind on the system bus: a "block" inhibitor of sleep and
// idle, held as a file descriptor while the program runs, so that logind refuses to suspend;
// and its PrepareForSleep signal, which announces a suspend that happens anyway (true) and
// the resume after it (false).
class LogindPower final : public PowerService {
    Q_OBJECT

public:
    explicit LogindPower(QDBusConnection bus = QDBusConnection::systemBus(),
                         QObject* parent = nullptr);

    bool KeepAwake() override;
    void RestoreState() override;

private slots:
    void OnPrepareForSleep(bool start);

private:
    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_inhibitor;
};

}  // namespace platform

#endif
