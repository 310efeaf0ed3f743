/*
 * Opens the converter library and fills a set of public function pointers through which callers
 * reach it directly. Open comes first, then Bind; until Bind has returned true the pointers must
 * not be called, since some or all may be null. A failed Open is reported to the operator and the
 * process log, while a failed Bind only returns false.
 */
#include "machine/ConverterApi.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include "machine/MachineUi.h"
#include "machine/ProcessLogWriter.h"
#include "platform/Folders.h"
#include "platform/LibrarySymbols.h"
#include "platform/MessageBoxCodes.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned kNotFoundId = 5010;

// Built at the first call, so the program's path is not asked for during static initialisation.
// The returned reference is also what SetLibraryName writes through, and a new name takes effect
// at the next Open.
QByteArray& LibraryNameStore() {
    static QByteArray name = ConverterApi::ProgramFolderLibrary();
    return name;
}

}  // namespace

QByteArray ConverterApi::ProgramFolderLibrary() {
    return QByteArray::fromStdString(
        platform::JoinPath(platform::ParentFolder(platform::ProgramPath()), kLibraryName));
}

const QByteArray& ConverterApi::LibraryName() {
    return LibraryNameStore();
}

void ConverterApi::SetLibraryName(const QByteArray& name) {
    LibraryNameStore() = name;
}

bool ConverterApi::Open() {
    // Opening again drops the earlier handle and its pointers, so Bind has to be called again as
    // well.
    Unload();
    // Never unmapped: the C++ runtime linked into the library allocates its exception pool once
    // and never frees it, so each unload would leak it.
    m_module = ::dlopen(LibraryName().constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (m_module) {
        return true;
    }
    const QString text = platform::FillText(platform::LoadString(kNotFoundId),
                                            QFileInfo(QFile::decodeName(LibraryName())).fileName());
    ProcessLogWriter::Get().WriteLog(QLatin1Char('\t') + text);
    MachineUi::Get().MessageBoxTextType(text, platform::kMbOk | platform::kMbIconExclamation);
    return false;
}

bool ConverterApi::Bind() {
    if (!m_module) {
        return false;
    }
    const bool complete = platform::BindSymbol(m_module, "TOLVEX_Reset", Reset) &&
                          platform::BindSymbol(m_module, "TOLVEX_SetCallback", SetCallback) &&
                          platform::BindSymbol(m_module, "TOLVEX_ExecConvert", ExecConvert) &&
                          platform::BindSymbol(m_module, "TOLVEX_SetParameter", SetParameter) &&
                          platform::BindSymbol(m_module, "TOLVEX_GetParameter", GetParameter) &&
                          platform::BindSymbol(m_module, "TOLVEX_GetStatus", GetStatus) &&
                          platform::BindSymbol(m_module, "TOLVEX_GetError", GetError) &&
                          platform::BindSymbol(m_module, "TOLVEX_ClearBuffer", ClearBuffer) &&
                          platform::BindSymbol(m_module, "TOLVEX_ClearError", ClearError);
    // The chain stops at the first missing name with the earlier pointers already set; Unload
    // clears those too.
    if (!complete) {
        Unload();
    }
    return complete;
}

// May be called repeatedly, as a null handle is skipped. Because Open passes RTLD_NODELETE, the
// code stays mapped after dlclose, and the library's static data keeps its values for the next
// Open.
void ConverterApi::Unload() {
    if (m_module) {
        ::dlclose(m_module);
    }
    m_module = nullptr;
    Reset = nullptr;
    SetCallback = nullptr;
    ExecConvert = nullptr;
    SetParameter = nullptr;
    GetParameter = nullptr;
    GetStatus = nullptr;
    GetError = nullptr;
    ClearBuffer = nullptr;
    ClearError = nullptr;
}
