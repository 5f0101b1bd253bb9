/*
 * Loads libcurl at run time and hands out one shared table of its functions. The table is
 * published only when every function was found and curl's global setup has been called; otherwise
 * get returns null, which a caller must test before starting a transfer.
 */
#include "platform/CurlLibrary.h"

#include <dlfcn.h>

namespace
{
template <class Function>
bool take(void* handle, const char* name, Function& function)
{
    // The symbol arrives as an untyped address; its signature is taken from the destination, so a
    // new entry needs a field declared with curl's own type.
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}
} // namespace

const CurlLibrary* CurlLibrary::get()
{
    // Opened once, by whichever thread transfers first; kept for the whole run.
    static const CurlLibrary* const library = [] {
        auto* opened = new CurlLibrary;
        if (opened->open())
            return static_cast<const CurlLibrary*>(opened);
        // A partly filled table is thrown away, so no caller meets a null function pointer beside
        // valid ones.
        delete opened;
        return static_cast<const CurlLibrary*>(nullptr);
    }();
    return library;
}

bool CurlLibrary::open()
{
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    // Kept local rather than in the table, since it is needed only once, below.
    decltype(&curl_global_init) globalInit = nullptr;
    const bool complete =
        take(handle, "curl_global_init", globalInit) && take(handle, "curl_easy_init", easyInit) &&
        take(handle, "curl_easy_setopt", easySetopt) && take(handle, "curl_easy_perform", easyPerform) &&
        take(handle, "curl_easy_getinfo", easyGetinfo) && take(handle, "curl_easy_strerror", easyStrerror) &&
        take(handle, "curl_easy_cleanup", easyCleanup) && take(handle, "curl_free", free) &&
        take(handle, "curl_multi_init", multiInit) && take(handle, "curl_multi_add_handle", multiAddHandle) &&
        take(handle, "curl_multi_perform", multiPerform) && take(handle, "curl_multi_info_read", multiInfoRead) &&
        take(handle, "curl_multi_poll", multiPoll) && take(handle, "curl_multi_remove_handle", multiRemoveHandle) &&
        take(handle, "curl_multi_cleanup", multiCleanup) && take(handle, "curl_mime_init", mimeInit) &&
        take(handle, "curl_mime_addpart", mimeAddpart) && take(handle, "curl_mime_name", mimeName) &&
        take(handle, "curl_mime_filedata", mimeFiledata) && take(handle, "curl_mime_data", mimeData) &&
        take(handle, "curl_mime_free", mimeFree) && take(handle, "curl_url", url) &&
        take(handle, "curl_url_set", urlSet) && take(handle, "curl_url_get", urlGet) &&
        take(handle, "curl_url_cleanup", urlCleanup);
    if (!complete)
        return false;
    // Has to come before any other curl call. It runs inside the initialisation of the static in
    // get, so other threads asking for the table wait until it is done.
    globalInit(CURL_GLOBAL_DEFAULT);
    return true;
}
