#pragma once

#include <wx/aui/framemanager.h>

// A frame manager whose layout can also be brought up to date at the next turn of the event
// loop: any number of requests made until then cost one update. Each update lays out and
// repaints the whole frame, and rebuilding the window changes a dozen tool pictures in a row.
class DeferredAuiManager : public wxAuiManager
{
public:
    using wxAuiManager::wxAuiManager;

    void updateLater();
    bool isUpdatePending() const { return m_updatePending; }

private:
    bool m_updatePending = false;
};
