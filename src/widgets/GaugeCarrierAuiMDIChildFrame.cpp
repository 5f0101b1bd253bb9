#include "widgets/GaugeCarrierAuiMDIChildFrame.h"

#include "common/Logger.h"
#include "common/QuorContext.h"
#include "widgets/GaugeGroupManager.h"
#include "widgets/QuorControlBase.h"

#include <wx/colour.h>
#include <wx/event.h>

#include <vector>

GaugeCarrierAuiMDIChildFrame::GaugeCarrierAuiMDIChildFrame(wxAuiMDIParentFrame* parent, QuorContext* context,
                                                           wxWindowID id, const wxString& title)
    : wxAuiMDIChildFrame(parent, id, title, wxDefaultPosition, wxDefaultSize,
                         wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER),
      GaugeCarrierBase(context),
      m_groupName(title)
{
    m_parentWindow = this;
    SetBackgroundColour(wxColour(0, 0, 0, 255));
    m_quality = 2;
    m_reshapable = false;
    m_gaugeType = -1;
    if (context != nullptr)
        m_groupManager = dynamic_cast<GaugeGroupManager*>(context->getObject("GaugeGroupManager"));
    Bind(wxEVT_CLOSE_WINDOW, &GaugeCarrierAuiMDIChildFrame::OnClose, this);
    Bind(wxEVT_KEY_DOWN, &GaugeCarrierAuiMDIChildFrame::OnKeyDown, this);
}

namespace
{
void bindDockedKeys(wxWindow* window, GaugeCarrierAuiMDIChildFrame* carrier)
{
    window->Unbind(wxEVT_KEY_DOWN, &GaugeCarrierAuiMDIChildFrame::OnKeyDown, carrier);
    window->Bind(wxEVT_KEY_DOWN, &GaugeCarrierAuiMDIChildFrame::OnKeyDown, carrier);
    for (wxWindow* child : window->GetChildren())
        bindDockedKeys(child, carrier);
}
} // namespace

void GaugeCarrierAuiMDIChildFrame::connectKeys(wxWindow* window)
{
    if (window != nullptr)
        bindDockedKeys(window, this);
}

void GaugeCarrierAuiMDIChildFrame::CloseCarrier()
{
    std::vector<int> ids;
    for (const auto& entry : m_widgets)
        ids.push_back(entry.first);
    for (int id : ids)
        CloseGauge(id, false);
    m_widgets.clear();
    Destroy();
}

void GaugeCarrierAuiMDIChildFrame::CloseGauge(int windowId, bool remove)
{
    const WidgetByIdHash::iterator found = m_widgets.find(windowId);
    Logger::logMessage(0, "close: %i, size=%i", windowId, static_cast<int>(m_widgets.size()));
    // An id the carrier does not hold changes nothing: the group still lists this window.
    if (found == m_widgets.end() || found->second == nullptr)
        return;
    QuorControlBase* widget = found->second;
    widget->Hide();
    if (GetParent() != nullptr)
        GetParent()->SetFocus();
    widget->unregisterViewer();
    if (remove)
        m_widgets.erase(found);
}

void GaugeCarrierAuiMDIChildFrame::resetPeaks()
{
    for (const auto& entry : m_widgets)
        if (entry.second != nullptr)
            entry.second->resetPeaks();
}

void GaugeCarrierAuiMDIChildFrame::setFocusGauge(int windowId)
{
    if (windowId == -1)
        return;
    const WidgetByIdHash::const_iterator found = m_widgets.find(windowId);
    if (found != m_widgets.end() && found->second != nullptr)
        found->second->SetFocus();
}

void GaugeCarrierAuiMDIChildFrame::setEditMode(bool /*editMode*/)
{
    Refresh();
}

void GaugeCarrierAuiMDIChildFrame::onGroupCommand(wxVariantHash& command)
{
    std::vector<QuorControlBase*> widgets;
    for (const auto& entry : m_widgets)
        if (entry.second != nullptr)
            widgets.push_back(entry.second);
    for (QuorControlBase* widget : widgets)
        widget->onGroupCommand(command);
}

void GaugeCarrierAuiMDIChildFrame::OnClose(wxCloseEvent& /*event*/)
{
    // The manager closes this carrier with the rest of the group; a carrier it does not list
    // closes alone.
    if (m_groupManager == nullptr || m_groupManager->hideGroup(m_groupName, true) != 1)
        Destroy();
}

void GaugeCarrierAuiMDIChildFrame::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE)
    {
        if (GetParent() != nullptr)
            GetParent()->SetFocus();
        return;
    }
    if (event.AltDown() && (key == 'R' || key == 'W' || key == 'B'))
    {
        std::vector<QuorControlBase*> widgets;
        for (const auto& entry : m_widgets)
            if (entry.second != nullptr)
                widgets.push_back(entry.second);
        for (QuorControlBase* widget : widgets)
        {
            if (key == 'R')
                widget->refreshConfig();
            else if (key == 'W')
                widget->sendConfig();
            else
                widget->burnConfig();
        }
        return;
    }
    event.Skip();
}
