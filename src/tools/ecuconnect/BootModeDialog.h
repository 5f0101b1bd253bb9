#pragma once

#include "foundation/config/FirmwareInfo.h"

#include <wx/dialog.h>

class wxCommandEvent;

// Tells that the device runs its boot loader, names the device kind and why the loader
// stays, and asks to stay (result 0) or to leave (result 1); closing it gives wxID_CANCEL.
class BootModeDialog : public wxDialog
{
public:
    static constexpr int ID_STAY = 0;
    static constexpr int ID_LEAVE = 1;

    BootModeDialog(const FirmwareInfo& firmwareInfo, wxWindow* parent, wxWindowID id = wxID_ANY,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = "dialogBox");
    ~BootModeDialog() override;

    const FirmwareInfo& getFirmwareInfo() const { return m_firmwareInfo; }

private:
    void OnButton(wxCommandEvent& event);

    FirmwareInfo m_firmwareInfo;

    wxDECLARE_EVENT_TABLE();
};
