/*
 * Turns a printer name into two lock files and passes waits and releases on to them. CreateMutexes
 * comes before any wait, and LockPort is a numeric front to the same four wait and release
 * methods.
 */
#include "machine/CPortLock.h"

#include <string>

namespace {

std::string LockFilePath(const QString& folder, const QString& printerName, const char* suffix) {
    const std::string dir = folder.isEmpty() ? platform::SharedLockFolder() : folder.toStdString();
    return dir + "/corvane-" + platform::LockFileComponent(printerName.toStdString()) + suffix;
}

}  // namespace

int CPortLock::CreateMutexes(const QString& printerName, const QString& folder) {
    // Holds on the previous printer's locks are given back before the names change.
    CloseMutexes();
    m_printerName = printerName;
    m_comName = QStringLiteral("Global\\%1_COM").arg(printerName);
    m_useName = QStringLiteral("Global\\%1_USE").arg(printerName);
    const bool com = m_com.Create(LockFilePath(folder, printerName, "_COM.lock"));
    // Both results are stored before they are combined, so the second file is tried even when the
    // first fails; after a 0 one lock may still be open.
    const bool use = m_use.Create(LockFilePath(folder, printerName, "_USE.lock"));
    return com && use ? 1 : 0;
}

int CPortLock::WaitCom(int milliseconds) {
    return m_com.Wait(milliseconds) ? 1 : 0;
}
int CPortLock::ReleaseCom() {
    return m_com.Release() ? 1 : 0;
}
int CPortLock::WaitUse(int milliseconds) {
    return m_use.Wait(milliseconds) ? 1 : 0;
}
int CPortLock::ReleaseUse() {
    return m_use.Release() ? 1 : 0;
}

int CPortLock::CloseMutexes() {
    m_com.Close();
    m_use.Close();
    return 1;
}

int CPortLock::LockPort(int kind, int release) {
    switch (kind) {
        case kExchange:
            return release ? ReleaseCom() : WaitCom(kExchangeWaitMs);
        case kUse:
            return release ? ReleaseUse() : WaitUse(kUseWaitMs);
        default:
            // With kind 5, release 1 gives 1 and release 0 gives 0, and neither lock is touched.
            return release;
    }
}
