#pragma once

#include <wx/dialog.h>

class AddECUDirScrolled;
class wxCommandEvent;

// "Add directories to ECU database manually": the ECU directories of the working-directory
// root with their database state; "Apply and save" writes the changes, Cancel nothing.
class AddECUDirDialog : public wxDialog
{
public:
    explicit AddECUDirDialog(wxWindow* parent);
    ~AddECUDirDialog() override;

    // Null once either button has been pressed.
    AddECUDirScrolled* getPanel() const { return m_panel; }

private:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void dropPanel();

    AddECUDirScrolled* m_panel;

    wxDECLARE_EVENT_TABLE();
};
