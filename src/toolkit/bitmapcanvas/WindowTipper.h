#pragma once

#include <wx/frame.h>
#include <wx/string.h>
#include <wx/timer.h>

class wxBoxSizer;
class wxStaticText;

// A plain tip: a thin-bordered frame in the tooltip colour with one text, hiding itself after
// the time given to each showing.
class WindowTipper : public wxFrame
{
public:
    WindowTipper(wxWindow* anchor, int id, const wxPoint& position);
    ~WindowTipper() override;

    // Shows the text for the time; moves onto the anchor when asked and hands the focus back
    // to it.
    void showTip(const wxString& text, int milliseconds, bool moveToAnchor);
    void hideTip();

    wxString getText() const;

    void OnTimer(wxTimerEvent& event);

private:
    wxWindow* m_anchor;
    wxTimer m_timer;
    wxStaticText* m_label;
    wxBoxSizer* m_sizer;
};
