#pragma once

#include <wx/dialog.h>

class SerialConfigPanel;

// "Serial Port Setup": the ECU port's name, asked for at start when none is stored. Ok ends
// it with 4, Cancel with 16; the close box and Escape with wxID_CANCEL, storing nothing.
class SerialConfigDialog : public wxDialog
{
public:
    explicit SerialConfigDialog(wxWindow* parent);
    ~SerialConfigDialog() override;

    SerialConfigPanel* getPanel() const { return m_panel; }

private:
    void createPanel();
    void OnCharHook(wxKeyEvent& event);

    SerialConfigPanel* m_panel = nullptr;
};
