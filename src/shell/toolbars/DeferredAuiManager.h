#pragma once

#include <wx/aui/framemanager.h>
#include <wx/timer.h>

// A frame manager whose layout can also be brought up to date a moment later, from a timer,
// so that the window paints and takes input in between: any number of requests made until
// then cost one update. Each update lays out and repaints the whole frame, and rebuilding
// the window changes a dozen tool pictures in a row.
class DeferredAuiManager : public wxAuiManager
{
public:
    explicit DeferredAuiManager(wxWindow* managedWindow = nullptr, unsigned int flags = wxAUI_MGR_DEFAULT);

    void updateLater();
    bool isUpdatePending() const { return m_later.IsRunning(); }

private:
    // Owned by the manager: a manager deleted first takes the request with it.
    wxTimer m_later;
};
