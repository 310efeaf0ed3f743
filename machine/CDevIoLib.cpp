/*
 * Loads a device library at run time, binds its entry points by name and forwards calls through
 * the bound pointers. LoadDeviceLibrary has to succeed before OpenDevice can. The open state kept
 * here, m_openResult with m_openPrinter, decides whether OpenDevice and CloseDevice reach the
 * library at all. The write and slot wrappers look only at their own pointer, not at that state,
 * so the caller has to open the device first.
 */
#include "machine/CDevIoLib.h"

#include <dlfcn.h>

#include <QFile>

#include "platform/LibrarySymbols.h"

using platform::BindSymbol;

int CDevIoLib::LoadDeviceLibrary(const QString& path) {
    // With a library already loaded the path is not looked at: a second call naming another file
    // still returns 1 and keeps the first library.
    if (m_module) {
        return 1;
    }
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. RTLD_LOCAL keeps
    // names as general as "Open" and "Close" from resolving symbols of libraries loaded
    // afterwards.
    m_module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_module) {
        return 0;
    }
    // Looked up in this order; Read is not used by the program.
    const bool complete =
        BindSymbol(m_module, "Open", m_open) && BindSymbol(m_module, "Write", m_write) &&
        BindSymbol(m_module, "ReadSlot", m_readSlot) &&
        BindSymbol(m_module, "WriteSlot", m_writeSlot) &&
        BindSymbol(m_module, "StatusSlot", m_statusSlot) &&
        BindSymbol(m_module, "VersionSlot", m_versionSlot) &&
        BindSymbol(m_module, "Close", m_close) && BindSymbol(m_module, "DevIoCtl", m_devIoCtl);
    // The && chain stops at the first name that is missing, so some pointers may already be set;
    // Unbind clears them all.
    if (!complete) {
        Unbind();
        return 0;
    }
    return 1;
}

// Needs a loaded module, as the handle is closed unchecked. Clearing the handle lets
// LoadDeviceLibrary try again, and the cleared pointers are what the wrappers test before a call.
void CDevIoLib::Unbind() {
    ::dlclose(m_module);
    m_module = nullptr;
    m_open = nullptr;
    m_write = nullptr;
    m_readSlot = nullptr;
    m_writeSlot = nullptr;
    m_statusSlot = nullptr;
    m_versionSlot = nullptr;
    m_close = nullptr;
    m_devIoCtl = nullptr;
}

int CDevIoLib::OpenDevice(const QString& printerName) {
    if (m_openResult == 1) {
        if (printerName == m_openPrinter) {
            return 1;
        }
        // If the library refuses to close printer A, A stays recorded as open and printer B is not
        // tried.
        if (!CloseDevice()) {
            return 0;
        }
    }
    if (!m_open) {
        return 0;
    }
    const QByteArray name = printerName.toUtf8();
    const int32_t opened = m_open(name.constData(), KESTRIX_GENERIC_READ | KESTRIX_GENERIC_WRITE, 0,
                                  nullptr, KESTRIX_OPEN_EXISTING,
                                  KESTRIX_FILE_ATTRIBUTE_NORMAL | KESTRIX_FLAG_OVERLAPPED, nullptr);
    // Any non-zero reply becomes 1, because the test at the top compares with exactly 1.
    m_openResult = opened != 0 ? 1 : 0;
    if (m_openResult == 0) {
        return 0;
    }
    m_openPrinter = printerName;
    return 1;
}

int CDevIoLib::CloseDevice() {
    if (m_openResult == 0) {
        return 1;
    }
    // On a refusal the state is left as it was, so a later call asks the library again.
    if (m_close && m_close() == 0) {
        return 0;
    }
    m_openResult = 0;
    m_openPrinter.clear();
    return 1;
}

CDevIoLib::WriteResult CDevIoLib::WriteData(const void* data, std::uint32_t length,
                                            std::uint32_t* bytesWritten,
                                            KestrixOverlapped* overlapped) {
    if (!m_write) {
        return WriteResult::Failed;
    }
    if (overlapped) {
        // A record still in use belongs to the library's event thread.
        if (__atomic_load_n(&overlapped->pending, __ATOMIC_ACQUIRE) != 0) {
            return WriteResult::Failed;
        }
        *overlapped = KestrixOverlapped{};
    }
    if (m_write(data, length, bytesWritten, overlapped) != 0) {
        return WriteResult::Done;
    }
    if (!overlapped) {
        return WriteResult::Failed;
    }
    // The flag is read before result, with acquire order, so the outcome is looked at only after
    // the transfer has let go of the record.
    if (__atomic_load_n(&overlapped->pending, __ATOMIC_ACQUIRE) != 0) {
        return WriteResult::Pending;
    }
    // The transfer may already have ended between the call and the look at the record.
    return overlapped->result == 1 ? WriteResult::Done : WriteResult::Failed;
}

int CDevIoLib::ReadSlotData(void* buffer, std::uint32_t slot, std::uint16_t value,
                            std::uint32_t length) {
    if (!m_readSlot) {
        return 0;
    }
    std::uint32_t count = 0;
    const int32_t ok = m_readSlot(buffer, length, &count, nullptr, slot, value);
    // count starts at 0, so a call that reports nothing does not leave the previous count
    // standing.
    m_lastSlotReadCount = count;
    return ok != 0 ? 1 : 0;
}

int CDevIoLib::WriteSlotData(const void* data, std::uint32_t slot, std::uint16_t value,
                             std::uint32_t length) {
    if (!m_writeSlot) {
        return 0;
    }
    std::uint32_t count = 0;
    return m_writeSlot(data, length, &count, nullptr, slot, value) != 0 ? 1 : 0;
}
