#include "tuning/locks/IgnitionLockFrame.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "tuning/locks/IACControl.h"
#include "tuning/locks/IACControlPanel.h"
#include "tuning/locks/IACLockPanel.h"
#include "tuning/locks/IgnitionLockPanel.h"
#include "tuning/locks/TachometerLockPanel.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorControlBase.h"

#include <wx/sizer.h>

IgnitionLockFrame::IgnitionLockFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                     int gaugeColumns, long style)
    : GaugeColumnsFrame(parent, id, title, position, gaugeColumns, style)
{
}

IgnitionLockFrame::~IgnitionLockFrame()
{
    unregisterViewer();
    // The panels send their releases as they go, which may ask the user; the gauges are off
    // the live data by then.
    DestroyChildren();
}

void IgnitionLockFrame::addPanel(wxWindow* panel)
{
    m_panelColumn->Add(panel, 1, wxEXPAND, 0);
    GetSizer()->SetSizeHints(this);
}

bool IgnitionLockFrame::addGauge(GaugeProperties& properties)
{
    Logger::logMessage(0, "bool IgnitionLockFrame::addGauge(GaugeProperties&) in line:%d ", __LINE__);
    QuorControlBase* widget = addCarriedGauge(properties);
    if (widget == nullptr)
    {
        Logger::logMessage(0, "IgnitionLockFrame::addGauge() NULL!!!");
        return false;
    }
    m_gauges[widget->GetId()] = widget;
    GetSizer()->SetSizeHints(this);
    return true;
}

void IgnitionLockFrame::unregisterViewer()
{
    Logger::logMessage(0, "void IgnitionLockFrame::unregisterViewer() in line:%d ", __LINE__);
    unregisterGauges(m_gauges);
}

wxString IgnitionLockFrame::liveChannel(const std::vector<wxString>& names)
{
    const MTConfigData* description = MTConfigData::getGlobal();
    for (const wxString& name : names)
    {
        const Symbol* symbol = description != nullptr ? description->getSymbol(name) : nullptr;
        if (symbol != nullptr && !symbol->m_isConst)
            return name;
    }
    return names.empty() ? wxString() : names.front();
}

wxString IgnitionLockFrame::toolTitle(Tool tool)
{
    switch (tool)
    {
    case TOOL_IGNITION_LOCK:
        return "Ignition Lock";
    case TOOL_IAC_LOCK:
        return "IAC Lock";
    case TOOL_IAC_CONTROL:
        return "IAC Control";
    case TOOL_TACHOMETER_LOCK:
        return "Tachometer Lock";
    }
    return wxString();
}

IgnitionLockFrame* IgnitionLockFrame::openTool(Tool tool, wxWindow* parent, RTDataMgrFacade* manager,
                                               CommandRequestBase* requester)
{
    auto* frame = new IgnitionLockFrame(parent, wxID_ANY, toolTitle(tool), wxDefaultPosition, 1, wxDEFAULT_FRAME_STYLE);
    frame->setViewer(manager);
    wxString symbol;
    wxString descriptor;
    switch (tool)
    {
    case TOOL_IGNITION_LOCK:
        frame->addPanel(new IgnitionLockPanel(frame, requester));
        // A description may name the advance "spark"; the K5 firmware sends it as "advance".
        symbol = liveChannel({"spark", "advance"});
        descriptor = "sparkGauge";
        break;
    case TOOL_IAC_LOCK:
    {
        auto* panel = new IACLockPanel(frame, requester);
        // Stopped: a loop from the opening would move the valve of a running engine unasked and
        // lock it again after the user let it go with 0. The panel starts it with a position.
        panel->setIACControl(new IACControl(manager, requester, false));
        frame->addPanel(panel);
        // The valve duty "idleDC" where a description has it; the K5 firmware sends the
        // valve's opening as "iacPos".
        symbol = liveChannel({"idleDC", "iacPos"});
        descriptor = "iacDCGauge";
        break;
    }
    case TOOL_IAC_CONTROL:
        frame->addPanel(new IACControlPanel(frame, requester, new IACControl(manager, requester, false)));
        break;
    case TOOL_TACHOMETER_LOCK:
        frame->addPanel(new TachometerLockPanel(frame, requester));
        break;
    }
    if (!symbol.empty())
    {
        GaugeProperties gauge;
        gauge.type = GaugeProperties::KIND_DIAL;
        gauge.name = symbol;
        gauge.descriptor = descriptor;
        gauge.x = 0;
        gauge.y = 0;
        gauge.width = 220;
        gauge.height = 220;
        gauge.properties["showBorder"] = false;
        frame->addGauge(gauge);
    }
    frame->Show();
    // Its panels' texts are measured for sure only on the screen.
    ScreenFit::fitContent(frame);
    return frame;
}
