#include "shell/toolbars/DeferredAuiManager.h"

DeferredAuiManager::DeferredAuiManager(wxWindow* managedWindow, unsigned int flags)
    : wxAuiManager(managedWindow, flags), m_later(this)
{
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            // Let go of its window meanwhile: nothing left to lay out.
            if (GetManagedWindow() != nullptr)
                Update();
        },
        m_later.GetId());
}

void DeferredAuiManager::updateLater()
{
    if (!m_later.IsRunning())
        m_later.StartOnce(1);
}
