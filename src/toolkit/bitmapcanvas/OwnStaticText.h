#pragma once

#include <wx/event.h>
#include <wx/stattext.h>

// A label that hands every mouse event on to its parents, so a frame made of labels still
// sees motion and clicks.
class OwnStaticText : public wxStaticText
{
public:
    OwnStaticText(wxWindow* parent, int id, const wxString& label, const wxPoint& pos, const wxSize& size,
                  long style);

    void OnMouseEvent(wxMouseEvent& event);
};
