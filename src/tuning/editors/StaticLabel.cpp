/*
 * Paints a label centred on the button face colour, level or turned to read upwards.
 */
#include "tuning/editors/StaticLabel.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

wxBEGIN_EVENT_TABLE(StaticLabel, wxWindow)
    EVT_PAINT(StaticLabel::OnPaint)
wxEND_EVENT_TABLE()

StaticLabel::StaticLabel(wxWindow* parent, const wxString& label, bool vertical)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), 0, wxPanelNameStr), m_vertical(vertical)
{
    // Tells wxWidgets not to erase the background itself, so OnPaint() must fill the whole client
    // area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetLabel(label);
}

void StaticLabel::OnPaint(wxPaintEvent& event)
{
    wxBufferedPaintDC dc(this);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    const wxSize client = GetClientSize();
    dc.DrawRectangle(0, 0, client.GetWidth(), client.GetHeight());

    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString text = GetLabel();
    wxCoord w = 0;
    wxCoord h = 0;
    dc.GetTextExtent(text, &w, &h);
    // Rotated text starts at its lower end: 60 by 12 in a 20 by 100 window starts at x 4, y 80 and
    // runs up to 20.
    if (m_vertical)
        dc.DrawRotatedText(text, (client.GetWidth() - h) / 2, (client.GetHeight() - w) / 2 + w, 90);
    else
        dc.DrawText(text, (client.GetWidth() - w) / 2, (client.GetHeight() - h) / 2);
    event.Skip();
}
