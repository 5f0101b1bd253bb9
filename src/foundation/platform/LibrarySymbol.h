#pragma once

#include <dlfcn.h>

// A call of a library opened at run time, looked up by its name.
class LibrarySymbol
{
public:
    // False when the library has no such call; the function is then null.
    template <class Function>
    static bool take(void* handle, const char* name, Function& function)
    {
        function = reinterpret_cast<Function>(dlsym(handle, name));
        return function != nullptr;
    }

private:
    LibrarySymbol() = delete;
};
