#include "platform/LogindPower.h"

#include <QDBusInterface>
#include <QDBusReply>

namespace platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

LogindPower::LogindPower(QDBusConnection bus, QObject* parent)
    : PowerService(parent), m_bus(std::move(bus)) {}

bool LogindPower::KeepAwake() {
    if (!m_bus.isConnected()) {
        return false;
    }
    QDBusInterface manager(kService, kPath, kManager, m_bus);
    const QDBusReply<QDBusUnixFileDescriptor> reply = manager.call(
        QStringLiteral("Inhibit"), QStringLiteral("sleep:idle"), QStringLiteral("Corvane"),
        QStringLiteral("The operation panel is connected to the machine"), QStringLiteral("block"));
    if (!reply.isValid() || !reply.value().isValid()) {
        return false;
    }
    m_inhibitor = reply.value();
    m_bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                  SLOT(OnPrepareForSleep(bool)));
    return true;
}

void LogindPower::RestoreState() {
    m_bus.disconnect(kService, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                     SLOT(OnPrepareForSleep(bool)));
    // Closing the last copy of the descriptor ends the inhibitor.
    m_inhibitor = QDBusUnixFileDescriptor();
}

void LogindPower::OnPrepareForSleep(bool start) {
    emit PowerBroadcast(start ? kPowerSuspend : kPowerResumeSuspend);
}

}  // namespace platform
