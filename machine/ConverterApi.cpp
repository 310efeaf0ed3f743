#include "machine/ConverterApi.h"

#include <dlfcn.h>

namespace {

QByteArray& LibraryNameStore() {
    static QByteArray name(ConverterApi::kLibraryName);
    return name;
}

template <typename Fn>
bool BindEntry(void* module, const char* name, Fn& entry) {
    entry = reinterpret_cast<Fn>(::dlsym(module, name));
    return entry != nullptr;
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
    const bool complete = BindEntry(m_module, "TOLVEX_Reset", Reset) &&
                          BindEntry(m_module, "TOLVEX_SetCallback", SetCallback) &&
                          BindEntry(m_module, "TOLVEX_ExecConvert", ExecConvert) &&
                          BindEntry(m_module, "TOLVEX_SetParameter", SetParameter) &&
                          BindEntry(m_module, "TOLVEX_GetParameter", GetParameter) &&
                          BindEntry(m_module, "TOLVEX_GetStatus", GetStatus) &&
                          BindEntry(m_module, "TOLVEX_GetError", GetError) &&
                          BindEntry(m_module, "TOLVEX_ClearBuffer", ClearBuffer) &&
                          BindEntry(m_module, "TOLVEX_ClearError", ClearError);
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
