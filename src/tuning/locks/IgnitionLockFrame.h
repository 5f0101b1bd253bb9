#pragma once

#include "viewers/widgets/GaugeColumnsFrame.h"

#include <wx/hashmap.h>
#include <wx/string.h>

#include <vector>

class CommandRequestBase;
class GaugeProperties;
class RTDataMgrFacade;

WX_DECLARE_HASH_MAP(long, wxWindow*, wxIntegerHash, wxIntegerEqual, LockGaugeHash);

// A small window over the main window with a column of lock panels and, beside it, live
// gauges of what is held. Destroying it takes the gauges off the live data first; then the
// panels go and send their releases.
class IgnitionLockFrame : public GaugeColumnsFrame
{
public:
    // The tools of the main window's menu, each in a frame of its own.
    enum Tool
    {
        TOOL_IGNITION_LOCK,
        TOOL_IAC_LOCK,
        TOOL_IAC_CONTROL,
        TOOL_TACHOMETER_LOCK
    };

    IgnitionLockFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                      int gaugeColumns, long style = wxDEFAULT_FRAME_STYLE);
    ~IgnitionLockFrame() override;

    void addPanel(wxWindow* panel);
    // False when no gauge could be built from the record; the frame then shows the panels
    // alone.
    bool addGauge(GaugeProperties& properties);
    // Every gauge off its live-data manager.
    void unregisterViewer();
    void setViewer(RTDataMgrFacade* manager) { m_dataMgr = manager; }
    RTDataMgrFacade* getViewer() const { return m_dataMgr; }
    const LockGaugeHash& getGauges() const { return m_gauges; }

    // Builds and shows one tool's frame over the parent; the live data and the command
    // interface are not owned and may be null.
    static IgnitionLockFrame* openTool(Tool tool, wxWindow* parent, RTDataMgrFacade* manager,
                                       CommandRequestBase* requester);
    static wxString toolTitle(Tool tool);
    // The first of the names that the loaded firmware description sends as a live value;
    // the first name when it sends none of them, so the gauge says N/A rather than a
    // reading of something else.
    static wxString liveChannel(const std::vector<wxString>& names);

private:
    LockGaugeHash m_gauges;
    RTDataMgrFacade* m_dataMgr = nullptr;
};
