#pragma once

#include "machine/NoOperatorUi.h"
#include "machine/ProcessLogWriter.h"

class CCorvaneApp;

// The machine layer's message boxes and versions go to the application; its log lines to the
// process log. The dialogs the machine opens answer as cancelled here; the program's dialogs
// layer replaces them.
class AppMachineUi : public NoOperatorUi {
public:
    explicit AppMachineUi(CCorvaneApp& app) : m_app(app) {}

    int MessageBoxIdType(unsigned stringId, unsigned type) override;
    int MessageBoxTextType(const QString& text, unsigned type) override;
    void SetFirmwareVersion(const QString& version) override;
    void SetBooterVersion(const QString& version) override;

private:
    CCorvaneApp& m_app;
};

class AppLogWriter final : public ProcessLogWriter {
public:
    explicit AppLogWriter(CCorvaneApp& app) : m_app(app) {}

    void WriteLog(const QString& text) override;
    void WriteLogRaw(const QString& text, bool withTime) override;

private:
    CCorvaneApp& m_app;
};
