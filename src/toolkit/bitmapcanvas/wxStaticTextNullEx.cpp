/*
 * Creates a label and attaches its validator part, with the label as first content.
 */
#include "toolkit/bitmapcanvas/wxStaticTextNullEx.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxStaticTextNullEx, wxStaticText);

wxStaticTextNullEx::wxStaticTextNullEx(wxWindow* parent, wxWindowID id, const wxString& label,
                                       const wxString& nullText, const wxPoint& pos, const wxSize& size,
                                       long style, const wxString& name, bool queueEvents)
    : wxStaticText(parent, id, label, pos, size, style, name)
{
    // Runs in the body, when the window to attach already exists.
    attachControl(this, label, nullText, queueEvents);
}
