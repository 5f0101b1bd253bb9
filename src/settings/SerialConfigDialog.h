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
    // What the window's width must be for a title bar to show the whole title.
    int titleWidth() const;
    // The title bar's room beside its text, centred between the icon and the close box.
    static constexpr int kTitleBarButtons = 128;

private:
    void createPanel();
    void OnCharHook(wxKeyEvent& event);

    SerialConfigPanel* m_panel = nullptr;
};
