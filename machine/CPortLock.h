#ifndef MACHINE_CPORTLOCK_H
#define MACHINE_CPORTLOCK_H

#include <QString>

#include "platform/NamedLock.h"

// The two locks of one machine printer, shared by every process on the computer: the
// exchange lock "Global\<printer>_COM" guards one request/reply exchange, the use lock
// "Global\<printer>_USE" marks the program that is operating the machine (output, held jog).
// Each is a lock file in the shared lock folder; a lock held by a program that ended is free.
// Within the process a lock counts its holds: taking it again succeeds at once and needs one
// more release; a second object for the same printer shares the holds of the first.
class CPortLock final {
public:
    enum Kind { kExchange = 0, kUse = 1 };
    static constexpr int kExchangeWaitMs = 1000;
    static constexpr int kUseWaitMs = 10;

    CPortLock() = default;
    ~CPortLock() { CloseMutexes(); }
    CPortLock(const CPortLock&) = delete;
    CPortLock& operator=(const CPortLock&) = delete;

    // Names both locks after the printer and opens their files in the folder (the shared
    // lock folder when empty); 1 when both were opened.
    int CreateMutexes(const QString& printerName, const QString& folder = QString());
    int WaitCom(int milliseconds);
    int ReleaseCom();
    int WaitUse(int milliseconds);
    int ReleaseUse();
    // Gives back what this object holds and closes both locks; harmless when closed.
    int CloseMutexes();

    // The machine's LockPort: kind 0 or 1, release 0 takes (1000 ms or 10 ms), non-zero
    // gives back; 1 taken or given back, else 0. Any other kind returns release untouched.
    int LockPort(int kind, int release);

    const QString& PrinterName() const { return m_printerName; }
    const QString& ComName() const { return m_comName; }
    const QString& UseName() const { return m_useName; }

private:
    QString m_printerName;
    QString m_comName;
    QString m_useName;
    platform::NamedLock m_com;
    platform::NamedLock m_use;
};

#endif
