#pragma once

#include <wx/string.h>

#include <memory>

class QuorDeviceControllerBase;
class TriggerLog;
class TriggerLogGraph;
class wxWindow;

// Feeds a trigger-log graph: from the device, or with no device and mode 2 from a file.
class TriggerLogManager
{
public:
    static constexpr int kModeK5 = 1;
    static constexpr int kModeFile = 2;

    // A file source is read here; an ECU source gets a log whose frames go to the graph.
    TriggerLogManager(QuorDeviceControllerBase* device, const wxString& path, TriggerLogGraph* graph, int mode);
    ~TriggerLogManager();

    void setOwner(wxWindow* owner) { m_owner = owner; }
    wxWindow* getOwner() const { return m_owner; }
    const wxString& getPath() const { return m_path; }
    TriggerLogGraph* getGraph() const { return m_graph; }
    int getMode() const { return m_mode; }
    QuorDeviceControllerBase* getDevice() const { return m_device; }
    TriggerLog* getLog() const { return m_log.get(); }

private:
    QuorDeviceControllerBase* m_device;
    wxString m_path;
    TriggerLogGraph* m_graph;
    int m_mode;
    wxWindow* m_owner = nullptr;
    std::unique_ptr<TriggerLog> m_log;
};
