#pragma once

#include "gui/FileDropTarget.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

// The file browser dialog. So far only its part in drag and drop.
class FileOpenDlg : public wxDialog
{
public:
    explicit FileOpenDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString);

    // A drop ends a drag, also one that started from the dialog's own list; nothing is opened.
    bool OnDropFiles(const wxArrayString& filenames);

    // Set when a drag starts from the dialog's list.
    bool m_ownDrag = false;
};

template <>
inline bool FileDropTarget<FileOpenDlg>::OnDropFiles(wxCoord /*x*/, wxCoord /*y*/, const wxArrayString& filenames)
{
    return m_owner->OnDropFiles(filenames);
}
