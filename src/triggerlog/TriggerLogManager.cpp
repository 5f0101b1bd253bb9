/*
 * Chooses the log source once, at construction, and owns it from then on.
 */
#include "triggerlog/TriggerLogManager.h"

#include "triggerlog/TriggerLogGraph.h"
#include "triggerlog/TriggerLogImg.h"
#include "triggerlog/TriggerLogK5.h"

TriggerLogManager::TriggerLogManager(QuorDeviceControllerBase* device, const wxString& path, TriggerLogGraph* graph,
                                     int mode)
    : m_device(device), m_path(path), m_graph(graph), m_mode(mode)
{
    // A device outranks the mode: mode 2 with a device still gets TriggerLogK5, while mode 1
    // without one leaves m_log null.
    if (mode == kModeFile && !device)
        m_log = std::make_unique<TriggerLogImg>(path);
    else if (device)
        m_log = std::make_unique<TriggerLogK5>(graph);
}

TriggerLogManager::~TriggerLogManager() = default;
