#pragma once

#include <wx/dialog.h>

class FirmwareInfo;

// A firmware's version, compilation time, serial number and signature, then the caller's
// message, with one OK button.
class FirmwareInfoDialog : public wxDialog
{
public:
    FirmwareInfoDialog(wxWindow* parent, const FirmwareInfo* identity, const wxString& message,
                       const wxString& title, const wxPoint& position = wxDefaultPosition);

    // The text as shown.
    static wxString makeText(const FirmwareInfo* identity, const wxString& message);
};
