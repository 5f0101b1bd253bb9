/*
 * Lays out the text and an OK button, then runs the box before the constructor returns.
 */
#include "shell/gui/QuorAboutDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/version.h>

QuorAboutDialog::QuorAboutDialog() : wxDialog(nullptr, wxID_ANY, "About")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, makeText()), 1, wxEXPAND | wxALL, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxALIGN_CENTER | wxALL, 6);
    SetSizerAndFit(sizer);
    CentreOnScreen();
    // Has to come last: it blocks until the user closes the box.
    ShowModal();
}

wxString QuorAboutDialog::makeText()
{
    // The fixed name serves when no application object exists.
    const wxString name = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("TuneBench");
    return name + "\nWorkbench for tuning the K5 engine control unit.\n\nBuilt with " + wxString(wxVERSION_STRING);
}
