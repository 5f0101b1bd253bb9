/*
 * Lets a close request end a wizard the way its Cancel button would, and loads page pictures
 * without error boxes.
 */
#include "gui/WizardHelper.h"

#include "common/DirHelper.h"

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wizard.h>

void WizardHelper::closeAsCancel(wxWizard& wizard, wxCloseEvent& event)
{
    auto* cancel = wxDynamicCast(wizard.FindWindow(wxID_CANCEL), wxButton);
    if (event.CanVeto() && cancel && !cancel->IsEnabled())
    {
        event.Veto();
        return;
    }
    if (wxWizardPage* page = wizard.GetCurrentPage())
    {
        // The current page is sent the event a cancel causes, so a page that vetoes it also holds
        // back this close, unless the close cannot be vetoed.
        wxWizardEvent cancelling(wxEVT_WIZARD_CANCEL, wizard.GetId(), false, page);
        cancelling.SetEventObject(&wizard);
        page->GetEventHandler()->ProcessEvent(cancelling);
        if (!cancelling.IsAllowed() && event.CanVeto())
        {
            event.Veto();
            return;
        }
    }
    // EndModal is valid only inside a modal loop; a wizard shown otherwise gets its return code
    // and is hidden.
    if (wizard.IsModal())
        wizard.EndModal(wxID_CANCEL);
    else
    {
        wizard.SetReturnCode(wxID_CANCEL);
        wizard.Hide();
    }
}

wxBitmap WizardHelper::loadPageIcon(const wxString& name)
{
    wxBitmap bitmap;
    const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + name;
    if (wxFileExists(path))
    {
        wxLogNull quiet;
        bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    return bitmap;
}
