#include "shell/gui/BoldText.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
// The label's lines in the window's font.
wxSize labelExtent(const wxWindow* window, const wxString& label)
{
    wxSize extent;
    for (const wxString& line : wxSplit(label, '\n', '\0'))
    {
        const wxSize size = window->GetTextExtent(line.empty() ? wxString(" ") : line);
        extent.x = std::max(extent.x, size.x);
        extent.y += size.y;
    }
    return extent;
}
}

wxStaticText* BoldText::create(wxWindow* parent, const wxString& text, int pointSize, wxWindowID id)
{
    auto* label = new wxStaticText(parent, id, text);
    wxFont font = label->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetPointSize(pointSize);
    // With its room in the new font: measured in its first one, a sizer cut a larger label.
    setFont(label, font);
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

void BoldText::setFont(wxWindow* window, const wxFont& font)
{
    const wxString label = window->GetLabel();
    const wxSize before = labelExtent(window, label);
    const wxSize best = window->GetBestSize();
    window->SetFont(font);
    // GTK goes on measuring the control in the font it had until it is styled on screen, so a
    // sizer would cut a larger label: the control keeps room for its label in this font. A
    // label is its text; a button has its frame around it.
    if (label.empty())
        return;
    wxSize room;
    if (wxDynamicCast(window, wxStaticText) != nullptr)
        room = labelExtent(window, label);
    else if (wxDynamicCast(window, wxButton) != nullptr)
        room = best + labelExtent(window, label) - before;
    else
        return;
    room.IncTo(best);
    room.IncTo(window->GetMinSize());
    window->SetMinSize(room);
}
