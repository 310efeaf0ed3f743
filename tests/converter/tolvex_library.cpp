/*
 * Opens the built shared library and fills a table of typed function pointers from its exported
 * names. The first call of tolvex() does the loading, and later calls return the same table. A
 * library or name that cannot be found aborts the process, so the table never holds a null
 * pointer.
 */
#include "tolvex_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

template <typename Fn>
Fn bind(void* handle, const char* name) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        ADD_FAILURE() << "missing export " << name;
        std::abort();
    }
    return reinterpret_cast<Fn>(symbol);
}

TolvexLibrary load() {
    // The handle is never closed, which keeps the pointers in the table valid until the process
    // ends.
    void* handle = dlopen(TOLVEX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        ADD_FAILURE() << "dlopen " << TOLVEX_LIBRARY_PATH << ": " << dlerror();
        std::abort();
    }
    return {
        bind<TolvexResetFn>(handle, "TOLVEX_Reset"),
        bind<TolvexSetCallbackFn>(handle, "TOLVEX_SetCallback"),
        bind<TolvexExecConvertFn>(handle, "TOLVEX_ExecConvert"),
        bind<TolvexSetParameterFn>(handle, "TOLVEX_SetParameter"),
        bind<TolvexGetParameterFn>(handle, "TOLVEX_GetParameter"),
        bind<TolvexGetStatusFn>(handle, "TOLVEX_GetStatus"),
        bind<TolvexGetErrorFn>(handle, "TOLVEX_GetError"),
        bind<TolvexClearBufferFn>(handle, "TOLVEX_ClearBuffer"),
        bind<TolvexClearErrorFn>(handle, "TOLVEX_ClearError"),
    };
}

}  // namespace

const TolvexLibrary& tolvex() {
    static const TolvexLibrary library = load();
    return library;
}
