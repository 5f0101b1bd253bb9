#pragma once

#include <wx/dialog.h>

class wxCommandEvent;

// Told when the configuration cannot be saved because the firmware's header file is missing:
// names the version and offers the firmware web tool or, online, a download of the ECU's
// configuration. The modal result is the id of the button pressed.
class SaveConfigErrorDialog : public wxDialog
{
public:
    enum Result
    {
        ID_WEB_TOOL = 0,
        ID_DOWNLOAD = 1,
        ID_DOWNLOAD_TO = 2,
        ID_CANCEL = 3
    };

    // The title is always "Save Config Warning"; the one passed is ignored.
    SaveConfigErrorDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& firmwareVersion,
                          bool online, const wxPoint& position = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
                          const wxString& name = wxDialogNameStr);

    // The catalogue's HTML text as the plain lines a static text shows.
    static wxString plainText(const wxString& html);

private:
    void OnButton(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
