#include "editors/UserDialogFrameBase.h"

#include "common/Logger.h"
#include "editors/StaticViewersController.h"

UserDialogFrameBase::UserDialogFrameBase(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxFrame(parent, id, title)
{
    SetDropTarget(new FileDropTarget<UserDialogFrameBase>(this));
}

bool UserDialogFrameBase::OnDropFiles(const wxArrayString& filenames)
{
    if (!m_stViewersCtrl)
    {
        Logger::logMessage(0, "%s", "UserDialogFrameBase::OnDropFiles() - m_stViewersCtrl is NULL");
        return false;
    }
    return m_stViewersCtrl->dropFiles(filenames);
}
