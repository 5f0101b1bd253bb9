#pragma once

#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

class wxWindow;

// The data of one gauge menu command, carried as the user data of the connection that
// delivers it to the gauge-group manager; the connection owns it.
class GroupMemberObject : public wxObject
{
public:
    // The window and the position are not owned; a missing position means (0, 0).
    GroupMemberObject(wxWindow* ownerWindow, const wxString& groupName, const wxString& typeName, int gaugeId,
                      int windowId, const wxPoint* position = nullptr)
        : m_ownerWindow(ownerWindow),
          m_groupName(groupName),
          m_typeName(typeName),
          m_gaugeId(gaugeId),
          m_windowId(windowId),
          m_position(position)
    {
    }

    wxWindow* getOwnerWindow() const { return m_ownerWindow; }
    const wxString& getGroupName() const { return m_groupName; }
    const wxString& getTypeName() const { return m_typeName; }
    int getGaugeId() const { return m_gaugeId; }
    int getWindowId() const { return m_windowId; }
    wxPoint getPosition() const { return m_position != nullptr ? *m_position : wxPoint(0, 0); }
    // A gauge's own menu names no place for the gauge it adds; the page's menu, its click.
    bool hasPosition() const { return m_position != nullptr; }

private:
    wxWindow* m_ownerWindow;
    wxString m_groupName;
    wxString m_typeName;
    int m_gaugeId;
    int m_windowId;
    const wxPoint* m_position;
};
