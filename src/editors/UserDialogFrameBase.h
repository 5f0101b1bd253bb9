#pragma once

#include "gui/FileDropTarget.h"

#include <wx/arrstr.h>
#include <wx/frame.h>

class StaticViewersController;

// The frame of a user dialog that the firmware description defines. So far only its part in
// drag and drop: files dropped on it go to its viewers' controller.
class UserDialogFrameBase : public wxFrame
{
public:
    UserDialogFrameBase(wxWindow* parent, wxWindowID id, const wxString& title);

    bool OnDropFiles(const wxArrayString& filenames);

    // Not owned; none until the frame's viewers are built.
    StaticViewersController* m_stViewersCtrl = nullptr;
};

template <>
inline bool FileDropTarget<UserDialogFrameBase>::OnDropFiles(wxCoord /*x*/, wxCoord /*y*/,
                                                             const wxArrayString& filenames)
{
    return m_owner->OnDropFiles(filenames);
}
