#pragma once

#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

class wxWebView;
class wxWebViewEvent;

// The toolkit's web view comes from a module of its own, loaded when the first view is made:
// linked into the program, the web engine and the eighty libraries under it cost some 30 MB
// and a good part of every start, though most sessions never open a page.
class WebViewLoader
{
public:
    // A view at about:blank, or null (logged once) when the module or the engine is missing.
    static wxWebView* create(wxWindow* parent, wxWindowID id, const wxString& url = "about:blank");

    // The view's events; an unknown type (none is sent) until the module is loaded.
    static wxEventTypeTag<wxWebViewEvent> navigatingEvent();
    static wxEventTypeTag<wxWebViewEvent> navigatedEvent();
    static wxEventTypeTag<wxWebViewEvent> titleChangedEvent();
    // A page that could not be opened.
    static wxEventTypeTag<wxWebViewEvent> errorEvent();

    // The module's entry points, found by these names.
    using CreateFunction = wxWebView* (*)(wxWindow* parent, wxWindowID id, const wxString* url);
    using EventTypesFunction = void (*)(wxEventType* navigating, wxEventType* navigated, wxEventType* titleChanged,
                                        wxEventType* error);
    static constexpr const char* kCreateName = "tbWebViewCreate";
    static constexpr const char* kEventTypesName = "tbWebViewEventTypes";
    static constexpr const char* kModuleName = "libtb_webview.so";

private:
    // Loads the module once; false when it cannot be.
    static bool load();
};
