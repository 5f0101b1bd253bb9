#pragma once

#include <wx/dialog.h>

// Tells the user that no project is selected and returns the way on: 0 open a project file,
// 1 pick a recent project, 2 cancel; the close box gives wxID_CANCEL. It acts on nothing.
class NoProjectDialog : public wxDialog
{
public:
    enum
    {
        ID_OPEN = 0,
        ID_RECENT = 1,
        ID_CANCEL_BUTTON = 2
    };

    // The title is always "No project selected!", whatever is passed.
    NoProjectDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxString(),
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxDialogNameStr);

private:
    void OnButton(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
