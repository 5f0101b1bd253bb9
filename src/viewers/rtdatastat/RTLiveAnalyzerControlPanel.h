#pragma once

#include <wx/colour.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <vector>

class RTLiveAnalyzer;
class wxButton;
class wxComboBox;
class wxStaticText;
class wxToggleButton;

// The analyser's "Control" page: the two switches, the two table buttons (built hidden), the
// stored expression and filter to use, and the status line. It holds no logic: its commands go
// to the analyser window, which reads and changes the controls itself.
class RTLiveAnalyzerControlPanel : public wxPanel
{
public:
    RTLiveAnalyzerControlPanel(wxWindow* parent, RTLiveAnalyzer* handler);
    ~RTLiveAnalyzerControlPanel() override = default;

    // Colour first, so the same text in a new colour is recoloured too.
    void setMessage(const wxString& text, const wxColour& colour);

    // The item whose record carries the default name, the last such one; else the first.
    static int defaultIndex(const std::vector<wxString>& names, const wxString& defaultName);

    wxToggleButton* m_liveAnalyzerToggle = nullptr;
    wxToggleButton* m_autoTuneToggle = nullptr;
    wxButton* m_resetButton = nullptr;
    wxButton* m_refreshButton = nullptr;
    wxComboBox* m_expressionCombo = nullptr;
    wxComboBox* m_filterCombo = nullptr;
    wxStaticText* m_messageText = nullptr;
};
