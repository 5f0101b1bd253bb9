#pragma once

#include "viewers/widgets/GaugeProperties.h"

#include <wx/string.h>

class GaugeGroupManagerIF;
class wxCommandEvent;
class wxMenu;
class wxMenuItem;
class wxPoint;
class wxWindow;

// A widget's membership in a gauge group: its owner window, the group manager, the id it was
// created with, its group's hot-key text and its own copy of the widget's record.
class GroupMember
{
public:
    GroupMember(wxWindow* owner, const GaugeProperties& properties, GaugeGroupManagerIF* manager, int id);
    virtual ~GroupMember();

    GroupMember(const GroupMember&) = delete;
    GroupMember& operator=(const GroupMember&) = delete;

    // Copies the record anew.
    void init(wxWindow* owner, const GaugeProperties& properties, GaugeGroupManagerIF* manager, int id);

    // The items of the widget menu for a gauge the group manager placed. Each takes a fresh
    // id and is connected on the owner window to the manager's handler, with a
    // GroupMemberObject that the connection owns; without an owner or a manager the items
    // are made but lead nowhere.

    // The "add" submenu: one item per gauge kind that can be added.
    wxMenu* buildAddGaugeMenu();
    // A lone "add" item that names no type.
    wxMenuItem* createAddItem();
    wxMenuItem* appendRemoveItem(wxMenu* menu);
    wxMenuItem* appendSaveLayoutItem(wxMenu* menu);
    // The "Set focus after show group" check item, in no menu yet.
    wxMenuItem* createFocusItem();

    // Sends a command of the member's group through its manager, from the window of that id,
    // to every member ("target_id" "0"), with the move when one is given.
    void sendMemberCommand(const wxString& cmd, long senderId, const wxPoint* deltaPos);

    GaugeProperties& getGroupProperties() { return *m_groupProperties; }
    const GaugeProperties& getGroupProperties() const { return *m_groupProperties; }
    GaugeGroupManagerIF* getGroupManager() const { return m_groupManager; }
    int getMemberId() const { return m_memberId; }
    wxWindow* getOwner() const { return m_owner; }

    // The group's hot-key text, set by the widget factory.
    wxString m_memberName;

protected:
    wxWindow* m_owner;
    GaugeGroupManagerIF* m_groupManager;
    int m_memberId;
    GaugeProperties* m_groupProperties;

private:
    // Connects the id on the owner window to the manager's handler, with the command's data.
    void connectItem(int id, void (GaugeGroupManagerIF::*handler)(wxCommandEvent&), const wxString& typeName,
                     bool withData);
};
