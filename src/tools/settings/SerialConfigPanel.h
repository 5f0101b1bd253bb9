#pragma once

#include <wx/panel.h>

class SerialConfig;
class wxCommandEvent;
class wxTextCtrl;

// The ECU port's name, typed by the user, over the process-wide ECU serial settings (the
// port layer's own object, so its next open uses what is stored here). Must be the direct
// child of a dialog shown modally: its buttons end that dialog.
class SerialConfigPanel : public wxPanel
{
public:
    // The dialog's results are the toolkit's style values, not its button ids.
    enum
    {
        ID_OK = 4,
        ID_CANCEL = 16
    };

    explicit SerialConfigPanel(wxWindow* parent);
    ~SerialConfigPanel() override;

    wxTextCtrl* getPortText() const { return m_portText; }

private:
    void createControls();
    void loadValues();
    void saveValues();
    void OnButton(wxCommandEvent& event);

    wxTextCtrl* m_portText = nullptr;
};
