/*
 * Builds gauges and tables for a carrier window through factories looked up by name, and handles
 * what carriers share: layout places, keys and taking a viewer off its live data. The public Add
 * methods choose a factory name and go through one common lookup, which makes a newly built widget
 * the active one. Keys and unregistering then act on that active widget, so they follow the latest
 * successful build. A carrier has to set its frame or panel first, because the parent window
 * recorded there is used for colours, key connection and scroll correction.
 */
#include "viewers/widgets/GaugeCarrierBase.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/SignatureName.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorControlBase.h"
#include "viewers/widgets/WidgetFactoryBase.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

namespace
{
const int kUserConfigGauge = 14;
// The trace line's number is part of its text, which log readers look for.
const int kTableGLTraceLine = 98;

// Shared by all carriers and not owned here; whoever sets them must set null again before the
// objects go.
RestoreRequestBase* s_taskBarIcon = nullptr;
WindowRestorerBase* s_windowReg = nullptr;
}

GaugeCarrierBase::GaugeCarrierBase(QuorContext* context) : m_context(context)
{
}

void GaugeCarrierBase::setTrayRestore(RestoreRequestBase* taskBarIcon, WindowRestorerBase* windowReg)
{
    s_taskBarIcon = taskBarIcon;
    s_windowReg = windowReg;
}

RestoreRequestBase* GaugeCarrierBase::getTaskBarIcon()
{
    return s_taskBarIcon;
}

WindowRestorerBase* GaugeCarrierBase::getWindowReg()
{
    return s_windowReg;
}

wxRect GaugeCarrierBase::layoutPlaceOf(const QuorControlBase* widget) const
{
    // The rectangle is relative to the parent's visible part. With a parent scrolled down 30
    // pixels, a gauge shown at y = 5 is reported at y = 35; a parent that does not scroll, or
    // none, leaves the place as it is.
    wxRect place = widget->GetRect();
    // A page scrolled away from its start shows its gauges moved.
    if (const auto* scrolled = dynamic_cast<const wxScrollHelper*>(m_parentWindow))
        place.SetPosition(scrolled->CalcUnscrolledPosition(place.GetPosition()));
    return place;
}

void GaugeCarrierBase::setGroupStored(bool stored)
{
    // The same flag lets unregisterWidgetIfActive act, so a carrier without it leaves its viewers
    // registered there.
    m_singleWidget = stored;
}

void GaugeCarrierBase::setFrame(wxFrame* frame)
{
    m_carrierWindow = frame;
    m_parentWindow = frame;
}

void GaugeCarrierBase::setPanel(wxPanel* panel)
{
    m_panel = panel;
    // Both setters write the parent window, so the later call decides it.
    m_parentWindow = panel;
}

void GaugeCarrierBase::setCarrierColour(const wxColour& colour)
{
    if (m_parentWindow == nullptr)
        return;
    m_parentWindow->SetBackgroundColour(colour);
    m_parentWindow->Refresh();
}

QuorControlBase* GaugeCarrierBase::addFromFactory(const wxString& factoryName, GaugeProperties& properties)
{
    WidgetFactoryManager* factories = WidgetFactoryManager::fromContext(m_context);
    if (factories == nullptr)
    {
        Logger::logMessage(0, "GaugeCarrierBase::AddGauge no widget factory manager");
        return nullptr;
    }
    WidgetFactoryBase* factory = factories->getFactory(factoryName);
    if (factory == nullptr)
    {
        Logger::logMessage(0, "GaugeCarrierBase::AddGauge no factory " + factoryName);
        return nullptr;
    }
    // The factory gets the carrier itself, whose description tells it where to build. If it
    // returns null, the previous active widget stays active.
    QuorControlBase* widget = factory->CreateWidget(properties, this);
    if (widget != nullptr)
        m_activeWidget = widget;
    return widget;
}

QuorControlBase* GaugeCarrierBase::AddGauge(GaugeProperties& properties)
{
    QuorControlBase* widget = addFromFactory(
        properties.type == kUserConfigGauge ? "UserConfigGaugeFactory" : "QuorWidgetBaseFactory", properties);
    // The hook runs only for a widget that was built, and by then it is already the active one.
    if (widget != nullptr)
        onWidgetAdded(properties);
    return widget;
}

QuorControlBase* GaugeCarrierBase::addTableFromFactory(const wxString& factoryName, GaugeProperties& properties)
{
    QuorControlBase* widget = addFromFactory(factoryName, properties);
    if (widget == nullptr)
        return nullptr;
    // A table editor keeps the focus; the carrier's keys must still work while it has it.
    connectKeys(m_parentWindow);
    onWidgetAdded(properties);
    return widget;
}

QuorControlBase* GaugeCarrierBase::AddQuorTable(GaugeProperties& properties)
{
    return addTableFromFactory("TableEditorFactory", properties);
}

QuorControlBase* GaugeCarrierBase::AddQuorTableGL(GaugeProperties& properties)
{
    QuorControlBase* widget = addTableFromFactory("TableEditorGL_Factory", properties);
    if (widget == nullptr)
        return nullptr;
    Logger::logMessage(0, "%s in line:%d table=%p", signatureName(__PRETTY_FUNCTION__), kTableGLTraceLine,
                       static_cast<void*>(widget));
    return widget;
}

// A key that is handled returns without Skip, which ends its processing here. G is tested before
// Alt, so Alt+G opens the dialog too. Alt+B, R or W without an active widget is passed on like any
// other key.
void GaugeCarrierBase::handleCarrierKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE)
    {
        if (m_parentWindow != nullptr && m_parentWindow->GetParent() != nullptr)
            m_parentWindow->GetParent()->SetFocus();
        return;
    }
    if (key == 'G')
    {
        // Taken even without a widget: nothing else acts on it here.
        if (m_activeWidget != nullptr)
            m_activeWidget->openDialog();
        return;
    }
    if (event.AltDown() && m_activeWidget != nullptr)
    {
        switch (key)
        {
        case 'B':
            m_activeWidget->burnConfig();
            return;
        case 'R':
            m_activeWidget->refreshConfig();
            return;
        case 'W':
            m_activeWidget->sendConfig();
            return;
        default:
            break;
        }
    }
    event.Skip();
}

void GaugeCarrierBase::unregisterWidgetIfActive()
{
    if (!m_singleWidget || m_activeWidget == nullptr)
        return;
    // A viewer taken off already (its group was hidden) is left alone: its manager may be
    // gone since, as when the main window's live data goes before the frames it leaves.
    const auto* viewer = dynamic_cast<const RTDataViewerBase*>(m_activeWidget);
    // A widget that is no live-data viewer gives null here and is still asked to unregister.
    if (viewer != nullptr && !viewer->m_registered)
        return;
    m_activeWidget->unregisterViewer();
}
