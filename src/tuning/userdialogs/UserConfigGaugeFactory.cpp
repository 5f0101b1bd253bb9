/*
 * Turns a properties record of type 14 into a placeholder gauge on a carrier. The managers come
 * from the context by name; a missing group or live-data manager, or a missing carrier, ends the
 * work before the record is touched. After that the record receives a new window id and perhaps a
 * borderless style, which the gauge's constructor reads, and the finished gauge is entered in the
 * carrier.
 */
#include "tuning/userdialogs/UserConfigGaugeFactory.h"

#include "foundation/common/Logger.h"
#include "foundation/common/SignatureName.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "tuning/userdialogs/UserConfigGauge.h"
#include "viewers/widgets/GaugeCarrierBaseDesc.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/toplevel.h>

wxIMPLEMENT_DYNAMIC_CLASS(UserConfigGaugeFactory, WidgetFactoryBase);

namespace
{
const int kUserConfigGaugeType = 14;

// Present and not true; read without indexing, so an absent key stays absent.
bool userGaugeBorderOff(const GaugeProperties& properties)
{
    const wxVariantHash::const_iterator found = properties.properties.find(wxS("showBorder"));
    if (found == properties.properties.end())
        return false;
    bool shown = false;
    // Null and unconvertible values count as border off, just like a stored false; a stored true
    // gives false here, and so does an absent key.
    return found->second.IsNull() || !found->second.Convert(&shown) || !shown;
}
} // namespace

QuorControlBase* UserConfigGaugeFactory::CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier)
{
    // May stay null: it is handed to the gauge without a check, unlike the other two managers.
    GaugeDescManager* descManager = contextObject<GaugeDescManager>("GaugeDescManager");
    GaugeGroupManagerIF* groupManager = contextObject<GaugeGroupManagerIF>("GaugeGroupManager");
    RTDataMgrBase* liveManager = contextObject<RTDataMgrBase>("RTDataMgrBase");
    Logger::logMessage(
        0, wxString::Format("%s in line:%d ",
                            signatureName("virtual QuorControlBase* UserConfigGaugeFactory::CreateWidget("
                                          "GaugeProperties&, GaugeCarrierBaseDesc*)"),
                            35));
    if (groupManager == nullptr)
    {
        Logger::logMessage(0, wxString("GaugeCarrierBase::AddGauge groupMgr is NULL!!"));
        return nullptr;
    }
    if (liveManager == nullptr || carrier == nullptr)
        return nullptr;

    const wxWindowID id = wxNewId();
    properties.windowId = id;
    const bool noBorder = userGaugeBorderOff(properties);
    // Has to be stored before the gauge is constructed, since CreateWidget reads windowStyle from
    // this record. It replaces the whole former style, not just its border bits.
    if (noBorder)
        properties.properties[wxS("windowStyle")] = static_cast<long>(wxBORDER_NONE);
    if (properties.type != kUserConfigGaugeType)
    {
        Logger::logMessage(0, wxString("UserConfigGaugeFactory::CreateWidget wrong gaugetype!"));
        return nullptr;
    }

    auto* gauge = new UserConfigGauge(carrier->m_parentWindow, id, groupManager, descManager, properties);
    carrier->m_gaugeType = properties.type;
    // Keyed by the id also written to properties.windowId, so the record leads to its widget.
    carrier->m_widgets[id] = gauge;
    gauge->m_memberName = properties.hotkey;
    // The keys stay the panel's own, so they are not taken for panel navigation.
    if (noBorder)
        gauge->SetWindowStyleFlag(wxBORDER_NONE | wxWANTS_CHARS);

    placeInCarrier(gauge, carrier, properties);
    return gauge;
}
