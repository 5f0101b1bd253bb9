#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

class DcHeadPanel;
class wxCommandEvent;
class wxRadioButton;

// Asks, after the ECU came back while the working configuration holds changes it lacks,
// whether the changes are written to the ECU or dropped. It only asks.
class DifferentConfigDialog : public wxDialog
{
public:
    enum Selection
    {
        WRITE_CHANGES = 0,
        DROP_CHANGES = 1
    };
    enum
    {
        ID_WRITE = 2000,
        ID_DROP = 2001
    };

    DifferentConfigDialog(wxWindow* parent, wxWindowID id, const wxString& title);

    int getSelection() const;

    void OnRadioSelected(wxCommandEvent& event);

    DcHeadPanel* getHeadPanel() const { return m_headPanel; }

private:
    void createControls();

    wxRadioButton* m_write = nullptr;
    wxRadioButton* m_drop = nullptr;
    DcHeadPanel* m_headPanel = nullptr;

    wxDECLARE_EVENT_TABLE();
};
