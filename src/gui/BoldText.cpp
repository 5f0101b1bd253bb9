#include "gui/BoldText.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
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

wxStaticBoxSizer* BoldText::group(wxWindow* parent, const wxString& title, int orientation)
{
    auto* box = new wxStaticBox(parent, wxID_ANY, title);
    wxFont font = box->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    box->SetFont(font);
    box->SetForegroundColour(*wxBLACK);
    return new wxStaticBoxSizer(box, orientation);
}
