#ifndef MACHINE_CONVERTERAPI_H
#define MACHINE_CONVERTERAPI_H

#include <QByteArray>

#include "converter/tolvex.h"

// The program's binding of the converter library Tolvex: opened by file name at run time (the
// program's RUNPATH finds the library beside it), its nine calls bound by name. Unloaded by
// Unload or the destructor.
class ConverterApi final {
public:
    // The file the program opens. Tests point it at a stand-in.
    static constexpr const char* kLibraryName = "libtolvex.so";
    static const QByteArray& LibraryName();
    static void SetLibraryName(const QByteArray& name);

    ConverterApi() = default;
    ~ConverterApi() { Unload(); }
    ConverterApi(const ConverterApi&) = delete;
    ConverterApi& operator=(const ConverterApi&) = delete;

    // Opens the library; false when it cannot be found or loaded.
    bool Open(const QByteArray& name);
    // Binds the nine calls in their order; false (and the library unloaded) when one is missing.
    bool Bind();
    void Unload();
    bool IsLoaded() const { return m_module != nullptr; }

    TolvexResetFn Reset = nullptr;
    TolvexSetCallbackFn SetCallback = nullptr;
    TolvexExecConvertFn ExecConvert = nullptr;
    TolvexSetParameterFn SetParameter = nullptr;
    TolvexGetParameterFn GetParameter = nullptr;
    TolvexGetStatusFn GetStatus = nullptr;
    TolvexGetErrorFn GetError = nullptr;
    TolvexClearBufferFn ClearBuffer = nullptr;
    TolvexClearErrorFn ClearError = nullptr;

private:
    void* m_module = nullptr;
};

#endif
