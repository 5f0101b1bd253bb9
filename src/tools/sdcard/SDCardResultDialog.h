#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class wxCommandEvent;

// Tells how many logs a save run created and where, and offers to open that folder.
class SDCardResultDialog : public wxDialog
{
public:
    SDCardResultDialog(wxWindow* parent, const wxString& message, const wxString& folder);
    ~SDCardResultDialog() override;

    void onButton(wxCommandEvent& event);

    static const int ID_OPEN_FOLDER;

private:
    wxString m_folder;

    wxDECLARE_EVENT_TABLE();
};
