#pragma once

#include "ecu/device/QuorDeviceControllerBase.h"

#include <wx/event.h>
#include <wx/file.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <memory>

class RawTriggerLogEvent;
class TriggerLog;
class TriggerLogController;
class TriggerLogGraph;
class TriggerLogResults;
class wxWindow;

// Feeds a trigger-log graph: from a .triggerlog file, or from the device, whose captures it
// writes to new files in the ECU folder and decodes frame by frame for the graph. While it
// has the device, the device controller's own exchange stays stopped.
class TriggerLogManager : public wxEvtHandler
{
public:
    static constexpr int kModeK5 = 1;
    static constexpr int kModeFile = 2;

    // What the graph asks for.
    enum Command
    {
        CMD_START = 1,
        CMD_STOP = 2,
        CMD_RESULTS = 3,
        CMD_CLOSE = 4
    };

    // With a path the file is read (mode 2); without one the device is the source, and is
    // stopped quietly here until the manager goes.
    TriggerLogManager(QuorDeviceControllerBase* device, const wxString& path, TriggerLogGraph* graph, int mode);
    ~TriggerLogManager() override;

    void setOwner(wxWindow* owner) { m_owner = owner; }
    wxWindow* getOwner() const { return m_owner; }
    const wxString& getPath() const { return m_path; }
    TriggerLogGraph* getGraph() const { return m_graph; }
    int getMode() const { return m_mode; }
    QuorDeviceControllerBase* getDevice() const { return m_device; }
    TriggerLog* getLog() const { return m_log.get(); }
    bool isSourceFile() const { return m_sourceIsFile; }
    bool isSourceEcu() const { return m_sourceIsEcu; }
    // The file the current or last capture writes (full path); the file read for a file source.
    const wxString& getFileName() const { return m_fileName; }
    TriggerLogController* getController() const { return m_controller.get(); }
    bool isWriting() const { return m_file.IsOpened(); }

    void handleCommand(int command);
    void OnRawTriggerLogEvent(RawTriggerLogEvent& event);
    // The raw bytes, or with the header flag first the 512-byte header block.
    void writeToFile(const void* data, size_t size, bool header);
    // The one results window under the owner: raised when it is open, made otherwise.
    void showResults();

    // The serial number as a file name part: letters, digits, "-" and "_" only.
    static wxString serialForFileName(const wxString& serial);

private:
    void startCapture();
    void stopCapture();
    void openCaptureFile();
    // Reported once a capture, after the handler that failed has returned.
    void reportFileFailure(const wxString& what);

    // The main window may end its device controller before the graph that owns this goes.
    wxWeakRef<QuorDeviceControllerBase> m_device;
    wxString m_path;
    TriggerLogGraph* m_graph;
    int m_mode;
    wxWindow* m_owner = nullptr;
    bool m_sourceIsFile = false;
    bool m_sourceIsEcu = false;
    wxFile m_file;
    bool m_fileFailed = false;
    wxString m_fileName;
    std::unique_ptr<TriggerLog> m_log;
    std::unique_ptr<TriggerLogController> m_controller;
    TriggerLogResults* m_resultsWindow = nullptr;
};
