// Linked into a test program, a machine without libcrypto: the program refuses to open it, as
// the loader does when it is not installed. It takes the place of the C library's dlopen for
// the whole process, so the libraries of ours call this one; the libraries a library needs are
// still loaded by the loader itself.
#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* file, int mode)
{
    using Open = void* (*)(const char*, int);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if (file && std::strstr(file, "libcrypto"))
        return nullptr;
    return real(file, mode);
}
