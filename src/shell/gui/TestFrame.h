#pragma once

#include <wx/frame.h>
#include <wx/string.h>

class wxDC;

// A developer frame: what is typed into it is drawn in red with the anti-aliased context and
// the program's "arial.ttf" face.
class TestFrame : public wxFrame
{
public:
    explicit TestFrame(wxWindow* parent);

    const wxString& getText() const { return m_text; }
    // Draws the typed text on the dc, as the paint handler does on the window.
    void drawOn(wxDC& dc) const;

protected:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    wxString m_text;

    wxDECLARE_EVENT_TABLE();
};
