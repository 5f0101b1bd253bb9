#pragma once

#include "shell/gui/ConfigTableChoice.h"

#include <wx/dialog.h>
#include <wx/string.h>

class CFGSW_HeadPanel;
class wxCommandEvent;
class wxRadioButton;
class wxStaticText;

// Asks where an advanced configuration upload goes: both tables, table A or table B. It only
// asks; the opener uploads after OK.
class ConfigSwitchAdvancedUploadDialog : public wxDialog
{
public:
    enum UploadType
    {
        UPLOAD_A = kConfigTableA,
        UPLOAD_B = kConfigTableB,
        UPLOAD_BOTH = kConfigTablesBoth
    };
    enum
    {
        ID_UPLOAD_A = 2000,
        ID_UPLOAD_B = 2001,
        ID_UPLOAD_BOTH = 2002
    };

    // switchState: 0 table A in use, 1 table B, -1 no live value seen (only both can be taken).
    ConfigSwitchAdvancedUploadDialog(wxWindow* parent, int switchState, wxWindowID id, const wxString& title);

    int getUploadConfigType() const;

    void OnRadioSelected(wxCommandEvent& event);

    CFGSW_HeadPanel* getHeadPanel() const { return m_headPanel; }

private:
    void createControls();

    wxRadioButton* m_uploadA = nullptr;
    wxRadioButton* m_uploadB = nullptr;
    wxRadioButton* m_uploadBoth = nullptr;
    CFGSW_HeadPanel* m_headPanel = nullptr;
    int m_switchState;

    wxDECLARE_EVENT_TABLE();
};
