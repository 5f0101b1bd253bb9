#pragma once

#include "shell/gui/UserDialogManager.h"
#include "tuning/userdialogs/UserDialogFrame.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>

// The user dialogs of a description in a menu bar of the frame, as the main window builds
// them, with their layouts kept in a temporary folder.
class DescriptionsMenu
{
public:
    DescriptionsMenu(wxFrame* frame, MTConfigData* description, STDataMgrFacade* data, const wxString& version)
        : bar(barOf(frame)), dialogs(frame, description, data, nullptr, nullptr, bar, nullptr, version, -1)
    {
        dialogs.setFrameFactory(new UserDialogFrameFactory(layouts.file("dialogLayout.db")));
    }

    // The dialog's entry chosen as from the menu; the frame it opened, null when none did.
    UserDialogFrame* choose(const wxString& name)
    {
        const int menuId = dialogs.getMenuId(name);
        if (menuId == -1)
        {
            ADD_FAILURE() << name << " has no menu entry";
            return nullptr;
        }
        wxCommandEvent chosen(wxEVT_MENU, menuId);
        dialogs.ProcessEvent(chosen);
        return dynamic_cast<UserDialogFrame*>(dialogs.getOpenFrame(menuId));
    }
    bool enabled(const wxString& name) { return bar->IsEnabled(dialogs.getMenuId(name)); }

    TempDir layouts;
    wxMenuBar* bar;
    UserDialogManager dialogs;

private:
    static wxMenuBar* barOf(wxFrame* frame)
    {
        auto* made = new wxMenuBar;
        frame->SetMenuBar(made);
        return made;
    }
};
