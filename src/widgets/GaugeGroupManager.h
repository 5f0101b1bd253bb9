#pragma once

#include "widgets/GaugeGroupManagerIF.h"

#include <wx/event.h>

#include <atomic>
#include <map>
#include <set>
#include <vector>

class GaugeDescManager;
class QuorControlBase;
class QuorContext;
class wxWindow;

// Keeps the gauge groups that are on screen and answers the group hot keys. Published in the
// registry as "GaugeGroupManager". Until the group store exists no group is bound to a key
// and none is shown; the members entered with addGroupMember take the group commands.
class GaugeGroupManager : public wxEvtHandler, public GaugeGroupManagerIF
{
public:
    GaugeGroupManager();

    // Shows or hides the group bound to the key text (modifier text and key name, such as
    // "Ctrl+Shift+F5"); false when no group is bound to it.
    virtual bool toggleGroupByHotKey(const wxString& keyText);
    // Gives the focus to the next shown group window, after the last one back to the main
    // window; false when no group window is shown.
    virtual bool focusNextGroup(wxWindow* mainWindow);

    void setContext(QuorContext* context) { m_context = context; }
    QuorContext* getContext() const { return m_context; }
    // Driven by the tool bar's edit-mode tool.
    virtual void setEditMode(bool editMode);

    bool isEditMode() override;
    void sendGroupCommand(wxVariantHash& command) override;
    void updateGaugeTheme(int gaugeId, const wxString& themeName) override;
    void resetGroupPeaks(const wxString& groupName) override;
    int getFocusWidgetId() override;
    void setGaugeSymbol(int gaugeId, const wxString& symbolName) override;
    void setGaugeDescriptor(int gaugeId, const wxString& descriptorName) override;
    void createGauge(GaugeProperties& properties) override;
    wxEvtHandler* getGroupHandler(const wxString& groupName) override;

    // What a carrier enters for each widget it holds and removes before destroying it. A
    // member is entered once per group; not owned.
    virtual void addGroupMember(const wxString& groupName, QuorControlBase* member);
    virtual void removeGroupMember(QuorControlBase* member);
    void setGroupHandler(const wxString& groupName, wxEvtHandler* handler);

    // The open groups, in the order they were opened. A group is only its name until the
    // carriers come; an open group is shown unless hideAllGroups hid it.
    // 1 when the group was opened now, -1 when it was open already (it is shown again).
    virtual int showGroup(const wxString& groupName);
    // Hides every open group; the list of open groups stays.
    virtual void hideAllGroups();
    // Hides every open group and forgets them.
    virtual void closeAllGroups();
    // Shows every group of the list again.
    virtual void restoreGroups();
    const std::vector<wxString>& getOpenGroups() const { return m_openGroups; }
    bool isGroupShown(const wxString& groupName) const;

    // Set by whoever creates both; not owned.
    GaugeDescManager* m_gaugeDescManager = nullptr;

protected:
    QuorContext* m_context = nullptr;
    // Written on the GUI thread, read by widgets on every live frame, also on a worker.
    std::atomic<bool> m_editMode{false};
    int m_focusWidgetId = -1;
    std::map<wxString, std::vector<QuorControlBase*>> m_members;
    std::map<wxString, wxEvtHandler*> m_groupHandlers;
    std::vector<wxString> m_openGroups;
    std::set<wxString> m_hiddenGroups;

private:
    wxDECLARE_DYNAMIC_CLASS(GaugeGroupManager);
};
