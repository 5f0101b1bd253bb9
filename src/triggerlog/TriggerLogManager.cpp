#include "triggerlog/TriggerLogManager.h"

TriggerLogManager::TriggerLogManager(QuorDeviceControllerBase* device, const wxString& path, TriggerLogGraph* graph,
                                     int mode)
    : m_device(device), m_path(path), m_graph(graph), m_mode(mode)
{
}
