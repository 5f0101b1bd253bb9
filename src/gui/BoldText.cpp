#include "gui/BoldText.h"

#include <wx/font.h>
#include <wx/stattext.h>

wxStaticText* BoldText::create(wxWindow* parent, const wxString& text, int pointSize, wxWindowID id)
{
    auto* label = new wxStaticText(parent, id, text);
    wxFont font = label->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetPointSize(pointSize);
    label->SetFont(font);
    return label;
}
