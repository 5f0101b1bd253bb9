#pragma once

#include <wx/app.h>
#include <wx/html/helpfrm.h>
#include <wx/window.h>

// The help frame that stays open, not one already closing.
inline wxHtmlHelpFrame* mainHelpFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = wxDynamicCast(window, wxHtmlHelpFrame))
            if (!wxTheApp->IsScheduledForDestruction(frame))
                return frame;
    return nullptr;
}

// The first direct child of that class; nullptr when there is none.
template <class Child>
Child* firstChildOf(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* found = dynamic_cast<Child*>(child))
            return found;
    return nullptr;
}
