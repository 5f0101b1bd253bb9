#pragma once

#include <wx/stattext.h>
#include <wx/string.h>

class wxSizeEvent;

// A line of text whose texts change while its window is used (what came of a Send, a test's
// verdict): it keeps the room it was given from the start, a number of lines at least as wide
// as the widest text it is told of, and wraps each text to the width its sizer gives it, so a
// new text neither widens the window nor moves the controls beside it. Add it expanding.
class WrappedLine : public wxStaticText
{
public:
    // Room for the lines from the start, at least as wide as the widest text; 0 lines: only
    // as high as the texts it shows.
    WrappedLine(wxWindow* parent, int lines, const wxString& widest = wxString(), wxWindowID id = wxID_ANY);

    // The text, wrapped to the line's width. True when it needed more room than the line had:
    // the line has grown higher, for its owner to lay out and fit.
    bool setText(const wxString& text);
    // As given, before the wrapping.
    const wxString& getText() const { return m_text; }

private:
    // The text over as many lines as the width needs, and the room that takes; true when the
    // room grew.
    bool wrap();
    void OnSize(wxSizeEvent& event);

    wxString m_text;
    int m_wrappedWidth = -1;
};
