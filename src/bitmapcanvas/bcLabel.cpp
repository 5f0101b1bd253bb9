/*
 * Puts a native wxStaticText on the canvas, prepared with the default font and colour before its
 * text is set; without a host window no control is made.
 */
#include "bitmapcanvas/bcLabel.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/stattext.h>

bcLabel::bcLabel(BitmapCanvasParentBase* parent, int id, const wxString& text, const wxPoint& position,
                 const wxSize& size, long style, bool drawNow)
    : BitmapCanvasWidgetBase(parent, id, style)
{
    wxWindow* host = hostWindow();
    if (!host)
        return;
    auto* control = new wxStaticText(host, id, wxString(), position, size);
    wxFont font = control->GetFont();
    font.SetPointSize(kDefaultFontSize);
    control->SetFont(font);
    control->SetForegroundColour(*wxBLACK);
    // Shown as written: no mnemonics, no markup.
    control->SetLabelText(text);
    // The control was created empty, so its size has to be worked out again now that font and text
    // are known.
    if (size == wxDefaultSize)
        control->SetInitialSize(control->GetBestSize());
    setWindow(control);
    // Paints at once instead of at the next pass of the event loop.
    if (drawNow)
        control->Update();
}

wxString bcLabel::getText() const
{
    const auto* control = dynamic_cast<const wxStaticText*>(getWindow());
    return control ? control->GetLabelText() : wxString();
}
