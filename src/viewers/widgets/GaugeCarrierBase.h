#pragma once

#include "foundation/common/wxVariantHash.h"
#include "viewers/widgets/GaugeCarrierBaseDesc.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

class GaugeProperties;
class QuorContext;
class QuorControlBase;
class RestoreRequestBase;
class WindowRestorerBase;
class wxColour;
class wxFrame;
class wxKeyEvent;
class wxPanel;
class wxWindow;

// A window that holds gauges: it has them built by the factories of its registry and keeps
// the one it built last as its active widget. The group manager talks to every kind of
// carrier through this interface.
class GaugeCarrierBase : public GaugeCarrierBaseDesc
{
public:
    // The registry is where the factory manager and the shared managers are found; not owned.
    explicit GaugeCarrierBase(QuorContext* context = nullptr);
    ~GaugeCarrierBase() override = default;

    GaugeCarrierBase(const GaugeCarrierBase&) = delete;
    GaugeCarrierBase& operator=(const GaugeCarrierBase&) = delete;

    virtual void setContext(QuorContext* context) { m_context = context; }
    virtual QuorContext* getContext() const { return m_context; }
    // Key-down of the window and of all its descendants goes to the carrier's key handler.
    virtual void connectKeys(wxWindow* window) = 0;
    virtual wxString getThemeName() = 0;
    virtual void showCarrier(bool show) = 0;
    virtual void CloseCarrier() = 0;
    // Takes one widget out of service; with remove it also leaves the carrier's list.
    virtual void CloseGauge(int windowId, bool remove) = 0;
    virtual void resetPeaks() = 0;
    // -1: the carrier chooses.
    virtual void setFocusGauge(int windowId) = 0;
    virtual void setEditMode(bool /*editMode*/) {}
    virtual void onGroupCommand(wxVariantHash& /*command*/) {}
    virtual void setReshapable(bool reshapable) { m_reshapable = reshapable; }
    // After every widget the carrier built.
    virtual void onWidgetAdded(GaugeProperties& /*properties*/) {}
    // Where the widget stands in the group's layout, unscrolled: what a save stores. A carrier
    // that fits its layout to its window keeps the layout's own places apart from the shown ones.
    virtual wxRect layoutPlaceOf(const QuorControlBase* widget) const;

    // Read by the group manager and the factories: a carrier that holds one widget.
    virtual void setGroupStored(bool stored);
    bool isGroupStored() const { return m_singleWidget; }
    // Whether widgets built here get a control panel.
    virtual void setCarrierOptionA(bool option) { m_carrierOptionA = option; }
    bool getCarrierOptionA() const { return m_carrierOptionA; }
    void setShowWidgets(bool show) { m_showOnCreation = show; }
    int getLastGaugeType() const { return m_gaugeType; }
    WidgetByIdHash& getIDtoControls() { return m_widgets; }
    void setFrame(wxFrame* frame);
    void setPanel(wxPanel* panel);
    // The carrier window's background, refreshed at once.
    void setCarrierColour(const wxColour& colour);
    // The smallest stored x and y of a docked group's gauges, in the file's units.
    void setVirtualOrigin(const wxPoint& origin) { m_virtualOrigin = origin; }
    const wxPoint& getVirtualOrigin() const { return m_virtualOrigin; }
    // Where a new gauge of that size asked for at that place goes: the place itself, unless the
    // carrier keeps its gauges whole on a page.
    virtual wxPoint placeOnPage(const wxPoint& at, const wxSize& /*size*/) const { return at; }
    // Where a new gauge of that size asked for at no place goes: the carrier's corner, unless
    // the carrier finds it room of its own and shows that room.
    virtual wxPoint freePlaceOnPage(const wxSize& size) { return placeOnPage(wxPoint(0, 0), size); }

    // Type 14 comes from "UserConfigGaugeFactory", every other type from
    // "QuorWidgetBaseFactory"; null when the registry, its factory manager or the factory is
    // missing or nothing is built.
    virtual QuorControlBase* AddGauge(GaugeProperties& properties);
    // A 2D table from "TableEditorFactory"; the carrier's keys then reach it too.
    virtual QuorControlBase* AddQuorTable(GaugeProperties& properties);
    // A 3D table from "TableEditorGL_Factory"; the carrier's keys then reach it too.
    virtual QuorControlBase* AddQuorTableGL(GaugeProperties& properties);
    // Takes the active widget off its live-data manager, for a carrier of one widget only,
    // once: a live-data viewer no longer registered is not asked again.
    void unregisterWidgetIfActive();

    QuorControlBase* getActiveWidget() const { return m_activeWidget; }

    // The running program's tray icon and window register, both null without them: the main
    // window sets them while it owns both, and a frame carrier activated after a restore from
    // the tray brings the program's windows back through them.
    static void setTrayRestore(RestoreRequestBase* taskBarIcon, WindowRestorerBase* windowReg);
    static RestoreRequestBase* getTaskBarIcon();
    static WindowRestorerBase* getWindowReg();

protected:
    QuorControlBase* addFromFactory(const wxString& factoryName, GaugeProperties& properties);
    QuorControlBase* addTableFromFactory(const wxString& factoryName, GaugeProperties& properties);
    // The keys of frame and panel carriers: Esc gives the carrier's parent the focus, G and
    // Alt+B, R, W go to the active widget's hooks; every other key is skipped on.
    void handleCarrierKey(wxKeyEvent& event);

    QuorContext* m_context;
    QuorControlBase* m_activeWidget = nullptr;
    wxPoint m_virtualOrigin{0, 0};
};
