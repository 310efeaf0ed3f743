/*
 * Forwards message boxes, version texts and log lines to the CCorvaneApp each object was built
 * with, which must outlive it because only a reference is kept.
 */
#include "shell/AppMachineUi.h"

#include "app/CCorvaneApp.h"

int AppMachineUi::MessageBoxIdType(unsigned stringId, unsigned type) {
    return m_app.MessageBoxIdType(stringId, type);
}

int AppMachineUi::MessageBoxTextType(const QString& text, unsigned type) {
    return m_app.MessageBoxTextType(text, type);
}

void AppMachineUi::SetFirmwareVersion(const QString& version) {
    m_app.SetFirmwareVersion(version);
}

void AppMachineUi::SetBooterVersion(const QString& version) {
    m_app.SetBooterVersion(version);
}

void AppLogWriter::WriteLog(const QString& text) {
    // The application's log takes std::string; toStdString() converts the text to UTF-8.
    m_app.WriteLog(text.toStdString());
}

void AppLogWriter::WriteLogRaw(const QString& text, bool withTime) {
    m_app.WriteLogRaw(text.toStdString(), withTime);
}
