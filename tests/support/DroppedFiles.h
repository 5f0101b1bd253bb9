#pragma once

#include <wx/arrstr.h>
#include <wx/dnd.h>
#include <wx/window.h>

#include <initializer_list>

// What the toolkit does with a drop once it has the names.
inline bool drop(wxWindow* window, const wxArrayString& names)
{
    auto* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
    return target != nullptr && target->OnDropFiles(17, 42, names);
}

inline wxArrayString names(std::initializer_list<const char*> list)
{
    wxArrayString result;
    for (const char* name : list)
        result.Add(name);
    return result;
}
