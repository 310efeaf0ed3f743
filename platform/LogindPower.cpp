/*
 * Asks logind over D-Bus for inhibitor locks and turns its signals into those of PowerService.
 * KeepAwake takes the locks and subscribes, and RestoreState undoes both. The two descriptor
 * members own the locks, so a lock lasts while its member holds the descriptor.
 */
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

QDBusUnixFileDescriptor LogindPower::Inhibit(const QString& what, const QString& mode) {
    QDBusInterface manager(kService, kPath, kManager, m_bus);
    const QDBusReply<QDBusUnixFileDescriptor> reply =
        manager.call(QStringLiteral("Inhibit"), what, QStringLiteral("Corvane"),
                     QStringLiteral("The operation panel is connected to the machine"), mode);
    // A failed call yields an invalid descriptor, so callers test isValid and need no error path
    // of their own.
    return reply.isValid() ? reply.value() : QDBusUnixFileDescriptor();
}

bool LogindPower::KeepAwake() {
    if (!m_bus.isConnected()) {
        return false;
    }
    // Heard whether or not sleep can be refused; without the delay the shutdown still ends the
    // program, by its signal.
    m_shutdownDelay = Inhibit(QStringLiteral("shutdown"), QStringLiteral("delay"));
    m_bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForShutdown"), this,
                  SLOT(OnPrepareForShutdown(bool)));
    const QDBusUnixFileDescriptor inhibitor =
        Inhibit(QStringLiteral("sleep:idle"), QStringLiteral("block"));
    // This false concerns sleep only: the shutdown lock and its signal, where obtained, stay in
    // force until RestoreState.
    if (!inhibitor.isValid()) {
        return false;
    }
    m_inhibitor = inhibitor;
    m_bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                  SLOT(OnPrepareForSleep(bool)));
    return true;
}

void LogindPower::RestoreState() {
    // Works after a KeepAwake that returned early too: disconnecting a signal that was not
    // connected only returns false, and resetting an invalid descriptor changes nothing.
    m_bus.disconnect(kService, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                     SLOT(OnPrepareForSleep(bool)));
    m_bus.disconnect(kService, kPath, kManager, QStringLiteral("PrepareForShutdown"), this,
                     SLOT(OnPrepareForShutdown(bool)));
    // Closing the last copy of a descriptor ends its inhibitor.
    m_inhibitor = QDBusUnixFileDescriptor();
    m_shutdownDelay = QDBusUnixFileDescriptor();
}

void LogindPower::OnPrepareForSleep(bool start) {
    emit PowerBroadcast(start ? kPowerSuspend : kPowerResumeSuspend);
}

void LogindPower::OnPrepareForShutdown(bool start) {
    // A false value does not announce an end, so it is not passed on.
    if (start) {
        emit SessionEnding();
    }
}

}  // namespace platform
