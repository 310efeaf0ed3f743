#ifndef PLATFORM_LIBRARYSYMBOLS_H
#define PLATFORM_LIBRARYSYMBOLS_H

#include <dlfcn.h>

namespace platform {

// Looks an entry point of a library loaded with dlopen up by its export name into a pointer
// of the entry's type; false (and a null entry) when the library does not export it.
template <typename Fn>
bool BindSymbol(void* module, const char* name, Fn& entry) {
    entry = reinterpret_cast<Fn>(::dlsym(module, name));
    return entry != nullptr;
}

}  // namespace platform

#endif
