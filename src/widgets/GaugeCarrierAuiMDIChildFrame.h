#pragma once

#include "widgets/GaugeCarrierBase.h"

#include <wx/aui/tabmdi.h>

class GaugeGroupManager;
class wxCloseEvent;
class wxKeyEvent;

// The window of a gauge group shown docked: a page of the main window's tabbed area that holds
// every gauge of the group. Closing the page hides the group through the manager.
class GaugeCarrierAuiMDIChildFrame : public wxAuiMDIChildFrame, public GaugeCarrierBase
{
public:
    // The title is the group's name; the manager is found in the context.
    GaugeCarrierAuiMDIChildFrame(wxAuiMDIParentFrame* parent, QuorContext* context, wxWindowID id,
                                 const wxString& title);

    void connectKeys(wxWindow* window) override;
    wxString getThemeName() override { return wxString(); }
    // The page shows from its creation.
    void showCarrier(bool /*show*/) override {}
    void CloseCarrier() override;
    // Hides the widget and takes it off its live data; with remove it also leaves the list.
    // The window goes with the carrier.
    void CloseGauge(int windowId, bool remove) override;
    void resetPeaks() override;
    void setFocusGauge(int windowId) override;
    void setEditMode(bool editMode) override;
    void onGroupCommand(wxVariantHash& command) override;

    const wxString& getGroupName() const { return m_groupName; }

    void OnClose(wxCloseEvent& event);
    // Esc gives the parent the focus; Alt+R, W, B go to every widget's hooks.
    void OnKeyDown(wxKeyEvent& event);

private:
    wxString m_groupName;
    GaugeGroupManager* m_groupManager = nullptr;
};
