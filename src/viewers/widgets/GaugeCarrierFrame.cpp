#include "viewers/widgets/GaugeCarrierFrame.h"

#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "toolkit/drawing/ThemesHelper.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorControlBase.h"
#include "viewers/widgets/RestoreRequestBase.h"
#include "viewers/widgets/WindowRestorerBase.h"

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <utility>

GaugeCarrierFrame::GaugeCarrierFrame(wxWindow* parent, wxWindowID id, const wxString& title, QuorContext* context,
                                     const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style), GaugeCarrierBase(context)
{
    // Every kind, captioned ones too: the table factories title the frame through it.
    setFrame(this);
    SetBackgroundColour(wxColour(0, 0, 0, 255));
    setCarrierOptionA(true);
    m_reshapable = true;
    long quality = 0;
    if (ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM))
        quality = settings->read(wxS("/graphics_quality_factor"), 0L);
    m_quality = static_cast<uint8_t>(quality & 0xff);
    m_gaugeType = -1;

    ProgramIcon::apply(this);

    Bind(wxEVT_LEFT_DCLICK, &GaugeCarrierFrame::OnDoubleClick, this);
    Bind(wxEVT_LEFT_DOWN, &GaugeCarrierFrame::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &GaugeCarrierFrame::OnLeftDown, this);
    Bind(wxEVT_CLOSE_WINDOW, &GaugeCarrierFrame::OnFrameClose, this);
    Bind(wxEVT_ACTIVATE, &GaugeCarrierFrame::OnActivate, this);
    Bind(wxEVT_KEY_DOWN, &GaugeCarrierFrame::OnKeyDown, this);
    Bind(wxEVT_SIZE, &GaugeCarrierFrame::OnSize, this);
    m_constructed = true;
}

GaugeCarrierFrame::~GaugeCarrierFrame()
{
    if (m_destroyHook)
    {
        std::function<void()> hook;
        hook.swap(m_destroyHook);
        hook();
    }
    // The widgets are still alive here; their manager must not keep a viewer that goes next.
    if (m_constructed && m_unregisterOnDestroy)
        unregisterWidgetIfActive();
}

namespace
{
// Binds once however often a window is connected.
void bindKeysBelow(wxWindow* window, GaugeCarrierFrame* frame)
{
    window->Unbind(wxEVT_KEY_DOWN, &GaugeCarrierFrame::OnKeyDown, frame);
    window->Bind(wxEVT_KEY_DOWN, &GaugeCarrierFrame::OnKeyDown, frame);
    for (wxWindow* child : window->GetChildren())
        bindKeysBelow(child, frame);
}
} // namespace

void GaugeCarrierFrame::connectKeys(wxWindow* window)
{
    if (window != nullptr)
        bindKeysBelow(window, this);
}

wxString GaugeCarrierFrame::getThemeName()
{
    return m_activeWidget != nullptr ? m_activeWidget->getThemeName() : ThemesHelper::s_defaultThemeName;
}

void GaugeCarrierFrame::CloseCarrier()
{
    Destroy();
}

void GaugeCarrierFrame::resetPeaks()
{
    if (m_activeWidget != nullptr)
        m_activeWidget->resetPeaks();
}

void GaugeCarrierFrame::setFocusGauge(int windowId)
{
    if (windowId != -1)
        return;
    if (m_activeWidget != nullptr)
        m_activeWidget->focusControl();
    else
        SetFocus();
}

void GaugeCarrierFrame::onGroupCommand(wxVariantHash& command)
{
    if (m_activeWidget != nullptr)
        m_activeWidget->onGroupCommand(command);
}

void GaugeCarrierFrame::OnLeftDown(wxMouseEvent& event)
{
    wxPoint point = event.GetPosition();
    const WidgetByIdHash::const_iterator source = m_widgets.find(event.GetId());
    if (source != m_widgets.end() && source->second != nullptr)
        point += source->second->GetPosition();
    Logger::logMessage(0, "GaugeCarrierFrame::OnLeftDown(x=%i, y=%i)", point.x, point.y);
    for (const auto& entry : m_widgets)
    {
        QuorControlBase* widget = entry.second;
        if (widget == nullptr || widget->GetName() != wxS("QuorToolIconBase") || widget == event.GetEventObject())
            continue;
        wxRect area(wxPoint(0, 0), widget->GetSize());
        area.Offset(widget->GetPosition());
        if (!area.Contains(point))
            continue;
        Logger::logMessage(0, "match!");
        // The icon tests its own area, so it gets the point in its own coordinates.
        wxMouseEvent passed(event);
        passed.SetPosition(point - widget->GetPosition());
        passed.SetEventObject(widget);
        passed.SetId(widget->GetId());
        widget->GetEventHandler()->ProcessEvent(passed);
        return;
    }
    event.Skip();
}

void GaugeCarrierFrame::OnDoubleClick(wxMouseEvent& /*event*/)
{
    Logger::logMessage(0, "GaugeCarrierFrame::OnDoubleClick() START");
    if (!m_reshapable || !m_singleWidget || m_activeWidget == nullptr || !HasFlag(wxFRAME_SHAPED))
        return;
    QuorControlBase* widget = m_activeWidget;
    widget->SetSize(GetClientSize());
    if (widget->isShaped())
    {
        // The toolkit forgets a region shape once it is on the window, so an empty region
        // would leave it there: the plain frame's shape is its whole area, kept at its size.
        m_plain = true;
        SetShape(wxRegion(wxRect(wxPoint(0, 0), GetSize())));
        widget->setShaped(false);
        SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER);
    }
    else
    {
        m_plain = false;
        widget->setShaped(SetShape(widget->GetShape()));
        SetWindowStyleFlag(GetWindowStyleFlag() & ~static_cast<long>(wxRESIZE_BORDER));
    }
}

void GaugeCarrierFrame::OnSize(wxSizeEvent& event)
{
    if (m_plain)
        SetShape(wxRegion(wxRect(wxPoint(0, 0), event.GetSize())));
    event.Skip();
}

void GaugeCarrierFrame::OnFrameClose(wxCloseEvent& event)
{
    Logger::logMessage(0, "GaugeCarrierFrame::OnFrameClose");
    // A gauge that is not stored has nothing to come back to; a stored one stays with its group.
    const bool stored = m_activeWidget != nullptr && m_activeWidget->getGroupProperties().id != -1;
    if (!event.CanVeto() || !stored)
        Destroy();
    else
        event.Veto();
    wxCommandEvent closed(wxEVT_TEXT_ENTER, kClosedId);
    closed.SetEventObject(this);
    GetEventHandler()->AddPendingEvent(closed);
}

void GaugeCarrierFrame::OnActivate(wxActivateEvent& event)
{
    if (m_activeWidget != nullptr && event.GetActive())
        m_activeWidget->focusControl();
    // The user may come back from the tray to a floating gauge rather than to the main window:
    // whichever is activated first brings every window back.
    RestoreRequestBase* taskBarIcon = getTaskBarIcon();
    WindowRestorerBase* windowReg = getWindowReg();
    if (taskBarIcon != nullptr && windowReg != nullptr)
    {
        Logger::logMessage(0, "GaugeCarrierFrame::OnActivate  evt.GetActive()=%i", event.GetActive() ? 1 : 0);
        Logger::logMessage(0, "GaugeCarrierFrame::OnActivate  m_TaskBarIconApp->IsRestored()=%i",
                           taskBarIcon->IsRestored() ? 1 : 0);
        if (event.GetActive() && taskBarIcon->IsRestored())
        {
            taskBarIcon->setRestored(false);
            windowReg->Maximize();
            Show();
        }
        Logger::logMessage(0, "GaugeCarrierFrame::OnActivate END ");
    }
    event.Skip();
}

void GaugeCarrierFrame::OnKeyDown(wxKeyEvent& event)
{
    handleCarrierKey(event);
}
