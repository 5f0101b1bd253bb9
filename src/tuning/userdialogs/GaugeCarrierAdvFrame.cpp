#include "tuning/userdialogs/GaugeCarrierAdvFrame.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "tools/calibration/CalibrationBase.h"
#include "tools/calibration/STDataViewerCalibration.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/UserDialog.h"
#include "formats/description/UserEditField.h"
#include "tuning/editors/SendBurnNotice.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/editors/UserDialogTemplate.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorControlBase.h"

#include <wx/sizer.h>

#include <algorithm>

namespace
{
// Send, Burn, Start Cal. and Stop Cal., and Close: a window floating over the main one needs
// a way out a tuner sees.
const int kCalibrationButtons = 774 | StaticControlPanel::BUTTON_CLOSE;
// Without a calibration the start and stop buttons would do nothing.
const int kValueButtons =
    StaticControlPanel::BUTTON_SEND | StaticControlPanel::BUTTON_BURN | StaticControlPanel::BUTTON_CLOSE;
} // namespace

GaugeCarrierAdvFrame::GaugeCarrierAdvFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& position, int gaugeCount, long style)
    : GaugeColumnsFrame(parent, id, title, position, gaugeCount, style)
{
}

GaugeCarrierAdvFrame::~GaugeCarrierAdvFrame()
{
    // A burn still open is told by the main window from here on.
    m_sendBurnNotice.reset();
    unregisterGauges(m_gauges);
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
    m_panelColumn->SetMinSize(page->GetVirtualSize());
    m_panelColumn->Add(page, 1, wxEXPAND, 0);
    auto* controls = new StaticControlPanel(this, page, m_stDataMgr,
                                            m_calibration != nullptr ? kCalibrationButtons : kValueButtons, wxID_ANY,
                                            wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    SendBurnNotice::Labels labels;
    for (const UserEditField& field : dialog->m_fields)
        labels.emplace_back(field.m_symbolName, field.m_label);
    m_sendBurnNotice = std::make_unique<SendBurnNotice>(*controls, GetTitle());
    m_sendBurnNotice->setLabels(symbols, std::move(labels));
    m_sendBurnNotice->setShown([this]() {
        // Only an outcome longer than the room held makes the window higher; it never shrinks
        // under the user's pointer.
        Layout();
        const wxSize fitting = GetSizer()->ComputeFittingWindowSize(this);
        const wxSize now = GetSize();
        const wxRect area = ScreenFit::workArea(this);
        const wxSize wanted(std::max(now.x, std::min(fitting.x, area.width)),
                            std::max(now.y, std::min(fitting.y, area.height)));
        if (wanted != now)
            SetSize(wanted);
    });
    controls->setSendBurnRunner([this, page](int button) {
        m_sendBurnNotice->setTitle(GetTitle());
        m_sendBurnNotice->run(button, *page);
    });
    m_panelColumn->Add(controls, 0, wxEXPAND, 0);
    GetSizer()->Fit(this);
    return true;
}

bool GaugeCarrierAdvFrame::addGaugePanel(GaugeProperties& properties)
{
    QuorControlBase* widget = addCarriedGauge(properties);
    if (widget == nullptr)
        return false;
    m_gauges[widget->GetId()] = widget;
    GetSizer()->Fit(this);
    return true;
}
