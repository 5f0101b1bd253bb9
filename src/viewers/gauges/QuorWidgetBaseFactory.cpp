/*
 * Turns a gauge record into a live widget on a carrier's window. CreateWidget looks up the shared
 * managers, refuses what it cannot build before changing the record, and then lets makeWidget pick
 * the class. The steps after that depend on their order: border, symbol and descriptor are set
 * before the widget is registered for live data and laid out, and InitGauge comes last or is left
 * to the caller. Both the record and the carrier are written to along the way.
 */
#include "viewers/gauges/QuorWidgetBaseFactory.h"

#include "foundation/common/Logger.h"
#include "ecudata/realtime/LogHistoryBase.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "viewers/gauges/ArcBarGauge.h"
#include "viewers/gauges/ColumnsGauge.h"
#include "viewers/gauges/CustomValueGauge.h"
#include "viewers/gauges/DifferentialGauge.h"
#include "viewers/gpsgauges/GPSCompassGauge.h"
#include "viewers/gpsgauges/GPSRouteGauge.h"
#include "viewers/widgets/GaugeCarrierBaseDesc.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "viewers/grids/QuorExpressionGridWidget.h"
#include "viewers/gauges/QuorFlagWidget.h"
#include "viewers/gauges/QuorGaugeAgg.h"
#include "viewers/gauges/QuorGaugeDigital.h"
#include "viewers/gauges/QuorGraphWidgetAgg.h"
#include "viewers/gauges/QuorGraphWidgetOpenGL.h"
#include "viewers/gauges/QuorOpenGLWidget.h"
#include "viewers/gauges/QuorTextWidget.h"
#include "viewers/widgets/QuorWidgetBaseEditor.h"
#include "viewers/widgets/SymbolNameSaverBase.h"

#include <wx/toplevel.h>
#include <wx/variant.h>

wxIMPLEMENT_DYNAMIC_CLASS(QuorWidgetBaseFactory, WidgetFactoryBase);

namespace
{
// These are the bits of wxBORDER_SUNKEN and wxBORDER_NONE, held as long, a type that fits both the
// record's variants and SetWindowStyleFlag.
const long kSunkenBorder = 0x08000000;
const long kNoBorder = 0x00200000;

// Has to list the same kinds as the switch in makeWidget. A kind found only there is refused with
// a log line; one found only here yields a null widget after the record has already been given a
// window id.
bool isBuiltHere(int gaugeType)
{
    switch (gaugeType)
    {
    case GaugeProperties::KIND_DIAL:
    case GaugeProperties::KIND_DIGITAL:
    case GaugeProperties::KIND_TEXT:
    case GaugeProperties::KIND_GRAPH:
    case GaugeProperties::KIND_FLAG:
    case GaugeProperties::KIND_ARC_BAR:
    case GaugeProperties::KIND_MULTI_VALUE_GRAPH:
    case GaugeProperties::KIND_DIFFERENTIAL:
    case GaugeProperties::KIND_EXPRESSION_GRID:
    case GaugeProperties::KIND_GPS_COMPASS:
    case GaugeProperties::KIND_GPS_ROUTE:
    case GaugeProperties::KIND_COLUMNS:
    case GaugeProperties::KIND_CUSTOM_VALUE:
    case GaugeProperties::KIND_OPENGL_GRAPH:
        return true;
    default:
        return false;
    }
}

// True only for an entry that converts to false, such as a long 0 or the string "false". A missing
// entry, a null variant or a value that does not convert leaves the border on.
bool borderSwitchedOff(GaugeProperties& properties)
{
    const auto found = properties.properties.find("showBorder");
    if (found == properties.properties.end() || found->second.IsNull())
        return false;
    bool show = true;
    return found->second.Convert(&show) && !show;
}

// The widget base leaves its editor to its owner; it goes with the widget's window.
void giveEditor(QuorWidgetBase* widget)
{
    auto* editor = new QuorWidgetBaseEditor(widget);
    widget->setEditor(editor);
    widget->Bind(wxEVT_DESTROY, [widget, editor](wxWindowDestroyEvent& event) {
        // Skipped first so that other destroy handlers still run on either path.
        event.Skip();
        // Destroy events of child windows travel up to this handler too. Without the test the
        // first child to go would delete the editor, and the widget's own event would delete it
        // again.
        if (event.GetEventObject() != widget)
            return;
        delete editor;
    });
}

// The widget of the record's kind, on the carrier's window; null for a kind built elsewhere.
QuorWidgetBase* makeWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier, wxWindowID id,
                           GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                           STDataMgrBase* configManager, LogHistoryBase* history)
{
    wxWindow* parent = carrier->m_parentWindow;
    QuorWidgetBase* widget = nullptr;
    switch (properties.type)
    {
    case GaugeProperties::KIND_DIAL:
        widget = new QuorGaugeAgg(parent, id, groupManager, descManager, properties);
        carrier->m_gaugeType = properties.type;
        break;
    case GaugeProperties::KIND_DIGITAL:
        widget = new QuorGaugeDigital(parent, id, groupManager, descManager, properties);
        break;
    case GaugeProperties::KIND_TEXT:
        // Written before the constructor runs, since that receives the record. It replaces a
        // no-border style that CreateWidget may have put there, so CreateWidget applies that style
        // again afterwards.
        properties.properties["windowStyle"] = kSunkenBorder;
        widget = new QuorTextWidget(parent, id, groupManager, descManager, properties);
        break;
    case GaugeProperties::KIND_GRAPH:
        widget = new QuorGraphWidgetAgg(parent, id, groupManager, descManager, properties);
        break;
    case GaugeProperties::KIND_FLAG:
    {
        properties.properties["windowStyle"] = kSunkenBorder;
        auto* flag = new QuorFlagWidget(parent, id, groupManager, descManager, properties);
        // The cast yields null when the group manager does not also implement SymbolNameSaverBase,
        // and the flag widget is then handed null.
        flag->setSymbolNameSaver(dynamic_cast<SymbolNameSaverBase*>(groupManager));
        widget = flag;
        break;
    }
    case GaugeProperties::KIND_ARC_BAR:
        widget = new ArcBarGauge(parent, id, groupManager, descManager, properties);
        break;
    case GaugeProperties::KIND_MULTI_VALUE_GRAPH:
        widget = new MultiValueGraph(parent, id, groupManager, descManager, properties, history);
        break;
    case GaugeProperties::KIND_DIFFERENTIAL:
        widget = new DifferentialGauge(parent, id, groupManager, descManager, properties);
        break;
    case GaugeProperties::KIND_EXPRESSION_GRID:
    {
        auto* grid = new QuorExpressionGridWidget(parent, id, groupManager, descManager, properties);
        // CreateWidget has already refused a null configManager for this kind, so it is used
        // unchecked.
        configManager->registerViewer(grid);
        grid->update();
        widget = grid;
        break;
    }
    case GaugeProperties::KIND_GPS_COMPASS:
        widget = new GPSCompassGauge(parent, id, groupManager, descManager, properties);
        break;
    case GaugeProperties::KIND_GPS_ROUTE:
        widget = new GPSRouteGauge(parent, id, groupManager, descManager, properties, history);
        break;
    case GaugeProperties::KIND_COLUMNS:
        widget = new ColumnsGauge(parent, id, groupManager, descManager, properties);
        break;
    case GaugeProperties::KIND_CUSTOM_VALUE:
        widget = new CustomValueGauge(parent, id, groupManager, descManager, properties);
        break;
    case GaugeProperties::KIND_OPENGL_GRAPH:
        widget = new QuorOpenGLWidget<QuorGraphWidgetOpenGL>(parent, id, groupManager, descManager, properties);
        break;
    default:
        return nullptr;
    }
    return widget;
}

} // namespace

QuorControlBase* QuorWidgetBaseFactory::CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier)
{
    GaugeDescManager* descManager = contextObject<GaugeDescManager>("GaugeDescManager");
    GaugeGroupManagerIF* groupManager = contextObject<GaugeGroupManagerIF>("GaugeGroupManager");
    STDataMgrBase* configManager = contextObject<STDataMgrBase>("STDataMgrBase");
    RTDataMgrBase* liveManager = contextObject<RTDataMgrBase>("RTDataMgrBase");
    LogHistoryBase* history = contextObject<LogHistoryBase>("LogHistoryBase");
    if (groupManager == nullptr)
    {
        Logger::logMessage(0, "QuorWidgetBaseFactory::CreateWidget groupMgr is NULL!!");
        return nullptr;
    }
    // These refusals are silent, unlike the one above. The history is required for every kind, not
    // just for the two whose constructors take it.
    if (history == nullptr || liveManager == nullptr || carrier == nullptr)
        return nullptr;
    // Refusals come before the record is touched: a record that builds nothing stays as it was.
    if (!isBuiltHere(properties.type))
    {
        Logger::logMessage(0, "QuorWidgetBaseFactory::CreateWidget wrong gaugetype! => type=%d ", properties.type);
        return nullptr;
    }
    if (properties.type == GaugeProperties::KIND_EXPRESSION_GRID && configManager == nullptr)
        return nullptr;

    const wxWindowID id = wxNewId();
    // The same id names the window, the record and the carrier's map entry, which ties the three
    // together.
    properties.windowId = id;
    if (borderSwitchedOff(properties))
        properties.properties["windowStyle"] = kNoBorder;

    QuorWidgetBase* widget = makeWidget(properties, carrier, id, groupManager, descManager, configManager, history);
    if (widget == nullptr)
        return nullptr;

    widget->getGroupProperties().id = properties.id;
    widget->setOwnWindow(!carrier->m_parentFollows);
    carrier->m_widgets[id] = widget;
    widget->m_memberName = properties.hotkey;
    giveEditor(widget);
    // Needed a second time because the text widget's constructor forces a sunken border. It must
    // precede updateWidget, where QuorTextWidget leaves a missing border alone but sets any other
    // one back to sunken.
    if (borderSwitchedOff(properties))
        widget->SetWindowStyleFlag(kNoBorder);
    widget->setSymbolName(properties.name);
    widget->setDescriptorByName(properties.descriptor);
    // Registration waits until the symbol and descriptor names have been handed over.
    liveManager->registerViewer(widget);
    widget->m_manager = liveManager;
    liveManager->setViewersChanged();
    widget->updateWidget();
    placeInCarrier(widget, carrier, properties);
    // With initLater set, the caller has to call InitGauge itself; GPSCompassGauge, for one, binds
    // its size handler there.
    if (!properties.initLater)
        widget->InitGauge();
    return widget;
}
