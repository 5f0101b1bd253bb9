/*
 * Keeps two separate records under group names: who receives a group's commands, and which groups
 * are open or hidden. Commands and peak resets go to the entered members whether or not their
 * group is shown. Members and handlers are raw pointers that are not owned, so a member has to be
 * removed before it is destroyed. Hiding only marks open groups, so they can be shown again
 * without being reopened.
 */
#include "widgets/GaugeGroupManager.h"

#include "widgets/QuorControlBase.h"

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(GaugeGroupManager, wxEvtHandler);

GaugeGroupManager::GaugeGroupManager() = default;

bool GaugeGroupManager::toggleGroupByHotKey(const wxString& /*keyText*/)
{
    return false;
}

bool GaugeGroupManager::focusNextGroup(wxWindow* /*mainWindow*/)
{
    return false;
}

void GaugeGroupManager::setEditMode(bool editMode)
{
    m_editMode = editMode;
}

bool GaugeGroupManager::isEditMode()
{
    return m_editMode;
}

void GaugeGroupManager::sendGroupCommand(wxVariantHash& command)
{
    // A snapshot: a receiver may leave its group while the command travels.
    std::vector<QuorControlBase*> receivers;
    const wxVariantHash::const_iterator group = command.find(wxS("groupname"));
    // With a group name only that group is addressed, and an unknown name reaches nobody. Without
    // one, all groups are, and a widget entered in two groups gets the command twice.
    if (group != command.end())
    {
        const auto members = m_members.find(group->second.MakeString());
        if (members != m_members.end())
            receivers = members->second;
    }
    else
    {
        for (const auto& members : m_members)
            receivers.insert(receivers.end(), members.second.begin(), members.second.end());
    }
    for (QuorControlBase* receiver : receivers)
        receiver->onGroupCommand(command);
}

// The group store comes with the gauge groups; until then nothing is stored or created.
void GaugeGroupManager::updateGaugeTheme(int /*gaugeId*/, const wxString& /*themeName*/) {}

void GaugeGroupManager::resetGroupPeaks(const wxString& groupName)
{
    // An unknown name does nothing; there is no way here to address all groups. The members are
    // copied for the same reason as in sendGroupCommand.
    const auto members = m_members.find(groupName);
    if (members == m_members.end())
        return;
    const std::vector<QuorControlBase*> receivers = members->second;
    for (QuorControlBase* receiver : receivers)
        receiver->resetPeaks();
}

wxEvtHandler* GaugeGroupManager::getGroupHandler(const wxString& groupName)
{
    const auto found = m_groupHandlers.find(groupName);
    return found != m_groupHandlers.end() ? found->second : nullptr;
}

void GaugeGroupManager::addGroupMember(const wxString& groupName, QuorControlBase* member)
{
    if (member == nullptr)
        return;
    // The first member creates the group's entry.
    std::vector<QuorControlBase*>& members = m_members[groupName];
    if (std::find(members.begin(), members.end(), member) == members.end())
        members.push_back(member);
}

void GaugeGroupManager::removeGroupMember(QuorControlBase* member)
{
    // Walks every group, as a widget may be in several. A group left without members keeps its
    // empty entry.
    for (auto& members : m_members)
        members.second.erase(std::remove(members.second.begin(), members.second.end(), member), members.second.end());
}

void GaugeGroupManager::setGroupHandler(const wxString& groupName, wxEvtHandler* handler)
{
    if (handler == nullptr)
        m_groupHandlers.erase(groupName);
    else
        m_groupHandlers[groupName] = handler;
}

int GaugeGroupManager::showGroup(const wxString& groupName)
{
    // Done before the open check so that a hidden group reappears: opening gives 1, and after
    // hideAllGroups the same call gives -1 but shows it again.
    m_hiddenGroups.erase(groupName);
    if (std::find(m_openGroups.begin(), m_openGroups.end(), groupName) != m_openGroups.end())
        return -1;
    m_openGroups.push_back(groupName);
    return 1;
}

void GaugeGroupManager::hideAllGroups()
{
    // A set, so hiding twice changes nothing. A group opened afterwards is shown while the others
    // stay hidden.
    m_hiddenGroups.insert(m_openGroups.begin(), m_openGroups.end());
}

void GaugeGroupManager::closeAllGroups()
{
    m_hiddenGroups.clear();
    m_openGroups.clear();
}

void GaugeGroupManager::restoreGroups()
{
    m_hiddenGroups.clear();
}

bool GaugeGroupManager::isGroupShown(const wxString& groupName) const
{
    // Not being hidden is not enough, since a name that was never opened is not hidden either.
    return m_hiddenGroups.count(groupName) == 0 &&
           std::find(m_openGroups.begin(), m_openGroups.end(), groupName) != m_openGroups.end();
}

int GaugeGroupManager::getFocusWidgetId()
{
    return m_focusWidgetId;
}

void GaugeGroupManager::setGaugeSymbol(int /*gaugeId*/, const wxString& /*symbolName*/) {}

void GaugeGroupManager::setGaugeDescriptor(int /*gaugeId*/, const wxString& /*descriptorName*/) {}

void GaugeGroupManager::createGauge(GaugeProperties& /*properties*/) {}
