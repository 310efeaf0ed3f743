#ifndef MACHINE_CONVERTERAPI_H
#define MACHINE_CONVERTERAPI_H

#include <QByteArray>

#include "converter/tolvex.h"

// The program's binding of the converter library Tolvex: opened at run time by its full path in
// the program's folder (a bare name would be searched from whoever calls dlopen, which under
// AddressSanitizer is its interceptor, not the program), its nine calls bound by name. Unloaded
// by Unload or the destructor.
class ConverterApi final {
public:
    // The library's file name; messages name it by this.
    static constexpr const char* kLibraryName = "libtolvex.so";
    // The library's path in the program's folder.
    static QByteArray ProgramFolderLibrary();
    // The path the program opens: ProgramFolderLibrary unless set. Tests point it at a stand-in.
    static const QByteArray& LibraryName();
    static void SetLibraryName(const QByteArray& name);

    ConverterApi() = default;
    ~ConverterApi() { Unload(); }
    ConverterApi(const ConverterApi&) = delete;
    ConverterApi& operator=(const ConverterApi&) = delete;

    // Opens the library at LibraryName; when it cannot be found or loaded, tells the operator
    // "%s was not found." with its file name, writes the same to the process log, and returns
    // false.
    bool Open();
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
