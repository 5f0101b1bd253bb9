/*
 * Leaves out InitFrame(), so the control pointers stay null.
 */
#include "tools/browser/wxWebBrowserDummy.h"

wxWebBrowserDummy::wxWebBrowserDummy(wxWindow* parent) : wxWebBrowserBase(parent) {}

bool wxWebBrowserDummy::LoadURL(const wxString&)
{
    return false;
}
