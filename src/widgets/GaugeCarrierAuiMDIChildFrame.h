#pragma once

#include "common/FileDropTargetBase.h"
#include "widgets/GaugeCarrierBase.h"

#include <wx/aui/tabmdi.h>
#include <wx/scrolwin.h>

class FileDropRegistrator;
class GaugeGroupManager;
class wxCloseEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxScrollWinEvent;

// The window of a gauge group shown docked: a page of the main window's tabbed area that holds
// every gauge of the group and scrolls over them. In edit mode it paints a checker background,
// shows the shared help panel and takes dropped gauge-set files. Closing the page hides the
// group through the manager.
//
// The page itself cannot have scroll bars on this toolkit (the tabbed area drops the style), so
// the widgets live on a scrolled area that fills the page; it is the description's panel.
class GaugeCarrierAuiMDIChildFrame : public wxAuiMDIChildFrame,
                                     public GaugeCarrierBase,
                                     public FileDropTargetBase
{
public:
    // The name the one edit-mode help panel of all docked carriers is registered under.
    static const char* const kHelpPanelName;
    static const int kScrollUnit = 10;

    // The title is the group's name; the manager and the drop registry are found in the
    // context.
    GaugeCarrierAuiMDIChildFrame(wxAuiMDIParentFrame* parent, QuorContext* context, wxWindowID id,
                                 const wxString& title);
    ~GaugeCarrierAuiMDIChildFrame() override;

    void connectKeys(wxWindow* window) override;
    wxString getThemeName() override { return wxString(); }
    // The page shows from its creation.
    void showCarrier(bool /*show*/) override {}
    void CloseCarrier() override;
    // Hides the widget and takes it off its live data; with remove it also leaves the list.
    // The window goes with the carrier. An id the carrier does not hold closes the carrier.
    void CloseGauge(int windowId, bool remove) override;
    void resetPeaks() override;
    void setFocusGauge(int windowId) override;
    void setEditMode(bool editMode) override;
    void onGroupCommand(wxVariantHash& command) override;
    void onWidgetAdded(GaugeProperties& properties) override;

    // In edit mode only, and while shown.
    bool acceptsDrops() override;
    // Outside edit mode false, so that the next target gets the files; otherwise every
    // existing file is imported into the group and the offer ends.
    bool DropFiles(const wxArrayString& files) override;

    // Scroll bars over the union of the widgets, 10 pixels a unit.
    void updateScrollArea();
    // Every selected widget of the group lets go of its selection.
    void deselectAll();
    // Selects the widgets the lasso touches and ends it; nothing without a lasso or outside
    // edit mode.
    void finishLasso();

    const wxString& getGroupName() const { return m_groupName; }
    const wxPoint& getLassoStart() const { return m_lassoStart; }
    wxPoint* getAddGaugePosition() const { return m_addGaugePos; }
    // The scrolled area the widgets are children of.
    wxScrolledWindow* getScrollArea() const { return m_area; }

    void OnClose(wxCloseEvent& event);
    // Esc gives the parent the focus; Alt+R, W, B go to every widget's hooks.
    void OnKeyDown(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    // Bound on the shared panel: it must work after the carrier that made it is gone.
    static void OnHelpPanelClose(wxCloseEvent& event);

    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

private:
    void OnLeaveWindow(wxMouseEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    bool isEditMode() const;

    wxString m_groupName;
    wxScrolledWindow* m_area = nullptr;
    // Owned; the add-gauge menu entries point at it.
    wxPoint* m_addGaugePos;
    // wxDefaultPosition while no lasso is drawn.
    wxPoint m_lassoStart;
    FileDropRegistrator* m_dropManager = nullptr;
    GaugeGroupManager* m_groupManager = nullptr;
};
