#ifndef MACHINE_CDEVIOLIB_H
#define MACHINE_CDEVIOLIB_H

#include <cstdint>

#include <QString>

#include "devio/kestrix.h"

// The program's binding of the device library Kestrix: loaded by path at run time, its entry
// points bound by name, the state of the one open device kept here. The library stays loaded
// until the process ends. Wrappers return 1 for success and 0 for failure.
class CDevIoLib final {
public:
    // Outcome of a bulk write.
    enum class WriteResult { Failed, Done, Pending };

    CDevIoLib() = default;
    CDevIoLib(const CDevIoLib&) = delete;
    CDevIoLib& operator=(const CDevIoLib&) = delete;

    // 1 when the library is loaded with every entry point it needs (at once when already
    // loaded), 0 when the file is missing or lacks one; nothing stays half bound.
    int LoadDeviceLibrary(const QString& path);
    // Opens the machine behind the printer. The open printer itself gives 1 without opening
    // again; another printer closes the open one first.
    int OpenDevice(const QString& printerName);
    // 1 when closed or nothing was open, 0 when the library refused (the device stays open).
    int CloseDevice();
    // One bulk write. With an overlapped record, which must not be in use, the write may go on
    // after the call (Pending); the record then stays the caller's until its pending flag
    // reads 0.
    WriteResult WriteData(const void* data, std::uint32_t length, std::uint32_t* bytesWritten,
                          KestrixOverlapped* overlapped);
    // Vendor slot read and write without an overlapped record; the read keeps the byte count
    // it reports, also on failure.
    int ReadSlotData(void* buffer, std::uint32_t slot, std::uint16_t value, std::uint32_t length);
    int WriteSlotData(const void* data, std::uint32_t slot, std::uint16_t value,
                      std::uint32_t length);

    int OpenResult() const { return m_openResult; }
    std::uint32_t LastSlotReadCount() const { return m_lastSlotReadCount; }

private:
    void Unbind();

    int m_openResult = 0;
    void* m_module = nullptr;
    KestrixOpenFn m_open = nullptr;
    KestrixWriteFn m_write = nullptr;
    KestrixReadSlotFn m_readSlot = nullptr;
    KestrixWriteSlotFn m_writeSlot = nullptr;
    KestrixStatusSlotFn m_statusSlot = nullptr;
    KestrixVersionSlotFn m_versionSlot = nullptr;
    KestrixCloseFn m_close = nullptr;
    KestrixDevIoCtlFn m_devIoCtl = nullptr;
    std::uint32_t m_lastSlotReadCount = 0;
    QString m_openPrinter;
};

#endif
