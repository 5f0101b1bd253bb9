#pragma once

#include "ecudata/staticdata/STDataViewerBase.h"

class UserDialogBase;
class wxMenuBar;

// A configuration-image viewer that has the description's menu items re-enabled after each
// change of the image. Neither pointer is owned.
class UserMenuRefresher : public STDataViewerBase
{
public:
    UserMenuRefresher(UserDialogBase* dialogs, wxMenuBar* menuBar) : m_dialogs(dialogs), m_menuBar(menuBar) {}
    // The one viewer that leaves its manager by itself: its owner is no viewers' controller.
    ~UserMenuRefresher() override { detachFromDataMgr(); }

    void update() override;
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}
    wxString getName() override { return "UserMenuRefresher"; }
    UserDialogBase* getDialogs() const { return m_dialogs; }
    wxMenuBar* getMenuBar() const { return m_menuBar; }

private:
    UserDialogBase* m_dialogs;
    wxMenuBar* m_menuBar;
};
