/*
 * Manages a panel that holds gauges by window id in the inherited m_widgets map, from which
 * closing, peak resets and key handling work. CloseCarrier shuts the panel down by sending each id
 * through CloseGauge and then detaching the panel from a parent notebook, if it has one. Key
 * presses in the connected windows arrive at OnKeyDown, which hands them to the carrier base.
 */
#include "viewers/widgets/GaugeCarrierPanel.h"

#include "foundation/common/Logger.h"
#include "viewers/widgets/QuorControlBase.h"

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/notebook.h>

#include <vector>

GaugeCarrierPanel::GaugeCarrierPanel(wxWindow* parent, QuorContext* context, wxWindowID id, const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER), GaugeCarrierBase(context), m_name(name)
{
    setPanel(this);
    SetBackgroundColour(wxColour(0, 0, 0, 255));
    // Creators switch it off: embedded gauges come without a control panel.
    setCarrierOptionA(true);
    m_quality = 2;
    m_reshapable = false;
    m_gaugeType = -1;
}

namespace
{
// Key events do not climb from a child window to its parent, so each window in the tree needs its
// own binding. Children created later are reached only by another connectKeys call.
void bindPanelKeys(wxWindow* window, GaugeCarrierPanel* panel)
{
    // Unbinding first keeps a repeated call from handling one key press twice.
    window->Unbind(wxEVT_KEY_DOWN, &GaugeCarrierPanel::OnKeyDown, panel);
    window->Bind(wxEVT_KEY_DOWN, &GaugeCarrierPanel::OnKeyDown, panel);
    for (wxWindow* child : window->GetChildren())
        bindPanelKeys(child, panel);
}
} // namespace

void GaugeCarrierPanel::connectKeys(wxWindow* window)
{
    if (window != nullptr)
        bindPanelKeys(window, this);
}

void GaugeCarrierPanel::CloseCarrier()
{
    // CloseGauge erases from m_widgets, so the ids are copied before the loop rather than walking
    // the map while it shrinks.
    std::vector<int> ids;
    for (const auto& entry : m_widgets)
        ids.push_back(entry.first);
    for (int id : ids)
        CloseGauge(id, true);
    auto* notebook = wxDynamicCast(GetParent(), wxNotebook);
    if (notebook == nullptr || notebook->GetPageCount() == 0)
        return;
    // RemovePage stands left of the || so that it still runs for further matches once removed is
    // true. It detaches the page without destroying its window, which is why the panel then hides
    // itself.
    bool removed = false;
    // From the back, so that the indices still to visit stay valid.
    for (size_t page = notebook->GetPageCount(); page-- > 0;)
        if (notebook->GetPageText(page) == m_name)
            removed = notebook->RemovePage(page) || removed;
    if (removed)
        Hide();
}

void GaugeCarrierPanel::CloseGauge(int windowId, bool /*remove*/)
{
    const WidgetByIdHash::iterator found = m_widgets.find(windowId);
    QuorControlBase* widget = found != m_widgets.end() ? found->second : nullptr;
    Logger::logMessage(0, "GaugeCarrierPanel::CloseGauge m_desc->m_IDtoControls[%i]=%p", windowId,
                       static_cast<void*>(widget));
    // Unknown ids and null entries end here; a null entry stays in the map.
    if (widget == nullptr)
        return;
    widget->Hide();
    if (GetParent() != nullptr)
        GetParent()->SetFocus();
    // The iterator found is used again after this call, so nothing in between may erase the entry.
    widget->unregisterViewer();
    // Whatever remove says: a panel keeps no widget it took out of service.
    m_widgets.erase(found);
}

void GaugeCarrierPanel::resetPeaks()
{
    for (const auto& entry : m_widgets)
        if (entry.second != nullptr)
            entry.second->resetPeaks();
}

void GaugeCarrierPanel::OnKeyDown(wxKeyEvent& event)
{
    handleCarrierKey(event);
}
