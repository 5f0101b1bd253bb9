#include "editors/GaugeCarrierAdvFrame.h"

#include "common/QuorContext.h"
#include "editors/CalibrationBase.h"
#include "editors/STDataViewerCalibration.h"
#include "editors/StaticControlPanel.h"
#include "editors/UserDialogTemplate.h"
#include "realtime/RTDataMgrBase.h"
#include "realtime/RTDataViewerBase.h"
#include "widgets/GaugeCarrierPanel.h"
#include "widgets/GaugeProperties.h"
#include "widgets/QuorControlBase.h"

#include <wx/sizer.h>

namespace
{
// Send, Burn, Start Cal. and Stop Cal.
const int kCalibrationButtons = 774;
} // namespace

GaugeCarrierAdvFrame::GaugeCarrierAdvFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& position, int gaugeCount, long style)
    : wxFrame(parent, id, title, position, wxDefaultSize, style | wxFRAME_FLOAT_ON_PARENT)
{
    auto* grid = new wxFlexGridSizer(0, gaugeCount + 1, 0, 0);
    grid->AddGrowableCol(0);
    grid->AddGrowableRow(0);
    SetSizer(grid);
    m_dialogColumn = new wxBoxSizer(wxVERTICAL);
    grid->Add(m_dialogColumn, 0, wxEXPAND, 0);
}

GaugeCarrierAdvFrame::~GaugeCarrierAdvFrame()
{
    for (const auto& entry : m_gauges)
        if (auto* viewer = dynamic_cast<RTDataViewerBase*>(entry.second))
            if (viewer->m_manager != nullptr)
                viewer->m_manager->unregisterViewer(viewer);
    m_gauges.clear();
    if (m_calibration != nullptr && m_rtDataMgr != nullptr)
        m_rtDataMgr->unregisterViewer(m_calibration.get());
    // The viewers and the dialog page go with the window; the page must not keep the
    // calibration after it.
    DestroyChildren();
}

void GaugeCarrierAdvFrame::setCalibration(CalibrationBase* calibration)
{
    m_calibration.reset(calibration);
    if (calibration == nullptr || m_rtDataMgr == nullptr)
        return;
    m_rtDataMgr->registerViewer(calibration);
    calibration->m_manager = m_rtDataMgr;
    m_rtDataMgr->setViewersChanged();
}

void GaugeCarrierAdvFrame::addCalibrationViewer(const wxString& symbolName, STDataViewerCalibration* viewer)
{
    m_calibrationViewers.emplace_back(viewer);
    if (m_calibration != nullptr)
        m_calibration->addStaticViewer(symbolName, viewer);
}

bool GaugeCarrierAdvFrame::addDialogPanel(UserDialog* dialog, SymbolMgr* symbols)
{
    auto* page = new UserDialogTemplate;
    page->setDataMgr(m_stDataMgr);
    page->Create(this, dialog, symbols, nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    page->updateAll();
    if (m_calibration != nullptr)
        page->setCalibration(m_calibration.get());
    page->EnableScrolling(true, true);
    m_dialogColumn->SetMinSize(page->GetVirtualSize());
    m_dialogColumn->Add(page, 1, wxEXPAND, 0);
    auto* controls = new StaticControlPanel(this, page, m_stDataMgr, kCalibrationButtons, wxID_ANY, wxDefaultPosition,
                                            wxDefaultSize, wxTAB_TRAVERSAL);
    m_dialogColumn->Add(controls, 0, wxEXPAND, 0);
    GetSizer()->Fit(this);
    return true;
}

bool GaugeCarrierAdvFrame::addGaugePanel(GaugeProperties& properties)
{
    auto* panel = new GaugeCarrierPanel(this, QuorContext::getInstance(), wxID_ANY, "Text");
    panel->setGroupStored(true);
    panel->setShowWidgets(true);
    panel->setCarrierOptionA(false);
    QuorControlBase* widget = panel->AddGauge(properties);
    if (widget == nullptr)
    {
        // Nothing to show: the empty panel goes at once instead of hiding in the frame.
        panel->Destroy();
        return false;
    }
    m_gauges[widget->GetId()] = widget;
    panel->showCarrier(true);
    GetSizer()->Add(panel, 1, wxEXPAND, 0);
    GetSizer()->Fit(this);
    return true;
}
