#pragma once

#include <wx/string.h>

class WebPanelDesc;

// Judges the install state of one package file of a web panel's local folder.
class ItemStatusCheckerBase
{
public:
    virtual ~ItemStatusCheckerBase() = default;
    virtual wxString getStatus(const wxString& fileName, const WebPanelDesc& desc) = 0;
    // The key of the panel's action labels for a status text.
    virtual int getStatusCode(const wxString& status) = 0;
};
