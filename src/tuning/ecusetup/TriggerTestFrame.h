#pragma once

#include <wx/arrstr.h>
#include <wx/frame.h>

class TriggerTestPanel;

// The frame of the trigger calculation test window; its panel does all the work.
class TriggerTestFrame : public wxFrame
{
public:
    // Parented, the frame closes with its parent.
    TriggerTestFrame(const wxString& title, int x, int y, wxWindow* parent = nullptr);

    void addLine(const wxString& label, const wxString& value, const wxArrayString& choices);
    void selectGroup(const wxString& name);
    TriggerTestPanel* getPanel() const { return m_panel; }

    // The window the main window's developer menu opens: the standard lines and values.
    static TriggerTestFrame* openStandard(wxWindow* parent);

private:
    TriggerTestPanel* m_panel;
};
