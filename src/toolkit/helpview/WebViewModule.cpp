// The web view module WebViewLoader opens: the one place that links the toolkit's web view.
#include "toolkit/helpview/WebViewLoader.h"

#include <wx/webview.h>

// Unmangled and exported, because the loader finds it by the text in kCreateName; the name and the
// signature must match that constant and CreateFunction, as the loader's cast checks neither.
extern "C" __attribute__((visibility("default"))) wxWebView* tbWebViewCreate(wxWindow* parent, wxWindowID id,
                                                                             const wxString* url)
{
    return wxWebView::New(parent, id, url ? *url : wxString(wxWebViewDefaultURLStr), wxDefaultPosition,
                          wxDefaultSize, wxWebViewBackendDefault, 0, wxWebViewNameStr);
}

// The toolkit hands out these event numbers at run time, so the loader has to ask for them and
// cannot hold constants.
extern "C" __attribute__((visibility("default"))) void tbWebViewEventTypes(wxEventType* navigating,
                                                                          wxEventType* navigated,
                                                                          wxEventType* titleChanged,
                                                                          wxEventType* error)
{
    *navigating = wxEVT_WEBVIEW_NAVIGATING;
    *navigated = wxEVT_WEBVIEW_NAVIGATED;
    *titleChanged = wxEVT_WEBVIEW_TITLE_CHANGED;
    *error = wxEVT_WEBVIEW_ERROR;
}
