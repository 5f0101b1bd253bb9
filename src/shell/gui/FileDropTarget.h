#pragma once

#include <wx/dnd.h>

// Hands the names of files dropped on a window to the window's own import. Owners whose drop
// means something else specialise OnDropFiles beside their class. The window owns the target.
template <class T>
class FileDropTarget : public wxFileDropTarget
{
public:
    explicit FileDropTarget(T* owner) : m_owner(owner) {}

    bool OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& filenames) override
    {
        return m_owner->importDroppedFiles(filenames);
    }

    T* m_owner;
};
