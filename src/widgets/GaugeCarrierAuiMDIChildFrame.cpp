#include "widgets/GaugeCarrierAuiMDIChildFrame.h"

#include "bitmapcanvas/InfoPanel.h"
#include "bitmapcanvas/InfoPanelRegistry.h"
#include "common/DirHelper.h"
#include "common/FileDropRegistrator.h"
#include "common/FileHelper.h"
#include "common/Logger.h"
#include "common/QuorContext.h"
#include "staticdata/STDataViewerBase.h"
#include "widgets/GaugeGroupManager.h"
#include "widgets/GaugeSetIO.h"
#include "widgets/QuorControlBase.h"
#include "widgets/SignatureName.h"

#include <wx/colour.h>
#include <wx/dcbuffer.h>
#include <wx/event.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <vector>

const char* const GaugeCarrierAuiMDIChildFrame::kHelpPanelName = "GaugeCarrierAuiMDIChildFramePanel";

namespace
{
const wxColour kDockedEditBackground(128, 128, 128);
const wxColour kDockedEditChecker(230, 230, 230);
const int kDockedHelpAlpha = 180;
const wxSize kDockedHelpSize(270, 400);

// A copy, so that a widget acting on a call may change the carrier's list.
std::vector<QuorControlBase*> dockedWidgetsOf(const WidgetByIdHash& widgets)
{
    std::vector<QuorControlBase*> list;
    for (const auto& entry : widgets)
        if (entry.second != nullptr)
            list.push_back(entry.second);
    return list;
}

void bindDockedKeys(wxWindow* window, GaugeCarrierAuiMDIChildFrame* carrier)
{
    window->Unbind(wxEVT_KEY_DOWN, &GaugeCarrierAuiMDIChildFrame::OnKeyDown, carrier);
    window->Bind(wxEVT_KEY_DOWN, &GaugeCarrierAuiMDIChildFrame::OnKeyDown, carrier);
    for (wxWindow* child : window->GetChildren())
        bindDockedKeys(child, carrier);
}
} // namespace

GaugeCarrierAuiMDIChildFrame::GaugeCarrierAuiMDIChildFrame(wxAuiMDIParentFrame* parent, QuorContext* context,
                                                           wxWindowID id, const wxString& title)
    : wxAuiMDIChildFrame(parent, id, title, wxDefaultPosition, wxDefaultSize,
                         wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER),
      GaugeCarrierBase(context),
      m_groupName(title),
      m_addGaugePos(new wxPoint(0, 0)),
      m_lassoStart(wxDefaultPosition)
{
    m_area = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxVSCROLL | wxHSCROLL | wxWANTS_CHARS);
    m_area->SetSize(GetClientSize());
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        m_area->SetSize(GetClientSize());
        event.Skip();
    });
    setPanel(m_area);
    m_area->SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxColour(0, 0, 0, 255));
    m_area->SetBackgroundColour(wxColour(0, 0, 0, 255));
    m_quality = 2;
    m_reshapable = false;
    m_gaugeType = -1;
    if (context != nullptr)
    {
        m_groupManager = dynamic_cast<GaugeGroupManager*>(context->getObject("GaugeGroupManager"));
        m_dropManager = dynamic_cast<FileDropRegistrator*>(context->getObject("FileDropRegistrator"));
    }
    if (m_dropManager != nullptr)
        m_dropManager->RegisterTarget(this);
    m_area->EnableScrolling(true, true);

    Bind(wxEVT_KEY_DOWN, &GaugeCarrierAuiMDIChildFrame::OnKeyDown, this);
    Bind(wxEVT_CLOSE_WINDOW, &GaugeCarrierAuiMDIChildFrame::OnClose, this);
    m_area->Bind(wxEVT_KEY_DOWN, &GaugeCarrierAuiMDIChildFrame::OnKeyDown, this);
    m_area->Bind(wxEVT_LEFT_DOWN, &GaugeCarrierAuiMDIChildFrame::OnLeftDown, this);
    m_area->Bind(wxEVT_LEFT_UP, &GaugeCarrierAuiMDIChildFrame::OnLeftUp, this);
    m_area->Bind(wxEVT_MOTION, &GaugeCarrierAuiMDIChildFrame::OnMotion, this);
    m_area->Bind(wxEVT_PAINT, &GaugeCarrierAuiMDIChildFrame::OnPaint, this);
    m_area->Bind(wxEVT_LEAVE_WINDOW, &GaugeCarrierAuiMDIChildFrame::OnLeaveWindow, this);
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        m_area->Bind(type, &GaugeCarrierAuiMDIChildFrame::OnScroll, this);
}

GaugeCarrierAuiMDIChildFrame::~GaugeCarrierAuiMDIChildFrame()
{
    // The main window takes its registry entry back before its registry of drops goes.
    if (m_dropManager != nullptr && m_context != nullptr &&
        m_context->getObject("FileDropRegistrator") == m_dropManager)
        m_dropManager->UnregisterTarget(this);
    delete m_addGaugePos;
}

bool GaugeCarrierAuiMDIChildFrame::isEditMode() const
{
    // Without a manager there is no edit mode.
    return m_groupManager != nullptr && m_groupManager->isEditMode();
}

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
    Logger::logMessage(0, "%s in line:%d m_desc->m_IDtoControls.find(winid) == m_desc->m_IDtoControls.end(): %d",
                       signatureName(__PRETTY_FUNCTION__), __LINE__, found == m_widgets.end() ? 1 : 0);
    Logger::logMessage(0, "%s in line:%d m_desc->m_IDtoControls[winid]: %p", signatureName(__PRETTY_FUNCTION__),
                       __LINE__, found == m_widgets.end() ? nullptr : static_cast<void*>(found->second));
    if (windowId == -1 || found == m_widgets.end() || found->second == nullptr)
    {
        Logger::logMessage(0, "%s in line:%d ", signatureName(__PRETTY_FUNCTION__), __LINE__);
        // The whole carrier goes: the manager must not keep listing it.
        if (m_groupManager != nullptr)
            m_groupManager->forgetCarrier(this);
        Destroy();
        return;
    }
    QuorControlBase* widget = found->second;
    widget->Hide();
    // The widgets sit on the scrolled area, so the page's parent is the widget's grandparent's.
    if (GetParent() != nullptr)
        GetParent()->SetFocus();
    if (auto* configViewer = dynamic_cast<STDataViewerBase*>(widget))
        configViewer->detachFromDataMgr();
    // The widget base also leaves its live-data manager here.
    widget->unregisterViewer();
    if (remove)
        m_widgets.erase(found);
    updateScrollArea();
}

void GaugeCarrierAuiMDIChildFrame::resetPeaks()
{
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
        widget->resetPeaks();
}

void GaugeCarrierAuiMDIChildFrame::setFocusGauge(int windowId)
{
    if (windowId == -1)
        return;
    const WidgetByIdHash::const_iterator found = m_widgets.find(windowId);
    if (found != m_widgets.end() && found->second != nullptr)
        found->second->SetFocus();
}

void GaugeCarrierAuiMDIChildFrame::setEditMode(bool editMode)
{
    m_area->Refresh();
    InfoPanel* panel = findInfoPanel(kHelpPanelName);
    if (editMode && panel == nullptr)
    {
        const wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "editmodehelp.html";
        const wxString html = wxFileExists(path) ? FileHelper::readFile(path, wxConvUTF8) : wxString();
        panel = new InfoPanel(GetParent(), html, wxString(), wxID_ANY, wxPoint(0, 0));
        panel->setRestingAlpha(kDockedHelpAlpha);
        panel->Bind(wxEVT_CLOSE_WINDOW, &GaugeCarrierAuiMDIChildFrame::OnHelpPanelClose);
        panel->SetSize(kDockedHelpSize);
        setInfoPanel(panel, kHelpPanelName);
    }
    if (panel != nullptr)
    {
        panel->Show(editMode);
        const wxPoint corner = GetScreenPosition();
        panel->Move(corner.x + GetSize().GetWidth() - panel->GetSize().GetWidth(), corner.y);
    }
    if (!editMode)
        deselectAll();
}

void GaugeCarrierAuiMDIChildFrame::OnHelpPanelClose(wxCloseEvent& event)
{
    setInfoPanel(nullptr, kHelpPanelName);
    event.Skip();
}

void GaugeCarrierAuiMDIChildFrame::onGroupCommand(wxVariantHash& command)
{
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
        widget->onGroupCommand(command);
}

void GaugeCarrierAuiMDIChildFrame::onWidgetAdded(GaugeProperties& /*properties*/)
{
    updateScrollArea();
}

void GaugeCarrierAuiMDIChildFrame::updateScrollArea()
{
    wxRect area(0, 0, 0, 0);
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
    {
        const wxRect place = widget->GetRect();
        if (area.GetWidth() == 0 || area.GetHeight() == 0)
            area = place;
        else if (place.GetWidth() != 0 && place.GetHeight() != 0)
            area.Union(place);
    }
    const int x = area.GetLeft() < 0 ? -area.GetLeft() / kScrollUnit : 0;
    const int y = area.GetTop() < 0 ? -area.GetTop() / kScrollUnit : 0;
    m_area->SetScrollbars(kScrollUnit, kScrollUnit, area.GetWidth() / kScrollUnit, area.GetHeight() / kScrollUnit, x,
                          y, true);
    m_area->Refresh(false);
}

void GaugeCarrierAuiMDIChildFrame::deselectAll()
{
    wxVariantHash command;
    command["groupname"] = m_groupName;
    command["cmd"] = wxString("gauge_deselect");
    command["target_id"] = wxString("0");
    command["sender_id"] = wxString("0");
    onGroupCommand(command);
}

void GaugeCarrierAuiMDIChildFrame::finishLasso()
{
    if (m_lassoStart == wxDefaultPosition || !isEditMode())
        return;
    const wxPoint mouse = wxGetMousePosition() - m_area->GetScreenPosition();
    wxRect lasso(m_lassoStart, wxSize(mouse.x - m_lassoStart.x, mouse.y - m_lassoStart.y));
    if (lasso.width < 0)
    {
        lasso.x += lasso.width;
        lasso.width = -lasso.width;
    }
    if (lasso.height < 0)
    {
        lasso.y += lasso.height;
        lasso.height = -lasso.height;
    }
    if (lasso.width > 0 && lasso.height > 0)
    {
        wxVariantHash command;
        command["groupname"] = m_groupName;
        command["cmd"] = wxString("gauge_select");
        for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
            if (widget->GetRect().Intersects(lasso))
            {
                command["target_id"] = static_cast<long>(widget->GetId());
                widget->onGroupCommand(command);
            }
    }
    m_lassoStart = wxDefaultPosition;
    m_area->Refresh(false);
}

bool GaugeCarrierAuiMDIChildFrame::acceptsDrops()
{
    return isEditMode() && IsShown();
}

bool GaugeCarrierAuiMDIChildFrame::DropFiles(const wxArrayString& files)
{
    if (!isEditMode())
        return false;
    for (const wxString& path : files)
        if (wxFileName::FileExists(path))
            GaugeSetIO::importFile(path, m_groupManager, this);
    return true;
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
        for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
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

void GaugeCarrierAuiMDIChildFrame::OnLeftDown(wxMouseEvent& event)
{
    if (isEditMode())
    {
        m_lassoStart = event.GetPosition();
        m_area->SetFocus();
    }
    if (!event.ShiftDown())
        deselectAll();
}

void GaugeCarrierAuiMDIChildFrame::OnMotion(wxMouseEvent& event)
{
    if (!isEditMode() || m_lassoStart == wxDefaultPosition)
        return;
    if (!event.LeftIsDown())
        finishLasso();
    else
        m_area->Refresh(false);
}

void GaugeCarrierAuiMDIChildFrame::OnLeftUp(wxMouseEvent& /*event*/)
{
    if (m_lassoStart == wxDefaultPosition)
        updateScrollArea();
    else
        finishLasso();
}

void GaugeCarrierAuiMDIChildFrame::OnLeaveWindow(wxMouseEvent& /*event*/) {}

void GaugeCarrierAuiMDIChildFrame::OnScroll(wxScrollWinEvent& event)
{
    m_area->Refresh(false);
    event.Skip();
}

void GaugeCarrierAuiMDIChildFrame::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(m_area);
    const wxSize size = m_area->GetClientSize();
    if (!isEditMode())
    {
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        return;
    }
    dc.SetBackground(wxBrush(kDockedEditBackground));
    dc.Clear();
    dc.SetBrush(wxBrush(kDockedEditChecker));
    dc.SetPen(wxPen(kDockedEditChecker, 1));
    for (int y = 0; y < size.GetHeight(); y += kScrollUnit)
    {
        const int first = (y % (2 * kScrollUnit)) == 0 ? kScrollUnit : 0;
        for (int x = first; x < size.GetWidth(); x += 2 * kScrollUnit)
            dc.DrawRectangle(x, y, kScrollUnit, kScrollUnit);
    }
    if (m_lassoStart != wxDefaultPosition)
    {
        const wxPoint mouse = wxGetMousePosition() - m_area->GetScreenPosition();
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(255, 0, 0), 2, wxPENSTYLE_LONG_DASH));
        dc.DrawRectangle(m_lassoStart.x, m_lassoStart.y, mouse.x - m_lassoStart.x, mouse.y - m_lassoStart.y);
    }
}
