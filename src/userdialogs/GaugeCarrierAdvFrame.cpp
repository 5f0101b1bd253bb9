#include "userdialogs/GaugeCarrierAdvFrame.h"

#include "calibration/CalibrationBase.h"
#include "calibration/STDataViewerCalibration.h"
#include "config/Symbol.h"
#include "config/SymbolMgr.h"
#include "description/UserDialog.h"
#include "description/UserEditField.h"
#include "editors/StaticControlPanel.h"
#include "editors/UserDialogTemplate.h"
#include "realtime/RTDataMgrBase.h"
#include "staticdata/STDataMgrBase.h"
#include "widgets/GaugeProperties.h"
#include "widgets/QuorControlBase.h"

#include <wx/sizer.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
// Send, Burn, Start Cal. and Stop Cal.
const int kCalibrationButtons = 774;
// Without a calibration the start and stop buttons would do nothing.
const int kValueButtons = StaticControlPanel::BUTTON_SEND | StaticControlPanel::BUTTON_BURN;

// "label value" for each cell: the dialog's fields in its order by their labels, then any
// other symbol by its name.
wxString describeCells(const STDataCellMarks& cells, STDataMgrBase* manager, SymbolMgr* symbols,
                       const std::vector<std::pair<wxString, wxString>>& labels)
{
    std::vector<std::pair<wxString, wxString>> named;
    for (const auto& field : labels)
    {
        const wxString& name = field.first;
        if (cells.count(name) != 0 &&
            std::none_of(named.begin(), named.end(), [&](const auto& entry) { return entry.first == name; }))
            named.emplace_back(name, field.second);
    }
    for (const auto& cell : cells)
        if (std::none_of(named.begin(), named.end(), [&](const auto& entry) { return entry.first == cell.first; }))
            named.emplace_back(cell.first, cell.first);
    wxString text;
    for (const auto& [name, label] : named)
    {
        const std::set<int>& indices = cells.at(name);
        const Symbol* symbol = symbols != nullptr ? symbols->find(name) : nullptr;
        wxString entry = label;
        if (symbol != nullptr && indices.size() == 1 && *indices.begin() == 0 && symbol->m_shape[0] <= 1 &&
            symbol->m_shape[1] <= 1)
        {
            const double value = static_cast<double>(manager->getEcuValue(*symbol, 0, 0));
            const long index = std::lround(value);
            if (!symbol->m_bitFields.empty() && index >= 0 && index < static_cast<long>(symbol->m_bitFields.size()))
                entry += " " + symbol->m_bitFields[static_cast<size_t>(index)];
            else
                entry += wxString::Format(" %.*f", std::max(0, symbol->m_digits), value);
        }
        else if (symbol != nullptr)
            entry += wxString::Format(" (%zu values)", indices.size());
        text += (text.empty() ? "" : ", ") + entry;
    }
    return text;
}
} // namespace

GaugeCarrierAdvFrame::GaugeCarrierAdvFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& position, int gaugeCount, long style)
    : GaugeColumnsFrame(parent, id, title, position, gaugeCount, style)
{
}

GaugeCarrierAdvFrame::~GaugeCarrierAdvFrame()
{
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
    std::vector<std::pair<wxString, wxString>> labels;
    for (const UserEditField& field : dialog->m_fields)
        labels.emplace_back(field.m_symbolName, field.m_label);
    controls->setOutcomeListener([this, page, controls, symbols, labels](int button) {
        controls->showNotice(outcomeText(button, *page, symbols, labels));
        GetSizer()->Fit(this);
    });
    m_panelColumn->Add(controls, 0, wxEXPAND, 0);
    GetSizer()->Fit(this);
    return true;
}

wxString GaugeCarrierAdvFrame::outcomeText(int button, const StaticViewersController& page, SymbolMgr* symbols,
                                           const std::vector<std::pair<wxString, wxString>>& labels) const
{
    const bool burn = button == StaticControlPanel::BUTTON_BURN;
    if (m_stDataMgr == nullptr || !m_stDataMgr->isOnline())
        return burn ? "The ECU is offline: nothing was burned." : "The ECU is offline: nothing was sent.";
    // Only this dialog's fields were to be sent; other windows keep their own edits.
    STDataCellMarks ownUnsent;
    for (const auto& [name, label] : labels)
    {
        const auto changed = m_stDataMgr->getChangedCells().find(name);
        if (changed != m_stDataMgr->getChangedCells().end())
            ownUnsent.insert(*changed);
    }
    const wxString unsent = describeCells(ownUnsent, m_stDataMgr, symbols, labels);
    const wxString refused = unsent.empty() ? wxString() : "Not sent, the ECU link refused it: " + unsent;
    const auto withRefused = [&refused](const wxString& text) {
        return refused.empty() ? text : text.empty() ? refused : text + "\n" + refused;
    };
    if (burn)
    {
        if (!m_stDataMgr->lastBurnSent())
            return withRefused("Not burned: the ECU link refused the burn command.");
        const wxString burned = describeCells(page.getLastBurnCells(), m_stDataMgr, symbols, labels);
        return withRefused(burned.empty() ? wxString("Burned; no value had changed since the last burn.")
                                          : "Burned: " + burned);
    }
    const wxString sent = describeCells(m_stDataMgr->getSentCells(), m_stDataMgr, symbols, labels);
    if (sent.empty())
        return withRefused(refused.empty() ? wxString("Nothing to send: the ECU holds these values.") : wxString());
    return withRefused("Sent, not burned yet: " + sent);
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
