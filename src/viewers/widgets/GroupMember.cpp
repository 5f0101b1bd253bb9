/*
 * Builds the menu items that act on a gauge in a group and packs the commands a member sends to
 * its group. Each item gets its id here, and connectItem binds that id on the owner window to a
 * handler of the group manager. What a handler needs is copied from the member's record when the
 * item is made, so a later init does not reach items that are already connected. The record copy
 * is owned here; the owner window and the manager are not.
 */
#include "viewers/widgets/GroupMember.h"

#include "foundation/common/wxVariantHash.h"
#include "foundation/geometry/GeometryVariants.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GroupMemberObject.h"

#include <wx/menu.h>
#include <wx/utils.h>

namespace
{
// The text shown and the type sent can differ: "Graph (GL)" in the menu asks the manager for
// "GraphHWA".
struct GroupAddItem
{
    const char* label;
    const char* typeName;
};

// The expression grid, the user configuration gauge and the 3-D GL table are not offered.
const GroupAddItem kGroupAddItems[] = {
    {"QuorGauge", "QuorGauge"},   {"Digital", "Digital"},   {"Text", "Text"},
    {"Flag", "Flag"},             {"Graph", "Graph"},       {"Graph (GL)", "GraphHWA"},
    {"ArcBar", "ArcBar"},         {"ColumnsGauge", "ColumnsGauge"}, {"Differ", "Differ"},
    {"Multi Graph", "MultiGraph"}, {"Table", "table"},      {"Table 3D", "table3d"},
    {"Compass", "Compass"},       {"GPS route", "GPS route"}, {"Custom expression", "CustomValue"},
};
} // namespace

GroupMember::GroupMember(wxWindow* owner, const GaugeProperties& properties, GaugeGroupManagerIF* manager, int id)
    : m_owner(owner)
    , m_groupManager(manager)
    , m_memberId(id)
    , m_groupProperties(new GaugeProperties(properties))
{
}

GroupMember::~GroupMember()
{
    delete m_groupProperties;
}

void GroupMember::init(wxWindow* owner, const GaugeProperties& properties, GaugeGroupManagerIF* manager, int id)
{
    m_owner = owner;
    m_groupManager = manager;
    m_memberId = id;
    // A copy first: the record given may be this member's own.
    auto* copy = new GaugeProperties(properties);
    // A reference taken earlier from getGroupProperties dies here and must be fetched again after
    // init.
    delete m_groupProperties;
    m_groupProperties = copy;
}

void GroupMember::connectItem(int id, void (GaugeGroupManagerIF::*handler)(wxCommandEvent&),
                              const wxString& typeName, bool withData)
{
    // Checked before the data object is made, since without a connection nothing would own it.
    if (m_owner == nullptr || m_groupManager == nullptr)
        return;
    // The window's event table deletes the data with the connection.
    GroupMemberObject* data = withData ? new GroupMemberObject(m_owner, m_groupProperties->groupName, typeName,
                                                               m_groupProperties->id, m_memberId)
                                       : nullptr;
    // The id given twice is a range of one, so the handler answers this item alone.
    m_owner->Bind(wxEVT_MENU, handler, m_groupManager, id, id, data);
}

wxMenu* GroupMember::buildAddGaugeMenu()
{
    auto* menu = new wxMenu;
    for (const GroupAddItem& item : kGroupAddItems)
    {
        const int id = wxNewId();
        menu->Append(id, wxString::FromAscii(item.label));
        connectItem(id, &GaugeGroupManagerIF::OnAddGaugeMenu, wxString::FromAscii(item.typeName), true);
    }
    return menu;
}

wxMenuItem* GroupMember::createAddItem()
{
    const int id = wxNewId();
    // Made without a parent menu; it belongs to the caller until it is added to one.
    auto* item = new wxMenuItem(nullptr, id, wxS("add"));
    connectItem(id, &GaugeGroupManagerIF::OnAddGaugeMenu, wxString(), true);
    return item;
}

wxMenuItem* GroupMember::appendRemoveItem(wxMenu* menu)
{
    if (menu == nullptr)
        return nullptr;
    const int id = wxNewId();
    // The label shows the gauge's id, such as "remove (id=7)"; the handler reads the id from the
    // data, not from the text.
    wxMenuItem* item =
        menu->Append(id, wxString(wxS("remove")) + wxString::Format(wxS(" (id=%i)"), m_groupProperties->id));
    connectItem(id, &GaugeGroupManagerIF::OnRemoveGaugeMenu, wxString(), true);
    return item;
}

wxMenuItem* GroupMember::appendSaveLayoutItem(wxMenu* menu)
{
    if (menu == nullptr)
        return nullptr;
    const int id = wxNewId();
    wxMenuItem* item = menu->Append(id, wxS("save gauges layout"));
    // Without data the handler finds no user data in its event.
    connectItem(id, &GaugeGroupManagerIF::OnSaveLayout, wxString(), false);
    return item;
}

wxMenuItem* GroupMember::createFocusItem()
{
    const int id = wxNewId();
    auto* item = new wxMenuItem(nullptr, id, wxS("Set focus after show group"), wxEmptyString, wxITEM_CHECK);
    connectItem(id, &GaugeGroupManagerIF::OnSetFocusAfterShow, wxString(), true);
    return item;
}

void GroupMember::sendMemberCommand(const wxString& cmd, long senderId, const wxPoint* deltaPos)
{
    if (m_groupManager == nullptr)
        return;
    wxVariantHash command;
    command[wxS("groupname")] = getGroupProperties().groupName;
    command[wxS("cmd")] = cmd;
    command[wxS("sender_id")] = senderId;
    command[wxS("target_id")] = wxS("0");
    // The key is left out when there is no move, so a receiver can tell that from a move of (0,
    // 0).
    if (deltaPos != nullptr)
        command[wxS("deltapos")] = wxPointExToVariant(wxPointEx(*deltaPos));
    m_groupManager->sendGroupCommand(command);
}
