/*
 * Puts a native wxButton on the canvas; while the widget has no wxButton as its window, the label
 * reads back as an empty string.
 */
#include "bitmapcanvas/bcButton.h"

#include <wx/button.h>

bcButton::bcButton(BitmapCanvasParentBase* parent, int id, const wxString& label, const wxPoint& position,
                   const wxSize& size, long style)
    : BitmapCanvasWidgetBase(parent, id, style)
{
    wxWindow* host = hostWindow();
    if (!host)
        return;
    // The control's own click event carries the id up to the parent.
    auto* control = new wxButton(host, id, wxString(), position, size);
    // Set after creation, because a label given to the constructor would lose its ampersands as
    // mnemonic marks.
    control->SetLabelText(label);
    setWindow(control);
}

wxString bcButton::getLabel() const
{
    const auto* control = dynamic_cast<const wxButton*>(getWindow());
    return control ? control->GetLabelText() : wxString();
}
