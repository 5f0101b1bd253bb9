/*
 * Fills a table of function pointers from libcurl at run time, so callers reach curl through the
 * object that get() returns. The first get() runs open(), which loads the library, looks up each
 * call and then initialises curl; later calls return the same pointer. A failure is kept too:
 * get() then returns null for the rest of the run, without another attempt.
 */
#include "foundation/platform/CurlLibrary.h"

#include "foundation/platform/LibrarySymbol.h"

#include <dlfcn.h>

const CurlLibrary* CurlLibrary::get()
{
    // Opened once, by whichever thread transfers first; kept for the whole run.
    static const CurlLibrary* const library = [] {
        auto* opened = new CurlLibrary;
        if (opened->open())
            return static_cast<const CurlLibrary*>(opened);
        delete opened;
        return static_cast<const CurlLibrary*>(nullptr);
    }();
    return library;
}

bool CurlLibrary::open()
{
    // RTLD_NOW resolves the library's own undefined functions here, so a missing one fails the
    // open instead of a later transfer. RTLD_LOCAL keeps its symbols from satisfying those of
    // libraries loaded afterwards.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    decltype(&curl_global_init) globalInit = nullptr;
    // The chain stops at the first failed lookup, leaving the later members null; get() deletes
    // such an object, so callers never see a half-filled table.
    const bool complete =
        LibrarySymbol::take(handle, "curl_global_init", globalInit) &&
        LibrarySymbol::take(handle, "curl_easy_init", easyInit) &&
        LibrarySymbol::take(handle, "curl_easy_setopt", easySetopt) &&
        LibrarySymbol::take(handle, "curl_easy_perform", easyPerform) &&
        LibrarySymbol::take(handle, "curl_easy_getinfo", easyGetinfo) &&
        LibrarySymbol::take(handle, "curl_easy_strerror", easyStrerror) &&
        LibrarySymbol::take(handle, "curl_easy_cleanup", easyCleanup) &&
        LibrarySymbol::take(handle, "curl_free", free) &&
        LibrarySymbol::take(handle, "curl_multi_init", multiInit) &&
        LibrarySymbol::take(handle, "curl_multi_add_handle", multiAddHandle) &&
        LibrarySymbol::take(handle, "curl_multi_perform", multiPerform) &&
        LibrarySymbol::take(handle, "curl_multi_info_read", multiInfoRead) &&
        LibrarySymbol::take(handle, "curl_multi_poll", multiPoll) &&
        LibrarySymbol::take(handle, "curl_multi_remove_handle", multiRemoveHandle) &&
        LibrarySymbol::take(handle, "curl_multi_cleanup", multiCleanup) &&
        LibrarySymbol::take(handle, "curl_mime_init", mimeInit) &&
        LibrarySymbol::take(handle, "curl_mime_addpart", mimeAddpart) &&
        LibrarySymbol::take(handle, "curl_mime_name", mimeName) &&
        LibrarySymbol::take(handle, "curl_mime_filedata", mimeFiledata) &&
        LibrarySymbol::take(handle, "curl_mime_data", mimeData) &&
        LibrarySymbol::take(handle, "curl_mime_free", mimeFree) && LibrarySymbol::take(handle, "curl_url", url) &&
        LibrarySymbol::take(handle, "curl_url_set", urlSet) && LibrarySymbol::take(handle, "curl_url_get", urlGet) &&
        LibrarySymbol::take(handle, "curl_url_cleanup", urlCleanup);
    if (!complete)
        return false;
    // Runs inside the static's initialiser, so it finishes before any thread receives the pointer.
    globalInit(CURL_GLOBAL_DEFAULT);
    return true;
}
