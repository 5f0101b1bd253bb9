/*
 * Turns a firmware identity and a caller's message into one block of text and shows it in a dialog
 * sized to that text. The text is made by a static function, so it can be had without opening a
 * window.
 */
#include "shell/gui/FirmwareInfoDialog.h"

#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "toolkit/bitmapcanvas/ProgramIcon.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

FirmwareInfoDialog::FirmwareInfoDialog(wxWindow* parent, const FirmwareInfo* identity, const wxString& message,
                                       const wxString& title, const wxPoint& position)
    : wxDialog(parent, wxID_ANY, title, position, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    ProgramIcon::apply(this);
    Logger::logMessage(0, "FirmwareInfoDialog::CTOR()");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, makeText(identity, message)), 1, wxEXPAND | wxALL, 15);
    sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    // Fit has just sized the dialog to its text and button, so that size becomes the lower limit.
    SetMinSize(GetSize());
}

wxString FirmwareInfoDialog::makeText(const FirmwareInfo* identity, const wxString& message)
{
    wxString text;
    // A null identity is allowed and reads like an empty one; the caller's message is still added
    // below.
    if (!identity || identity->isEmpty())
        text = "Firmware info not available!";
    else
        text = "Version: " + identity->getVersionString() + "\n" + "CompilationTime: " +
               identity->getCompilationTime() + "\n" + "SerialNumber: " + identity->getSerialNumber() + "\n" +
               "Signature: " + identity->getSignature();
    if (!message.empty())
        text += "\n\n" + message;
    return text;
}
