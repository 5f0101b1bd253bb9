#include "gui/DeferredAuiManager.h"

void DeferredAuiManager::updateLater()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    // Queued on the manager itself: a manager deleted first takes the call with it.
    CallAfter([this] {
        m_updatePending = false;
        // Let go of its window meanwhile: nothing left to lay out.
        if (GetManagedWindow() != nullptr)
            Update();
    });
}
