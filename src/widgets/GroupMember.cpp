/*
 * Ties a widget to its gauge group: it keeps a private copy of the widget's record, makes the
 * shared menu items and sends commands to the group. The constructor or init sets owner, manager
 * and id; the record copy is freed with the member. Menu items get fresh ids and no handlers here,
 * so whoever asks for them has to bind them.
 */
#include "widgets/GroupMember.h"

#include "common/GeometryVariants.h"
#include "common/wxVariantHash.h"
#include "widgets/GaugeGroupManagerIF.h"

#include "widgets/GaugeSetIO.h"

#include <wx/menu.h>
#include <wx/utils.h>

namespace
{
// The order here is the order of the entries in the add menu.
const int kGaugeTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 50, 51};
}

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
    delete m_groupProperties;
    m_groupProperties = copy;
}

wxMenu* GroupMember::buildAddGaugeMenu()
{
    auto* menu = new wxMenu;
    for (int type : kGaugeTypes)
        menu->Append(wxNewId(), GaugeSetIO::typeName(type));
    return menu;
}

wxMenuItem* GroupMember::appendRemoveItem(wxMenu* menu)
{
    if (menu == nullptr)
        return nullptr;
    // For a record with id 7 the label reads "remove (id=7)".
    return menu->Append(wxNewId(), wxString(wxS("remove")) + wxString::Format(wxS(" (id=%i)"), m_groupProperties->id));
}

wxMenuItem* GroupMember::appendSaveLayoutItem(wxMenu* menu)
{
    if (menu == nullptr)
        return nullptr;
    return menu->Append(wxNewId(), wxS("save gauges layout"));
}

wxMenuItem* GroupMember::createFocusItem()
{
    // Made without a parent menu, so the caller must append it to one or delete it.
    return new wxMenuItem(nullptr, wxNewId(), wxS("Set focus after show group"), wxEmptyString, wxITEM_CHECK);
}

void GroupMember::sendMemberCommand(const wxString& cmd, long senderId, const wxPoint* deltaPos)
{
    if (m_groupManager == nullptr)
        return;
    wxVariantHash command;
    command[wxS("groupname")] = getGroupProperties().groupName;
    command[wxS("cmd")] = cmd;
    command[wxS("sender_id")] = senderId;
    // The target is sent as text while the sender id is a number, so a receiver has to read the
    // two accordingly.
    command[wxS("target_id")] = wxS("0");
    // The key exists only when an offset was given; receivers must not expect it in every command.
    if (deltaPos != nullptr)
        command[wxS("deltapos")] = wxPointExToVariant(wxPointEx(*deltaPos));
    m_groupManager->sendGroupCommand(command);
}
