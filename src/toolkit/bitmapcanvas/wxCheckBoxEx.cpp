#include "toolkit/bitmapcanvas/wxCheckBoxEx.h"

#include <wx/event.h>
#include <wx/validate.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxCheckBoxEx, wxCheckBox);

wxCheckBoxEx::wxCheckBoxEx(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name, bool queueEvents)
    : wxCheckBox(parent, id, label, pos, size, style, wxDefaultValidator, name)
{
    // A value that is not the null text, so attaching leaves the box's look alone.
    attachControl(this, "42", "ANY", queueEvents);
    Bind(wxEVT_CHECKBOX, &wxCheckBoxEx::OnClicked, this);
}

void wxCheckBoxEx::OnClicked(wxCommandEvent& event)
{
    event.Skip();
    setChanged(false);
}
