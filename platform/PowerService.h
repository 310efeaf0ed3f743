#ifndef PLATFORM_POWERSERVICE_H
#define PLATFORM_POWERSERVICE_H

#include <QObject>

namespace platform {

// Power events with the values of the Windows power broadcasts, which the main frame answers.
inline constexpr unsigned kPowerQuerySuspend = 0x0000u;
inline constexpr unsigned kPowerQuerySuspendFailed = 0x0002u;
inline constexpr unsigned kPowerSuspend = 0x0004u;
inline constexpr unsigned kPowerResumeSuspend = 0x0007u;
inline constexpr unsigned kPowerResumeAutomatic = 0x0012u;
// The answer that refuses a query to suspend.
inline constexpr long kBroadcastQueryDeny = 0x424D5144L;

// Keeps the system awake while the program runs and reports suspend and resume. Tests drive a
// scripted service; the program uses logind (LogindPower).
class PowerService : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Keeps the system from sleeping and refuses requests to suspend from now on; false when
    // that cannot be done (the program then runs on without it).
    virtual bool KeepAwake() = 0;
    // Gives the system back its own power handling.
    virtual void RestoreState() = 0;

signals:
    // One of the power events above.
    void PowerBroadcast(unsigned event);
    // The system is about to shut down or reboot: the program ends as when it is closed.
    void SessionEnding();
};

}  // namespace platform

#endif
