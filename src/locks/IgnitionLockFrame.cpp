/*
 * Builds the floating windows of the ignition, IAC and tachometer tools. openTool makes the frame,
 * adds the control panel of the chosen tool, adds a dial where the tool has one, and shows it.
 * Panels are stacked in the first grid column and gauges fill the columns after it. m_gauges
 * remembers the added widgets, so that the destructor can take them off the live data before the
 * child windows go.
 */
#include "locks/IgnitionLockFrame.h"

#include "common/Logger.h"
#include "common/QuorContext.h"
#include "locks/IACControl.h"
#include "locks/IACControlPanel.h"
#include "locks/IACLockPanel.h"
#include "locks/IgnitionLockPanel.h"
#include "locks/TachometerLockPanel.h"
#include "realtime/RTDataMgrBase.h"
#include "realtime/RTDataMgrFacade.h"
#include "realtime/RTDataViewerBase.h"
#include "widgets/GaugeCarrierPanel.h"
#include "widgets/GaugeProperties.h"
#include "widgets/QuorControlBase.h"

#include <wx/sizer.h>

IgnitionLockFrame::IgnitionLockFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                     int gaugeColumns, long style)
    : wxFrame(parent, id, title, position, wxDefaultSize, style | wxFRAME_FLOAT_ON_PARENT)
{
    // The panel column comes on top of the gauge columns, so one gauge column makes a grid of 2;
    // the row count of 0 lets the grid grow downwards.
    auto* grid = new wxFlexGridSizer(0, gaugeColumns + 1, 0, 0);
    grid->AddGrowableCol(0);
    grid->AddGrowableRow(0);
    SetSizer(grid);
    m_panelColumn = new wxBoxSizer(wxVERTICAL);
    grid->Add(m_panelColumn, 0, wxEXPAND, 0);
}

IgnitionLockFrame::~IgnitionLockFrame()
{
    // Has to come before DestroyChildren: m_gauges points to widgets inside the child windows, and
    // the loop could not look at them afterwards.
    unregisterViewer();
    // The panels send their releases as they go, which may ask the user; the gauges are off
    // the live data by then.
    DestroyChildren();
}

void IgnitionLockFrame::addPanel(wxWindow* panel)
{
    m_panelColumn->Add(panel, 1, wxEXPAND, 0);
    // Fits the frame to its content and makes that its smallest size, so the window grows with
    // each panel or gauge.
    GetSizer()->SetSizeHints(this);
}

bool IgnitionLockFrame::addGauge(GaugeProperties& properties)
{
    Logger::logMessage(0, "bool IgnitionLockFrame::addGauge(GaugeProperties&) in line:%d ", __LINE__);
    auto* carrier = new GaugeCarrierPanel(this, QuorContext::getInstance(), wxID_ANY, "Text");
    carrier->setGroupStored(true);
    carrier->setShowWidgets(true);
    carrier->setCarrierOptionA(false);
    QuorControlBase* widget = carrier->AddGauge(properties);
    if (widget == nullptr)
    {
        Logger::logMessage(0, "IgnitionLockFrame::addGauge() NULL!!!");
        // An empty carrier would only hide in the frame.
        carrier->Destroy();
        return false;
    }
    m_gauges[widget->GetId()] = widget;
    GetSizer()->Add(carrier, 1, wxEXPAND, 0);
    GetSizer()->SetSizeHints(this);
    return true;
}

void IgnitionLockFrame::unregisterViewer()
{
    Logger::logMessage(0, "void IgnitionLockFrame::unregisterViewer() in line:%d ", __LINE__);
    // Widgets that are no live-data viewers, or that have no manager, are passed over.
    for (const auto& entry : m_gauges)
        if (auto* viewer = dynamic_cast<RTDataViewerBase*>(entry.second))
            if (viewer->m_manager != nullptr)
                viewer->m_manager->unregisterViewer(viewer);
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
        symbol = "spark";
        descriptor = "sparkGauge";
        break;
    case TOOL_IAC_LOCK:
    {
        auto* panel = new IACLockPanel(frame, requester);
        // Stopped: the loop starts with the first position the user sends.
        panel->setIACControl(new IACControl(manager, requester, false));
        frame->addPanel(panel);
        symbol = "idleDC";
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
    // Only the ignition lock and the IAC lock name a symbol above; the other two tools leave it
    // empty and open without a dial.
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
    return frame;
}
