/*
 * Tracks the shown gauge groups and passes focus, commands, peak resets and edit mode on to them.
 * m_groups leads from a shown group's name to its carriers, the windows that hold gauges; these
 * are raw pointers, so methods call forgetGoneCarriers before they use them. showGroup registers a
 * name and announces it, and a pending event then starts the timer that sets the focus. hideGroup
 * saves, takes the group off the map and closes its carriers. m_openGroups can keep the names of
 * hidden groups, so that restoreGroups can show them again.
 */
#include "viewers/widgets/GaugeGroupManager.h"

#include <wx/generic/msgdlgg.h>
#include <wx/msgdlg.h>

#include "foundation/common/DirHelper.h"
#include "foundation/common/FunctionTimeLogger.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "viewers/widgets/ToolbarCode.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/FirmwareInfo.h"
#include "formats/description/MTConfigData.h"
#include "ecu/eculink/SendObjectBase.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/GroupMemberObject.h"
#include "viewers/widgets/QuorControlBase.h"

#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <set>

// Calls for the default constructor below, which wxWidgets uses to create the manager from its
// class name.
wxIMPLEMENT_DYNAMIC_CLASS(GaugeGroupManager, GaugeGroupManagerIF);

namespace
{
// insertGauge branches on these values of the gauge type: both table types need a table
// descriptor, the grid type an expression grid, and other types a symbol.
const int kTableType = 6;
const int kExpressionGridType = 10;
const int kTableGLType = 51;
// The wait between a group being shown and the focus call in OnFocusTimer.
const int kFocusDelayMs = 300;

const long kShapedStyle = wxFRAME_SHAPED | wxFRAME_NO_TASKBAR;
// Table frames keep the usual title bar and borders and lose just the maximize box.
const long kTableStyle = wxDEFAULT_FRAME_STYLE & ~static_cast<long>(wxMAXIMIZE_BOX);

// The group name a menu item stands for: the label before the hot-key text.
wxString groupOfLabel(const wxMenuItem* item)
{
    // The label "Engine\tCtrl+E" gives "Engine"; a label without a tab is returned whole.
    return item->GetItemLabel().BeforeFirst('\t');
}

GroupMemberObject* memberObjectOf(const wxEvent& event)
{
    // Null when the event carries no user data or data of another class; the handlers test for it.
    return dynamic_cast<GroupMemberObject*>(event.GetEventUserData());
}
} // namespace

GaugeGroupManager::GaugeGroupManager() : GaugeGroupManager(nullptr, nullptr, nullptr)
{
}

// The show event and the timer get fresh ids, so the two handlers bound in init answer to this
// manager's own events.
GaugeGroupManager::GaugeGroupManager(wxWindow* parent, wxMenu* viewMenu, MTConfigData* description)
    : m_description(description), m_parent(parent), m_showGroupId(wxNewId()), m_focusTimer(this, wxNewId())
{
    init(viewMenu);
}

void GaugeGroupManager::init(wxMenu* viewMenu)
{
    // Without a view menu m_groupMenu stays null, which checkGroupItem and OnGroupMenu allow for.
    // Otherwise the view menu owns the submenu.
    if (viewMenu != nullptr)
    {
        m_groupMenu = new wxMenu;
        viewMenu->AppendSubMenu(m_groupMenu, "Group", wxEmptyString);
    }
    // The group menu's items are bound on the parent by the store, with this manager as the
    // handler, so the manager need not sit in the parent's handler chain.
    Bind(wxEVT_TEXT_ENTER, &GaugeGroupManager::OnShowGroup, this, m_showGroupId);
    Bind(wxEVT_TIMER, &GaugeGroupManager::OnFocusTimer, this, m_focusTimer.GetId());
}

GaugeGroupManager::~GaugeGroupManager()
{
    // Stopped first, so no focus call can come while the groups are being closed.
    m_focusTimer.Stop();
    // An exception that left the destructor would end the program, so whatever saving or closing
    // throws is held here.
    try
    {
        // Virtual calls from here reach this class's versions, because a derived part is already
        // destroyed. A derived class has to do its own saving in its own destructor.
        hideAllGroups();
    }
    catch (...)
    {
        // A destructor reports nothing further: what could be written has been.
        Logger::logMessage(0, "GaugeGroupManager::~GaugeGroupManager() the groups could not be saved");
    }
}

bool GaugeGroupManager::toggleGroupByHotKey(const wxString& keyText)
{
    const auto found = m_hotKeys.find(keyText);
    if (found == m_hotKeys.end())
        return false;
    // The result of showGroup is not passed on: true says that the key belongs to a group, not
    // that the group is now visible.
    showGroup(found->second, true);
    return true;
}

bool GaugeGroupManager::focusNextGroup(wxWindow* mainWindow)
{
    forgetGoneCarriers();
    // The carriers that can take the focus, group by group. Those without controls are left out,
    // as there is nothing in them to focus.
    std::vector<GaugeCarrierBase*> order;
    for (const auto& group : m_groups)
        for (GaugeCarrierBase* carrier : group.second)
            if (!carrier->getIDtoControls().empty())
                order.push_back(carrier);
    GaugeCarrierBase* next = nullptr;
    if (m_cyclingCarrier == nullptr)
    {
        if (!order.empty())
            next = order.front();
    }
    else
    {
        // With carriers A and B, successive calls give A, B, the main window and then A again. A
        // last carrier that was hidden or emptied is not found, so the cycle goes on to the main
        // window.
        const auto at = std::find(order.begin(), order.end(), m_cyclingCarrier);
        if (at != order.end() && at + 1 != order.end())
            next = *(at + 1);
    }
    if (next != nullptr)
    {
        next->setFocusGauge(-1);
        m_cyclingCarrier = next;
        return true;
    }
    if (m_cyclingCarrier != nullptr && mainWindow != nullptr)
    {
        mainWindow->SetFocus();
        m_cyclingCarrier = nullptr;
        return true;
    }
    return false;
}

bool GaugeGroupManager::isEditMode()
{
    return m_editMode;
}

void GaugeGroupManager::setEditMode(bool editMode)
{
    m_editMode = editMode;
    forgetGoneCarriers();
    for (const auto& group : m_groups)
    {
        // A group can be shown with no carriers, right after registerGroup or when its windows
        // have gone, and front() must not be called on an empty list.
        if (group.second.empty())
            continue;
        // Just the first carrier of a group is told, and only while its option A is off.
        GaugeCarrierBase* first = group.second.front();
        if (!first->getCarrierOptionA())
            first->setEditMode(editMode);
    }
}

bool GaugeGroupManager::settleLayout(wxWindow* parent)
{
    // True means the caller may go on: nothing to settle, changes saved, or changes dropped.
    // Cancel and a failed save give false, and the edits stay as they are.
    if (!isEditMode() || !hasUnsavedLayout())
        return true;
    // The toolkit's own box, as the exit question: a close from outside must be able to end it.
    wxGenericMessageDialog question(parent,
                             "The gauges layout has changes that are not saved.\n\nSave them, or drop them and "
                             "show the gauges as they were last saved?",
                             "Gauges layout", wxYES_NO | wxCANCEL | wxICON_QUESTION);
    question.SetYesNoCancelLabels("Save", "Drop", "Cancel");
    // Closing the box or Escape goes on editing.
    question.SetEscapeId(wxID_CANCEL);
    const int answer = question.ShowModal();
    if (answer == wxID_YES)
    {
        if (saveLayout())
            return true;
        Logger::logMessage(0, "GaugeGroupManager: the gauges layout was not saved");
        wxMessageBox("The gauges layout could not be saved. Edit mode stays on.", "Save gauges layout",
                     wxOK | wxICON_ERROR, parent);
        return false;
    }
    if (answer == wxID_NO)
    {
        dropLayoutChanges();
        return true;
    }
    return false;
}

void GaugeGroupManager::sendGroupCommand(wxVariantHash& command)
{
    // A command that names a group goes to that group alone; without the key it goes to every
    // group known here.
    const wxVariantHash::const_iterator group = command.find(wxS("groupname"));
    if (group != command.end())
    {
        groupCommandToGroup(group->second.MakeString(), command);
        return;
    }
    // The set joins shown groups and groups with members: with A and B shown and members in B and
    // C, each of A, B and C gets the command once. It is also a copy, so receivers may change the
    // maps meanwhile.
    std::set<wxString> names;
    for (const auto& shown : m_groups)
        names.insert(shown.first);
    for (const auto& members : m_members)
        names.insert(members.first);
    for (const wxString& name : names)
        groupCommandToGroup(name, command);
}

void GaugeGroupManager::groupCommandToGroup(const wxString& groupName, wxVariantHash& command)
{
    forgetGoneCarriers();
    // Snapshots: a receiver may leave its group while the command travels.
    const auto carriers = m_groups.find(groupName);
    if (carriers != m_groups.end())
    {
        const std::vector<GaugeCarrierBase*> receivers = carriers->second;
        for (GaugeCarrierBase* carrier : receivers)
            carrier->onGroupCommand(command);
    }
    // Looked up only after the carriers have had the command, since handling it may change the
    // members.
    const auto members = m_members.find(groupName);
    if (members != m_members.end())
    {
        const std::vector<QuorControlBase*> receivers = members->second;
        for (QuorControlBase* receiver : receivers)
            receiver->onGroupCommand(command);
    }
}

// The store writes themes, symbols and descriptors; without one nothing is kept.
void GaugeGroupManager::updateGaugeTheme(int /*gaugeId*/, const wxString& /*themeName*/) {}

void GaugeGroupManager::resetGroupPeaks(const wxString& groupName)
{
    forgetGoneCarriers();
    const auto carriers = m_groups.find(groupName);
    if (carriers != m_groups.end())
    {
        // Copied for the same reason as in groupCommandToGroup: a receiver that leaves its group
        // would otherwise upset the loop.
        const std::vector<GaugeCarrierBase*> receivers = carriers->second;
        for (GaugeCarrierBase* carrier : receivers)
            carrier->resetPeaks();
    }
    const auto members = m_members.find(groupName);
    if (members != m_members.end())
    {
        const std::vector<QuorControlBase*> receivers = members->second;
        for (QuorControlBase* receiver : receivers)
            receiver->resetPeaks();
    }
}

void GaugeGroupManager::resetAllPeaks()
{
    // The names come from the shown groups, so members registered under a group that is not shown
    // are not reset here.
    std::vector<wxString> names;
    for (const auto& group : m_groups)
        names.push_back(group.first);
    for (const wxString& name : names)
        resetGroupPeaks(name);
}

int GaugeGroupManager::getFocusWidgetId()
{
    return m_focusWidgetId;
}

void GaugeGroupManager::setGaugeSymbol(int /*gaugeId*/, const wxString& /*symbolName*/) {}

void GaugeGroupManager::setGaugeDescriptor(int /*gaugeId*/, const wxString& /*descriptorName*/) {}

void GaugeGroupManager::createGauge(GaugeProperties& /*properties*/) {}

// The name is ignored: every shown group is saved. The first failure ends the loop with false, and
// groups saved before it stay saved.
bool GaugeGroupManager::save(const wxString& /*groupName*/)
{
    FunctionTimeLogger timer("GaugeGroupManager::save", false);
    forgetGoneCarriers();
    // The names are copied so that saving a group may change m_groups.
    std::vector<wxString> names;
    for (const auto& group : m_groups)
        names.push_back(group.first);
    for (const wxString& name : names)
        if (!saveGroup(name))
            return false;
    return true;
}

wxWindow* GaugeGroupManager::getGroupWindow(const wxString& groupName)
{
    // findGroupCarrier skips floating frames, so a group made up of those has no group window and
    // gives null.
    GaugeCarrierBase* carrier = findGroupCarrier(groupName);
    return carrier != nullptr ? carrier->m_parentWindow : nullptr;
}

wxEvtHandler* GaugeGroupManager::getGroupHandler(const wxString& groupName)
{
    // A frame that went takes its place as the group's handler with it.
    forgetGoneCarriers();
    // A handler that was set, by a caller or by followFirstFrame, goes before the docked window's
    // own.
    const auto found = m_groupHandlers.find(groupName);
    if (found != m_groupHandlers.end())
        return found->second;
    wxWindow* window = getGroupWindow(groupName);
    return window != nullptr ? window->GetEventHandler() : nullptr;
}

void GaugeGroupManager::OnSetFocusAfterShow(wxCommandEvent& event)
{
    if (GroupMemberObject* data = memberObjectOf(event))
        setFocusGauge(data->getGroupName(), data->getGaugeId(), data->getWindowId());
}

void GaugeGroupManager::OnAddGaugeMenu(wxCommandEvent& event)
{
    // Without a stored position the gauge gets the default one, for instance when the menu was not
    // opened at a point.
    if (GroupMemberObject* data = memberObjectOf(event))
        addGaugeFromMenu(data->getGroupName(), data->getTypeName(),
                         data->hasPosition() ? data->getPosition() : wxDefaultPosition);
}

void GaugeGroupManager::OnSaveLayout(wxCommandEvent& /*event*/)
{
    save(wxEmptyString);
}

void GaugeGroupManager::OnFrameClose(wxCloseEvent& event)
{
    Logger::logMessage(0, "GaugeGroupManager::OnFrameClose()");
    GroupMemberObject* data = memberObjectOf(event);
    GaugeCarrierBase* carrier = data != nullptr ? dynamic_cast<GaugeCarrierBase*>(data->getOwnerWindow()) : nullptr;
    if (carrier == nullptr)
    {
        Logger::logMessage(0, "GaugeGroupManager::OnFrameClose GaugeCarrierBase dynamic_cast failed");
        // Not ours to judge: the window closes as it would without the manager.
        event.Skip();
        return;
    }
    forgetGoneCarriers();
    // A copy, so the name lasts even if closing the windows takes the event's user data with it.
    const wxString groupName = data->getGroupName();
    // With option A set, or with no layout sender, this one carrier closes and the group stays
    // registered. Otherwise closing one frame hides the whole group and takes it off the list to
    // be restored.
    if (carrier->getCarrierOptionA() || m_layoutSender == nullptr)
    {
        // Forgotten before it closes, so nothing that runs during the close finds it in the maps.
        forgetCarrier(carrier);
        if (carrier->isGroupStored())
            carrier->unregisterWidgetIfActive();
        carrier->CloseCarrier();
        return;
    }
    hideGroup(groupName, true);
}

void GaugeGroupManager::OnRemoveGaugeMenu(wxCommandEvent& event)
{
    if (GroupMemberObject* data = memberObjectOf(event))
        removeGauge(data);
}

void GaugeGroupManager::addGroupMember(const wxString& groupName, QuorControlBase* member)
{
    if (member == nullptr)
        return;
    // Members are not owned, so each must be taken out with removeGroupMember before it is
    // destroyed. Adding one twice has no effect, which keeps a command from reaching it twice.
    std::vector<QuorControlBase*>& members = m_members[groupName];
    if (std::find(members.begin(), members.end(), member) == members.end())
        members.push_back(member);
}

void GaugeGroupManager::removeGroupMember(QuorControlBase* member)
{
    // Searches every group, as the caller does not say which one. A name whose list becomes empty
    // stays in the map.
    for (auto& members : m_members)
        members.second.erase(std::remove(members.second.begin(), members.second.end(), member), members.second.end());
}

void GaugeGroupManager::setGroupHandler(const wxString& groupName, wxEvtHandler* handler)
{
    // A handler set from outside is no longer one chosen by followFirstFrame, so the mark goes and
    // later frame changes leave that handler alone.
    m_frameHandlers.erase(groupName);
    if (handler == nullptr)
        m_groupHandlers.erase(groupName);
    else
        m_groupHandlers[groupName] = handler;
}

void GaugeGroupManager::followFirstFrame(const wxString& groupName)
{
    // A handler without this mark was set by a caller and is not replaced.
    const bool chosenHere = m_frameHandlers.count(groupName) != 0;
    if (!chosenHere && m_groupHandlers.count(groupName) != 0)
        return;
    wxWindow* first = nullptr;
    const auto found = m_groups.find(groupName);
    if (found != m_groups.end())
    {
        for (GaugeCarrierBase* carrier : found->second)
        {
            // A docked group's window is its handler already.
            if (!carrier->isGroupStored())
            {
                // One docked carrier is enough to rule out a frame as handler, even if a living
                // frame was already found.
                first = nullptr;
                break;
            }
            if (first == nullptr && isCarrierAlive(carrier) && carrier->m_parentWindow != nullptr)
                first = carrier->m_parentWindow;
        }
    }
    if (first == nullptr)
    {
        // Clears just a handler that was chosen here; with no frame left it would point into a
        // closed window.
        if (chosenHere)
            setGroupHandler(groupName, nullptr);
        return;
    }
    setGroupHandler(groupName, first->GetEventHandler());
    // Must follow setGroupHandler, which erases this mark.
    m_frameHandlers.insert(groupName);
}

void GaugeGroupManager::followFirstFrames()
{
    // A copy, because followFirstFrame erases and inserts marks while the loop runs.
    const std::set<wxString> names = m_frameHandlers;
    for (const wxString& name : names)
        followFirstFrame(name);
}

GaugeCarrierFrame* GaugeGroupManager::makeFloatingFrame(const wxString& groupName, int windowId, const wxString& title,
                                                        const wxPoint& position, const wxSize& size, long style,
                                                        int gaugeId)
{
    auto* frame = new GaugeCarrierFrame(m_parent.get(), windowId, title, m_context, position, size, style);
    frame->setContext(m_context);
    // Set before the frame is appended: followFirstFrame and findGroupCarrier take a carrier
    // without this mark for a docked one.
    frame->setGroupStored(true);
    m_floatCarriers[frame] = gaugeId;
    appendCarrier(groupName, frame);
    // Runs after the append, so that the group's first frame can become its handler at once.
    followFirstFrame(groupName);
    return frame;
}

GaugeCarrierBase* GaugeGroupManager::addGauge(int windowId, const wxString& groupName, const wxString& typeName,
                                              const wxString& gaugeName, const wxPoint& position, const wxSize& size,
                                              const wxString& theme, const wxString& descriptor, int gaugeId)
{
    // "table3dhwa" is not included, so a floating one gets the shaped style; anyTable below does
    // include it.
    const bool table = typeName == wxS("table") || typeName == wxS("table3d");
    const long style = table ? kTableStyle : kShapedStyle;
    GaugeProperties properties;
    GaugeCarrierBase* carrier = nullptr;
    // A floating frame takes the position itself and the gauge sits in its corner: for (120, 40)
    // the frame goes to (120, 40) and the gauge to (0, 0). In a docked group the gauge goes to
    // (120, 40) inside the carrier.
    wxPoint place = position;
    if (isFloated(groupName))
    {
        GaugeCarrierFrame* frame = makeFloatingFrame(groupName, windowId, typeName, position, size, style, gaugeId);
        frame->SetName(gaugeName);
        carrier = frame;
        place = wxPoint(0, 0);
        properties.properties[wxS("showBorder")] = true;
    }
    else
    {
        carrier = findGroupCarrier(groupName);
        properties.properties[wxS("showBorder")] = false;
    }
    // Happens in a docked group that has no docked carrier yet; nothing was created.
    if (carrier == nullptr)
        return nullptr;

    properties.type = GaugeSetIO::typeIdFromName(typeName);
    properties.name = gaugeName;
    properties.x = place.x;
    properties.y = place.y;
    properties.width = size.GetWidth();
    properties.height = size.GetHeight();
    properties.theme = theme;
    properties.descriptor = descriptor;
    properties.id = gaugeId;
    properties.groupName = groupName;
    properties.properties[wxS("hasControlPanel")] = carrier->getCarrierOptionA();

    const bool anyTable = table || typeName == wxS("table3dhwa");
    if (anyTable && carrier->getCarrierOptionA())
        carrier->setCarrierColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    if (typeName == wxS("table"))
    {
        // Tables are looked up under a fixed name, so the caller's gaugeName survives only as the
        // name of a floating frame.
        properties.name = wxS("veTableTbl");
        carrier->AddQuorTable(properties);
    }
    else if (typeName == wxS("table3d"))
    {
        properties.name = wxS("veTableMap");
        carrier->AddQuorTable(properties);
    }
    else if (typeName == wxS("table3dhwa"))
    {
        properties.name = wxS("veTableTbl");
        carrier->AddQuorTableGL(properties);
    }
    else
    {
        carrier->AddGauge(properties);
    }
    Logger::logMessage(0, "GaugeGroupManager::addGauge");
    return carrier;
}

// Gives the new widget's id, or -1 when none was made. It changes properties as it goes: a
// floating gauge's position moves to its frame, and the border or control panel setting is
// written. The two frame pointers are filled only for a floating gauge or table, and only when the
// caller passed them.
int GaugeGroupManager::insertGauge(GaugeProperties& properties, GaugeCarrierBase* carrier, bool floated,
                                   GaugeCarrierFrame** gaugeFrame, GaugeCarrierFrame** tableFrame)
{
    const int frameId = wxNewId();
    QuorControlBase* widget = nullptr;
    if (properties.type == kTableType || properties.type == kTableGLType)
    {
        // An unknown table is refused before a frame exists, so no empty window is left behind.
        // With no description every table is unknown.
        const bool known = m_description != nullptr &&
                           m_description->m_tableDescs.find(properties.name) != m_description->m_tableDescs.end();
        if (!known)
        {
            UserLog::log(UserLog::KIND_WARNING, "Table has not been found: " + properties.name);
            return -1;
        }
        if (!floated)
        {
            // A docked table needs the caller's carrier; the floating branch below ignores it and
            // makes its own frame.
            if (carrier == nullptr)
                return -1;
            properties.properties[wxS("hasControlPanel")] = false;
            widget = properties.type == kTableType ? carrier->AddQuorTable(properties)
                                                   : carrier->AddQuorTableGL(properties);
        }
        else
        {
            GaugeCarrierFrame* frame = makeFloatingFrame(properties.groupName, frameId, properties.name,
                                                         wxPoint(properties.x, properties.y), wxDefaultSize,
                                                         kTableStyle, properties.id);
            if (tableFrame != nullptr)
                *tableFrame = frame;
            frame->setCarrierColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
            // The frame has already taken the position, so the table inside it gets the default
            // coordinates.
            properties.x = -1;
            properties.y = -1;
            properties.properties[wxS("hasControlPanel")] = true;
            widget = properties.type == kTableType ? frame->AddQuorTable(properties)
                                                   : frame->AddQuorTableGL(properties);
        }
        return widget != nullptr ? widget->GetId() : -1;
    }

    // An unknown symbol or grid is reported but, unlike an unknown table, does not stop the gauge
    // from being made.
    const bool known = m_description != nullptr && (properties.type == kExpressionGridType
                                                         ? m_description->findExpressionGrid(properties.name) != nullptr
                                                         : m_description->getSymbol(properties.name) != nullptr);
    if (!known)
    {
        wxStringToStringHashMap parameters;
        parameters[wxS("symbol")] = properties.name;
        UserLog::logMessage(QuorMessageHashHelper::GetQuorMsg(wxS("symbol_not_found_1"), &parameters));
    }
    properties.properties[wxS("showBorder")] = false;
    if (floated)
    {
        GaugeCarrierFrame* frame = makeFloatingFrame(
            properties.groupName, frameId, GaugeSetIO::typeName(properties.type), wxPoint(properties.x, properties.y),
            wxSize(properties.width, properties.height), kShapedStyle, properties.id);
        if (gaugeFrame != nullptr)
            *gaugeFrame = frame;
        // As in addGauge, the frame holds the position and the gauge starts at its corner.
        properties.x = 0;
        properties.y = 0;
        carrier = frame;
    }
    // Without a frame or a caller's carrier there is nowhere to put the gauge, and the result is
    // -1.
    if (carrier != nullptr)
        widget = carrier->AddGauge(properties);
    return widget != nullptr ? widget->GetId() : -1;
}

// Returns 1 when the group was hidden, -1 when it is not shown and -2 for an empty name.
int GaugeGroupManager::hideGroup(const wxString& groupName, bool forget)
{
    Logger::logMessage(0, "GaugeGroupManager::hideGroup() - " + groupName);
    if (groupName.empty())
        return -2;
    forgetGoneCarriers();
    // The layout is written while every window is still there.
    saveGroup(groupName);
    // Looked up after the save, so the iterator does not depend on what saving does to the map.
    const auto found = m_groups.find(groupName);
    if (found == m_groups.end())
        return -1;
    FunctionTimeLogger timer("GaugeGroupManager::hideGroup", false);
    // Off the map first: a carrier that closes may ask for its group again.
    const std::vector<GaugeCarrierBase*> carriers = found->second;
    m_groups.erase(found);
    for (GaugeCarrierBase* carrier : carriers)
    {
        if (carrier->isGroupStored())
            carrier->unregisterWidgetIfActive();
        carrier->CloseCarrier();
        // From here on only the pointer's value is compared and used as a key; the closed carrier
        // is not dereferenced again.
        if (m_focusCarrier == carrier)
            m_focusCarrier = nullptr;
        if (m_cyclingCarrier == carrier)
            m_cyclingCarrier = nullptr;
        m_floatCarriers.erase(carrier);
        m_carrierWindows.erase(carrier);
    }
    // The group is off the map now, so a handler that came from one of its frames is dropped,
    // while one set by a caller stays.
    followFirstFrame(groupName);
    if (m_layoutSender != nullptr)
        m_layoutSender->SendObject(kGroupHiddenCode, nullptr, groupName);
    checkGroupItem(groupName, false);
    // With forget false the name stays in m_openGroups, and a later restoreGroups shows the group
    // again.
    if (forget)
    {
        m_openGroups.erase(std::remove(m_openGroups.begin(), m_openGroups.end(), groupName), m_openGroups.end());
        Logger::logMessage(0, "GaugeGroupManager::hideGroup() - " + groupName);
    }
    return 1;
}

void GaugeGroupManager::hideAllGroups()
{
    // The names are copied first because hideGroup erases from m_groups, which would break a loop
    // over the map itself.
    std::vector<wxString> names;
    for (const auto& group : m_groups)
        names.push_back(group.first);
    for (const wxString& name : names)
        hideGroup(name, false);
}

void GaugeGroupManager::closeAllGroups()
{
    hideAllGroups();
    // The difference from hideAllGroups: no names are left for restoreGroups to bring back.
    m_openGroups.clear();
}

void GaugeGroupManager::restoreGroups()
{
    // A copy, since showing a group may change m_openGroups during the loop.
    const std::vector<wxString> names = m_openGroups;
    for (const wxString& name : names)
    {
        Logger::logMessage(0, "GaugeGroupManager::restoreGroups() - " + name);
        // Showing a shown group would close it: a restore leaves shown groups as they are.
        if (m_groups.count(name) == 0)
            showGroup(name, false);
    }
}

GaugeCarrierBase* GaugeGroupManager::findGroupCarrier(const wxString& groupName)
{
    forgetGoneCarriers();
    const auto found = m_groups.find(groupName);
    if (found == m_groups.end())
        return nullptr;
    // The first carrier not marked as group-stored is the docked one; marked carriers are floating
    // frames with one gauge each.
    for (GaugeCarrierBase* carrier : found->second)
        if (!carrier->isGroupStored())
            return carrier;
    return nullptr;
}

wxString GaugeGroupManager::groupNameOfCarrier(GaugeCarrierBase* carrier)
{
    forgetGoneCarriers();
    for (const auto& group : m_groups)
        if (std::find(group.second.begin(), group.second.end(), carrier) != group.second.end())
            return group.first;
    // Empty when the carrier is in no shown group, which includes one whose window has just been
    // found gone.
    return wxString();
}

void GaugeGroupManager::appendCarrier(const wxString& groupName, GaugeCarrierBase* carrier)
{
    if (carrier == nullptr)
        return;
    forgetGoneCarriers();
    // Creates the group's entry if it is missing, and with an entry the group counts as shown.
    m_groups[groupName].push_back(carrier);
    // The map's window reference turns null once the window is destroyed, which is how
    // forgetGoneCarriers finds dead carriers. A carrier without a window gets no entry and is
    // never taken for gone.
    if (carrier->m_parentWindow != nullptr)
        m_carrierWindows[carrier] = carrier->m_parentWindow;
}

const std::vector<GaugeCarrierBase*>* GaugeGroupManager::getGroupCarriers(const wxString& groupName)
{
    forgetGoneCarriers();
    const auto found = m_groups.find(groupName);
    // Points into m_groups, so it is valid only until the group is hidden or unregistered, and its
    // contents follow later changes. Null means that the group is not shown.
    return found != m_groups.end() ? &found->second : nullptr;
}

void GaugeGroupManager::forgetCarrier(GaugeCarrierBase* carrier)
{
    // The group keeps its entry even when this was its last carrier, so it still counts as shown.
    for (auto& group : m_groups)
        group.second.erase(std::remove(group.second.begin(), group.second.end(), carrier), group.second.end());
    dropCarrierLinks(carrier);
    // The carrier may have been the frame that served as its group's handler, so the choice is
    // made again.
    followFirstFrames();
}

void GaugeGroupManager::dropCarrierLinks(GaugeCarrierBase* carrier)
{
    m_floatCarriers.erase(carrier);
    m_carrierWindows.erase(carrier);
    if (m_focusCarrier == carrier)
        m_focusCarrier = nullptr;
    if (m_cyclingCarrier == carrier)
        m_cyclingCarrier = nullptr;
}

bool GaugeGroupManager::isGroupShown(const wxString& groupName) const
{
    // Having an entry is what counts, with or without carriers in it.
    return m_groups.count(groupName) != 0;
}

int GaugeGroupManager::showGroup(const wxString& groupName, bool /*throttled*/)
{
    // A shown group is refused because registerGroup would replace its list and lose the carriers
    // in it.
    if (m_groups.count(groupName) != 0)
        return -1;
    registerGroup(groupName);
    announceShown(groupName);
    return 1;
}

void GaugeGroupManager::setFocusGauge(const wxString& /*groupName*/, int /*gaugeId*/, int windowId)
{
    // Only the window id is kept here; OnFocusTimer hands it to the focus carrier later.
    m_focusWidgetId = windowId;
}

void GaugeGroupManager::registerGroup(const wxString& groupName)
{
    // Replaces any list already there, so callers must first make sure the group is not shown.
    m_groups[groupName] = std::vector<GaugeCarrierBase*>();
    // Each name is kept once, in the order in which the groups were first opened.
    if (std::find(m_openGroups.begin(), m_openGroups.end(), groupName) == m_openGroups.end())
        m_openGroups.push_back(groupName);
}

// Takes a registration back. Unlike hideGroup it saves no layout and tells neither the sender nor
// the menu. wasOpen says whether the name was on the open list beforehand, and then it stays
// there.
void GaugeGroupManager::unregisterGroup(const wxString& groupName, bool wasOpen)
{
    const auto found = m_groups.find(groupName);
    if (found != m_groups.end())
    {
        const std::vector<GaugeCarrierBase*> carriers = found->second;
        m_groups.erase(found);
        for (GaugeCarrierBase* carrier : carriers)
        {
            // Gone carriers were not cleared out beforehand, so each is tested before it is used;
            // for a dead one only its links are dropped.
            if (isCarrierAlive(carrier))
            {
                if (carrier->isGroupStored())
                    carrier->unregisterWidgetIfActive();
                carrier->CloseCarrier();
            }
            dropCarrierLinks(carrier);
        }
    }
    followFirstFrame(groupName);
    if (!wasOpen)
        m_openGroups.erase(std::remove(m_openGroups.begin(), m_openGroups.end(), groupName), m_openGroups.end());
}

void GaugeGroupManager::announceShown(const wxString& groupName)
{
    m_currentGroup = groupName;
    if (m_layoutSender != nullptr)
        m_layoutSender->SendObject(kGroupShownCode, nullptr, groupName);
    checkGroupItem(groupName, true);
    // Handled after the current event, once the group's windows are there.
    wxCommandEvent shown(wxEVT_TEXT_ENTER, m_showGroupId);
    // The event is queued as a copy, so the local object may go out of scope before OnShowGroup
    // runs.
    AddPendingEvent(shown);
}

void GaugeGroupManager::checkGroupItem(const wxString& groupName, bool checked)
{
    if (m_groupMenu == nullptr)
        return;
    // The items are matched by label without the hot-key text. Checkable ones alone are touched,
    // since wxWidgets asserts when another kind is checked.
    for (wxMenuItem* item : m_groupMenu->GetMenuItems())
        if (item->IsCheckable() && groupOfLabel(item) == groupName)
            item->Check(checked);
}

bool GaugeGroupManager::isCarrierAlive(GaugeCarrierBase* carrier) const
{
    const auto found = m_carrierWindows.find(carrier);
    // A carrier with no recorded window counts as alive, as there is nothing to tell otherwise.
    return found == m_carrierWindows.end() || found->second.get() != nullptr;
}

void GaugeGroupManager::forgetGoneCarriers()
{
    // Collected first, because the map cannot lose entries while it is being walked. These
    // pointers are dead and serve only for comparison.
    std::set<GaugeCarrierBase*> gone;
    for (const auto& held : m_carrierWindows)
        if (held.second.get() == nullptr)
            gone.insert(held.first);
    if (gone.empty())
        return;
    const auto isGone = [&gone](GaugeCarrierBase* carrier) { return gone.count(carrier) != 0; };
    for (auto& group : m_groups)
        group.second.erase(std::remove_if(group.second.begin(), group.second.end(), isGone), group.second.end());
    for (GaugeCarrierBase* carrier : gone)
    {
        m_floatCarriers.erase(carrier);
        m_carrierWindows.erase(carrier);
    }
    if (isGone(m_focusCarrier))
        m_focusCarrier = nullptr;
    if (isGone(m_cyclingCarrier))
        m_cyclingCarrier = nullptr;
    // Comes last, when the lists hold living carriers, so that the next frame can take over as
    // handler.
    followFirstFrames();
}

void GaugeGroupManager::OnShowGroup(wxCommandEvent& event)
{
    if (event.GetId() != m_showGroupId)
    {
        event.Skip();
        return;
    }
    Logger::logMessage(0, "GaugeGroupManager::OnShowGroup");
    m_groupSwitched = true;
    // Starting the timer again restarts it, so several groups shown within 300 ms lead to a single
    // focus call.
    m_focusTimer.StartOnce(kFocusDelayMs);
    // The parent is held by a reference that turns null with the window, so a late event after its
    // end sends nothing.
    if (wxWindow* parent = m_parent.get())
    {
        QuorGUICommandEvent shown(kGuiCommandCloseStartTab);
        shown.setVariant(wxVariant(0L));
        parent->GetEventHandler()->AddPendingEvent(shown);
    }
}

void GaugeGroupManager::OnFocusTimer(wxTimerEvent& /*event*/)
{
    // Clears m_focusCarrier if its window went during the wait.
    forgetGoneCarriers();
    if (m_focusCarrier != nullptr)
        m_focusCarrier->setFocusGauge(m_focusWidgetId);
}

void GaugeGroupManager::OnGroupMenu(wxCommandEvent& event)
{
    wxMenuItem* item = m_groupMenu != nullptr ? m_groupMenu->FindItem(event.GetId()) : nullptr;
    if (item == nullptr)
    {
        event.Skip();
        return;
    }
    const wxString name = groupOfLabel(item);
    // The toolkit has already switched the check mark when the event arrives, so a checked item
    // means the user wants the group shown.
    if (item->IsChecked())
        showGroup(name, true);
    else
        hideGroup(name, true);
    // A refused show leaves the item as the group is, not as it was clicked.
    item->Check(isGroupShown(name));
}

bool GaugeGroupManager::isMultiGroupMode()
{
    ConfigFile* config = getConfigFile(SETTINGS_PROGRAM);
    // With no configuration or no entry the mode is "multi"; any other stored text switches
    // multi-group mode off.
    const wxString mode = config ? config->read("/environment/gauge_groups_behav", wxString("multi")) : "multi";
    return mode == "multi";
}

int GaugeGroupManager::getFloatBehaviour()
{
    const wxString key = "/environment/gauge_groups_float_behav";
    ConfigFile* config = getConfigFile(SETTINGS_PROGRAM);
    // The user's own entry wins, even when its value is 0; only a missing entry goes on to the
    // shipped settings.
    if (config && config->hasEntry(key))
        return static_cast<int>(config->read(key, 0L));
    // Until the user chooses, a writable tree of its own follows the shipped settings, as it
    // does for the stores they name.
    const wxString shippedDir = FirmwareInfo::shippedConfigDir();
    const wxString own = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    // When both directories are the same, that place has already been asked. The file name is
    // joined without a separator, so the directory has to end in one.
    if (!shippedDir.empty() && shippedDir != own && wxFileExists(shippedDir + "k5gui.cfg"))
    {
        ConfigFile shipped(shippedDir + "k5gui.cfg");
        // A shipped file without the entry gives 0, the same result as having no shipped file.
        return static_cast<int>(shipped.read(key, 0L));
    }
    return 0;
}
