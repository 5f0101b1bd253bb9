#pragma once

#include "viewers/widgets/RestoreRequestBase.h"

#include <wx/taskbar.h>

class wxFrame;
class wxMenu;

// The tray icon of the main window with its menu: "&Restore" brings the window back, "E&xit"
// closes it.
class QuorTaskBarIcon : public wxTaskBarIcon, public RestoreRequestBase
{
public:
    explicit QuorTaskBarIcon(wxFrame* mainFrame);

    bool IsRestored() const override { return m_restored; }
    void setRestored(bool restored) override { m_restored = restored; }

    static const int ID_RESTORE;
    static const int ID_EXIT;

protected:
    wxMenu* CreatePopupMenu() override;

private:
    void OnRestore(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

    wxFrame* m_mainFrame;
    bool m_restored = false;
};
