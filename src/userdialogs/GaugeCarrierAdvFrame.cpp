/*
 * Builds a floating window that can hold a user dialog with its button row, calibration viewers
 * and gauges, and puts into words what a press of Send or Burn came to. The data managers, and a
 * calibration if there is one, have to be in place before panels are added, because addDialogPanel
 * reads them once to fill the page and choose the buttons. A button press reaches outcomeText
 * through a listener, which compares changed and sent cells and returns a notice. A burn goes on
 * after that: the cut-link report calls back later with the ECU's answer, and m_burnToken ties
 * that callback to the window's lifetime.
 */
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
#include "staticdata/CutLinkReport.h"
#include "staticdata/STDataMgrBase.h"
#include "staticdata/STDataModelBase.h"
#include "widgets/GaugeProperties.h"
#include "widgets/QuorControlBase.h"

#include <wx/sizer.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
// Send, Burn, Start Cal. and Stop Cal., and Close: a window floating over the main one needs
// a way out a tuner sees.
const int kCalibrationButtons = 774 | StaticControlPanel::BUTTON_CLOSE;
// Without a calibration the start and stop buttons would do nothing.
const int kValueButtons =
    StaticControlPanel::BUTTON_SEND | StaticControlPanel::BUTTON_BURN | StaticControlPanel::BUTTON_CLOSE;

// "label value" for each cell: the dialog's fields in its order by their labels, then any
// other symbol by its name.
wxString describeCells(const CutLinkReport::Cells& cells, SymbolMgr* symbols,
                       const std::vector<std::pair<wxString, wxString>>& labels)
{
    // Pairs of symbol name and label, in the order they are printed. A symbol gets one entry even
    // if several fields edit it, under the label of the first of them.
    std::vector<std::pair<wxString, wxString>> named;
    const auto has = [&cells](const wxString& name) {
        return std::any_of(cells.begin(), cells.end(),
                           [&](const CutLinkReport::Cell& cell) { return cell.name == name; });
    };
    const auto listed = [&named](const wxString& name) {
        return std::any_of(named.begin(), named.end(), [&](const auto& entry) { return entry.first == name; });
    };
    for (const auto& field : labels)
        if (has(field.first) && !listed(field.first))
            named.emplace_back(field.first, field.second);
    for (const CutLinkReport::Cell& cell : cells)
        if (!listed(cell.name))
            named.emplace_back(cell.name, cell.name);
    wxString text;
    for (const auto& [name, label] : named)
    {
        // Pointers into the caller's cells, valid because that list is not changed while the text
        // is built.
        std::vector<const CutLinkReport::Cell*> own;
        for (const CutLinkReport::Cell& cell : cells)
            if (cell.name == name)
                own.push_back(&cell);
        const Symbol* symbol = symbols != nullptr ? symbols->find(name) : nullptr;
        wxString entry = label;
        // Only a symbol of a single element prints its value. One changed cell of a table fails
        // the shape test and reads "(1 values)", since a bare number would not tell which cell it
        // is. A name without a symbol prints its label alone.
        if (symbol != nullptr && own.size() == 1 && own.front()->index == 0 && symbol->m_shape[0] <= 1 &&
            symbol->m_shape[1] <= 1)
        {
            const double value = own.front()->value;
            // Values are floating point, so the choice is found by rounding: 1.9999 picks entry 2.
            // With the choices Off, On and Auto that prints "Auto", while 3 lies past the end and
            // prints as a number with the symbol's digits.
            const long index = std::lround(value);
            if (!symbol->m_bitFields.empty() && index >= 0 && index < static_cast<long>(symbol->m_bitFields.size()))
                entry += " " + symbol->m_bitFields[static_cast<size_t>(index)];
            else
                entry += wxString::Format(" %.*f", std::max(0, symbol->m_digits), value);
        }
        else if (symbol != nullptr)
            entry += wxString::Format(" (%zu values)", own.size());
        text += (text.empty() ? "" : ", ") + entry;
    }
    return text;
}

// The cells with the values the ECU mirror holds for them.
CutLinkReport::Cells mirrorCells(const STDataCellMarks& marks, STDataMgrBase* manager)
{
    // Without an ECU model each marked cell is still listed, with the value 0.
    CutLinkReport::Cells cells;
    STDataModelBase* ecu = manager->getEcuModel();
    for (const auto& [name, indexes] : marks)
        for (const int index : indexes)
            cells.push_back({name, index, ecu != nullptr ? ecu->getValue(name, index) : 0.0});
    return cells;
}
} // namespace

GaugeCarrierAdvFrame::GaugeCarrierAdvFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& position, int gaugeCount, long style)
    : GaugeColumnsFrame(parent, id, title, position, gaugeCount, style)
{
}

GaugeCarrierAdvFrame::~GaugeCarrierAdvFrame()
{
    // The callback given to follow holds this window and its button row, so it is released before
    // either goes.
    if (m_stDataMgr != nullptr && m_stDataMgr->getCutLinkReport() != nullptr)
        m_stDataMgr->getCutLinkReport()->release(m_burnToken);
    unregisterGauges(m_gauges);
    m_gauges.clear();
    // The manager holds a plain pointer to the calibration, so it has to let go of it before the
    // member frees it.
    if (m_calibration != nullptr && m_rtDataMgr != nullptr)
        m_rtDataMgr->unregisterViewer(m_calibration.get());
    // The viewers and the dialog page go with the window; the page must not keep the
    // calibration after it.
    DestroyChildren();
}

// Takes ownership of the calibration. Call it before addCalibrationViewer and addDialogPanel:
// neither is revisited here, so what was added earlier stays unconnected to it.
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
    // Kept even without a calibration, but attached only to one that is already set.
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
    // The column asks for the page's whole virtual size, so that Fit opens the window with the
    // full dialog in view; the scroll bars serve when the user makes it smaller.
    m_panelColumn->SetMinSize(page->GetVirtualSize());
    m_panelColumn->Add(page, 1, wxEXPAND, 0);
    auto* controls = new StaticControlPanel(this, page, m_stDataMgr,
                                            m_calibration != nullptr ? kCalibrationButtons : kValueButtons, wxID_ANY,
                                            wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // Copied out of the dialog because the listener uses the labels at later button presses. The
    // symbol manager is captured as a pointer and has to outlive the listener.
    std::vector<std::pair<wxString, wxString>> labels;
    for (const UserEditField& field : dialog->m_fields)
        labels.emplace_back(field.m_symbolName, field.m_label);
    controls->setOutcomeListener([this, controls, symbols, labels](int button) {
        controls->showNotice(outcomeText(button, symbols, labels, controls));
        GetSizer()->Fit(this);
    });
    m_panelColumn->Add(controls, 0, wxEXPAND, 0);
    GetSizer()->Fit(this);
    return true;
}

// Returns the notice to show at once. Any button other than Burn is worded as a send.
wxString GaugeCarrierAdvFrame::outcomeText(int button, SymbolMgr* symbols,
                                           const std::vector<std::pair<wxString, wxString>>& labels,
                                           StaticControlPanel* controls)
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
    const wxString unsent = describeCells(mirrorCells(ownUnsent, m_stDataMgr), symbols, labels);
    const wxString refused = unsent.empty() ? wxString() : "Not sent, the ECU link refused it: " + unsent;
    // Captures the refused text by value, as the burn callback keeps a copy and runs after this
    // method has returned. An empty text leaves the refusal standing alone; otherwise it follows
    // on a second line.
    const auto withRefused = [refused](const wxString& text) {
        return refused.empty() ? text : text.empty() ? refused : text + "\n" + refused;
    };
    if (burn)
    {
        if (!m_stDataMgr->lastBurnSent())
            return withRefused("Not burned: the ECU link refused the burn command.");
        CutLinkReport* report = m_stDataMgr->getCutLinkReport();
        if (report == nullptr)
            return withRefused("Burn sent; the ECU does not answer it.");
        // An earlier burn still being followed is dropped first, so its answer cannot overwrite
        // the notice of this one.
        report->release(m_burnToken);
        m_burnToken = report->follow(
            GetTitle(),
            [symbols, labels](const CutLinkReport::Cells& cells) { return describeCells(cells, symbols, labels); },
            [this, controls, withRefused](CutLinkReport::Outcome outcome, const wxString& text) {
                // Only a cut burn has more to come: the ECU's return.
                controls->showNotice(outcome == CutLinkReport::BACK ? text : withRefused(text));
                GetSizer()->Fit(this);
            });
        // A token of 0 means the report does not follow this burn, so no callback is awaited.
        if (m_burnToken == 0)
            return withRefused("Burn sent; the ECU does not answer it.");
        return withRefused("Burn sent: waiting for the ECU to answer.");
    }
    // Sent cells are not narrowed to this dialog's fields; a symbol without a field here is listed
    // by its own name.
    const wxString sent = describeCells(mirrorCells(m_stDataMgr->getSentCells(), m_stDataMgr), symbols, labels);
    // "Nothing to send" holds only if nothing was refused either; otherwise the refusal is the
    // whole notice.
    if (sent.empty())
        return withRefused(refused.empty() ? wxString("Nothing to send: the ECU holds these values.") : wxString());
    return withRefused("Sent, not burned yet: " + sent);
}

bool GaugeCarrierAdvFrame::addGaugePanel(GaugeProperties& properties)
{
    QuorControlBase* widget = addCarriedGauge(properties);
    if (widget == nullptr)
        return false;
    // Keyed by window id, and the list the destructor unregisters from, so a gauge left out of it
    // would stay registered.
    m_gauges[widget->GetId()] = widget;
    GetSizer()->Fit(this);
    return true;
}
