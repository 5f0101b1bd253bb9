#pragma once

#include <wx/string.h>

class QuorDeviceControllerBase;
class TriggerLogGraph;
class wxWindow;

// Feeds a trigger-log graph: from the device, or with no device and mode 2 from a file.
class TriggerLogManager
{
public:
    static constexpr int kModeFile = 2;

    TriggerLogManager(QuorDeviceControllerBase* device, const wxString& path, TriggerLogGraph* graph, int mode);

    void setOwner(wxWindow* owner) { m_owner = owner; }
    wxWindow* getOwner() const { return m_owner; }
    const wxString& getPath() const { return m_path; }
    TriggerLogGraph* getGraph() const { return m_graph; }
    int getMode() const { return m_mode; }

private:
    [[maybe_unused]] QuorDeviceControllerBase* m_device;
    wxString m_path;
    TriggerLogGraph* m_graph;
    int m_mode;
    wxWindow* m_owner = nullptr;
};
