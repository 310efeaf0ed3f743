#include "machine/ConverterApi.h"

#include <dlfcn.h>

#include "platform/LibrarySymbols.h"

namespace {

QByteArray& LibraryNameStore() {
    static QByteArray name(ConverterApi::kLibraryName);
    return name;
}

}  // namespace

const QByteArray& ConverterApi::LibraryName() {
    return LibraryNameStore();
}

void ConverterApi::SetLibraryName(const QByteArray& name) {
    LibraryNameStore() = name;
}

bool ConverterApi::Open(const QByteArray& name) {
    Unload();
    m_module = ::dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    return m_module != nullptr;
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
    if (!complete) {
        Unload();
    }
    return complete;
}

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
