#pragma once

#include "tools/browser/wxWebBrowserBase.h"

// The browser window without a page view, menus or bars: an empty frame that opens nothing.
class wxWebBrowserDummy : public wxWebBrowserBase
{
public:
    explicit wxWebBrowserDummy(wxWindow* parent);

    bool LoadURL(const wxString& address) override;
};
