#pragma once

#include <wx/dnd.h>

// Drop target of a window that passes drops on to others: the names go to the owner's
// virtual drop dispatch.
template <class T>
class FileDropTargetExt : public wxFileDropTarget
{
public:
    explicit FileDropTargetExt(T* owner) : m_owner(owner) {}

    bool OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& filenames) override
    {
        return m_owner->onDropFiles(filenames);
    }

    T* m_owner;
};
