/*
 * Loads the web view module on demand and passes calls on to the entry points found in it. The
 * first create runs load, which looks beside the running code and then in the system's library
 * search path, and keeps the function pointer and event types in one shared Module. The event
 * getters read that Module without loading anything, so handlers have to be bound after a create.
 */
#include "toolkit/helpview/WebViewLoader.h"

#include "foundation/common/Logger.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/dynlib.h>
#include <wx/filename.h>

#include <dlfcn.h>

namespace
{
struct Module
{
    bool tried = false;
    WebViewLoader::CreateFunction create = nullptr;
    wxEventType navigating = wxEVT_NULL;
    wxEventType navigated = wxEVT_NULL;
    wxEventType titleChanged = wxEVT_NULL;
    wxEventType error = wxEVT_NULL;
};

Module& module()
{
    static Module loaded;
    return loaded;
}

// Beside the library that holds this code, or in the libraries' folder beside the program that
// holds it, where the build and the install put it.
wxArrayString placesBesideThisCode()
{
    wxArrayString places;
    // dladdr names the file that holds this function. For /opt/app/bin/prog the places are
    // /opt/app/bin/libtb_webview.so and /opt/app/bin/lib/libtb_webview.so.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&placesBesideThisCode), &info) == 0 || !info.dli_fname)
        return places;
    wxFileName path(UnicodeText::fromUtf8(info.dli_fname));
    path.SetFullName(WebViewLoader::kModuleName);
    places.Add(path.GetFullPath());
    path.AppendDir("lib");
    places.Add(path.GetFullPath());
    return places;
}
} // namespace

bool WebViewLoader::load()
{
    Module& m = module();
    if (m.tried)
        return m.create != nullptr;
    // Set before the attempt, so a failure is remembered too: later calls return false at once and
    // log nothing more.
    m.tried = true;
    wxDynamicLibrary library;
    bool loaded = false;
    for (const wxString& place : placesBesideThisCode())
    {
        if (wxFileName::FileExists(place))
        {
            loaded = library.Load(place, wxDL_NOW);
            break;
        }
    }
    // Reached with the bare name when no file was found or the one found did not load. wxDL_NOW
    // resolves the symbols here, so a missing one fails the load and not a later call.
    if (!loaded && !library.Load(kModuleName, wxDL_NOW))
    {
        Logger::logMessage(0, "WebViewLoader: the web view module %s cannot be loaded", kModuleName);
        return false;
    }
    auto create = reinterpret_cast<CreateFunction>(library.GetSymbol(kCreateName));
    auto types = reinterpret_cast<EventTypesFunction>(library.GetSymbol(kEventTypesName));
    if (!create || !types)
    {
        Logger::logMessage(0, "WebViewLoader: the web view module %s lacks its entry points", kModuleName);
        return false;
    }
    types(&m.navigating, &m.navigated, &m.titleChanged, &m.error);
    // Set last, since a non-null create is what marks the module as usable.
    m.create = create;
    // Never closed: the views and their engine live in it until the process ends.
    library.Detach();
    return true;
}

wxWebView* WebViewLoader::create(wxWindow* parent, wxWindowID id, const wxString& url)
{
    if (!load())
        return nullptr;
    return module().create(parent, id, &url);
}

wxEventTypeTag<wxWebViewEvent> WebViewLoader::navigatingEvent()
{
    return wxEventTypeTag<wxWebViewEvent>(module().navigating);
}

wxEventTypeTag<wxWebViewEvent> WebViewLoader::navigatedEvent()
{
    return wxEventTypeTag<wxWebViewEvent>(module().navigated);
}

wxEventTypeTag<wxWebViewEvent> WebViewLoader::titleChangedEvent()
{
    return wxEventTypeTag<wxWebViewEvent>(module().titleChanged);
}

wxEventTypeTag<wxWebViewEvent> WebViewLoader::errorEvent()
{
    return wxEventTypeTag<wxWebViewEvent>(module().error);
}
