#pragma once

#include <wx/dialog.h>

#include <vector>

class wxScrolledWindow;
class wxSpinCtrl;
class wxTextCtrl;

// The colours of the trigger-log graph and, per listed event type, its trace colour and
// vertical offset. Edits stay in the controls until a closing button applies them; only
// "Default values" changes the settings while the dialog is open.
class TriggerLogGraphSettings : public wxDialog
{
public:
    static const int ID_BACKGROUND_CHANGE_BUTTON;
    static const int ID_SCOPE_CHANGE_BUTTON;
    static const int ID_TEXT_CHANGE_BUTTON;
    static const int ID_SAVE_CLOSE_BUTTON;
    static const int ID_APPLY_CLOSE_BUTTON;
    static const int ID_CANCEL_BUTTON;
    static const int ID_DEFAULTS_BUTTON;

    explicit TriggerLogGraphSettings(wxWindow* parent);
    ~TriggerLogGraphSettings() override;

    void OnButton(wxCommandEvent& event);
    void applyToColors();

    // The rows' event types, fixed when the dialog was built.
    const std::vector<int>& rowTypes() const { return m_rowTypes; }
    wxTextCtrl* backgroundSwatch() const { return m_backgroundSwatch; }
    wxTextCtrl* scopeSwatch() const { return m_scopeSwatch; }
    wxTextCtrl* textSwatch() const { return m_textSwatch; }
    const std::vector<wxTextCtrl*>& eventSwatches() const { return m_eventSwatches; }
    const std::vector<wxSpinCtrl*>& offsetSpins() const { return m_offsetSpins; }
    const std::vector<int>& eventButtonIds() const { return m_eventButtonIds; }

private:
    wxTextCtrl* makeSwatch(const wxColour& colour);
    void chooseColour(wxTextCtrl* swatch);
    void resetToDefaults();

    wxTextCtrl* m_backgroundSwatch = nullptr;
    wxTextCtrl* m_scopeSwatch = nullptr;
    wxTextCtrl* m_textSwatch = nullptr;
    std::vector<wxTextCtrl*> m_eventSwatches;
    std::vector<wxSpinCtrl*> m_offsetSpins;
    std::vector<int> m_eventButtonIds;
    // Rows are applied and reset by these types, not by position in a list that may change.
    std::vector<int> m_rowTypes;
    wxScrolledWindow* m_panel = nullptr;

    wxDECLARE_EVENT_TABLE();
};
