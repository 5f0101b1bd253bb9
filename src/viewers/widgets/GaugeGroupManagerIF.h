#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/event.h>
#include <wx/string.h>

class GaugeProperties;
class wxCloseEvent;
class wxCommandEvent;
class wxWindow;

// What widgets and title bars ask of the gauge-group manager. Published as
// "GaugeGroupManager"; every widget may be given none. It is also the event handler that the
// widgets' group menu items are connected to, each with a GroupMemberObject as user data.
class GaugeGroupManagerIF : public wxEvtHandler
{
public:
    // The "cmd" of the group commands that select, move, size and click gauges together.
    static constexpr const char* kCommandSelect = "gauge_select";
    static constexpr const char* kCommandDeselect = "gauge_deselect";
    static constexpr const char* kCommandMove = "gauge_move";
    static constexpr const char* kCommandSize = "gauge_size";
    static constexpr const char* kCommandClick = "gauge_click";

    GaugeGroupManagerIF() = default;
    ~GaugeGroupManagerIF() override = default;

    virtual bool isEditMode() = 0;
    // While a page is built from its stored rows: its gauges stand where the rows put them,
    // even in edit mode, where a gauge the user adds is pulled onto the page.
    virtual bool isBuildingStoredPage() { return false; }
    // Driven by the tool bar's edit-mode tool.
    virtual void setEditMode(bool /*editMode*/) {}
    // To every carrier of the command's "groupname" (of every group without one); the
    // sender receives its own command too.
    virtual void sendGroupCommand(wxVariantHash& command) = 0;
    virtual void updateGaugeTheme(int gaugeId, const wxString& themeName) = 0;
    virtual void resetGroupPeaks(const wxString& groupName) = 0;
    // -1 until a widget was chosen as its group's focus widget.
    virtual int getFocusWidgetId() = 0;
    virtual void setGaugeSymbol(int gaugeId, const wxString& symbolName) = 0;
    virtual void setGaugeDescriptor(int gaugeId, const wxString& descriptorName) = 0;
    virtual void createGauge(GaugeProperties& properties) = 0;
    // Writes the layout of every shown group; the name is not read. False at the first group
    // that could not be written.
    virtual bool save(const wxString& /*groupName*/) { return false; }
    // The window that holds the group's gauges; null while the group is not shown.
    virtual wxWindow* getGroupWindow(const wxString& /*groupName*/) { return nullptr; }
    // Where keys a widget does not use go for its group; none by default.
    virtual wxEvtHandler* getGroupHandler(const wxString& /*groupName*/) { return nullptr; }

    // The handlers of the widgets' group menu items and of carrier closes.
    virtual void OnSetFocusAfterShow(wxCommandEvent& /*event*/) {}
    virtual void OnAddGaugeMenu(wxCommandEvent& /*event*/) {}
    virtual void OnSaveLayout(wxCommandEvent& /*event*/) {}
    virtual void OnFrameClose(wxCloseEvent& /*event*/) {}
    virtual void OnRemoveGaugeMenu(wxCommandEvent& /*event*/) {}

private:
    wxDECLARE_ABSTRACT_CLASS(GaugeGroupManagerIF);
};
