#pragma once

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/PixelColour.h"

#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <string>
#include <utility>

// The words of a text, whatever blanks and line breaks stand between them: a wrapped label's
// text compares with what it was given.
inline wxString wordsOf(wxString text)
{
    text.Replace("\n", " ");
    while (text.Replace("  ", " ") > 0)
    {
    }
    return text.Strip(wxString::both);
}

// What keeps a label from showing whole to the user, empty when nothing does: not on the
// screen, smaller than its (wrapped) text needs, or reaching past its window's client area.
inline std::string textNotShownWhole(wxStaticText* text)
{
    if (text == nullptr)
        return "no text";
    if (!text->IsShownOnScreen())
        return "not on the screen";
    wxWindow* top = wxGetTopLevelParent(text);
    const wxRect r(top->ScreenToClient(text->GetScreenPosition()), text->GetSize());
    const wxSize best = text->GetBestSize();
    const wxSize client = top->GetClientSize();
    std::string out;
    if (r.width < best.x || r.height < best.y)
        out += "cut: " + std::to_string(r.width) + "x" + std::to_string(r.height) + " for " +
               std::to_string(best.x) + "x" + std::to_string(best.y) + "; ";
    if (!wxRect(client).Contains(r))
        out += "past the window: " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
               std::to_string(r.width) + "x" + std::to_string(r.height) + " in " + std::to_string(client.x) +
               "x" + std::to_string(client.y);
    return out;
}

// The pixels of the label's upper and of its lower half, as X shows them, that differ from the
// ground it stands on: its letters. A text cut or never drawn leaves a half bare.
inline std::pair<int, int> letterPixels(wxStaticText* text)
{
    const wxImage image = CanvasProbes::screenImage(text);
    const wxColour ground = text->GetParent()->GetBackgroundColour();
    const int w = image.GetWidth(), h = image.GetHeight();
    const int top = w * (h / 2) - countNear(image, wxRect(0, 0, w, h / 2), ground, 60);
    const int bottom = w * (h - h / 2) - countNear(image, wxRect(0, h / 2, w, h - h / 2), ground, 60);
    return {top, bottom};
}
