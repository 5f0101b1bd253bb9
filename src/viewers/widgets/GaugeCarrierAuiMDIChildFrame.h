#pragma once

#include "foundation/common/FileDropTargetBase.h"
#include "viewers/widgets/GaugeCarrierBase.h"

#include "viewers/widgets/GaugePropertiesArray.h"

#include <wx/aui/tabmdi.h>
#include <wx/datetime.h>
#include <wx/scrolwin.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class FileDropRegistrator;
class GaugeGroupManager;
class wxCloseEvent;
class wxCommandEvent;
class wxKeyEvent;
class wxMenu;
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
    static const char* const kHelpPanelTitle;
    // The help page of edit mode, in the user's config folder or else the program's.
    static const char* const kHelpPage;
    // The page's text, or a line saying that it is missing.
    static wxString editModeHelp();
    // What the page says in edit mode, where the gauges take no live values.
    static const char* const kHeldValuesText;
    static const int kScrollUnit = 10;

    // The fixed commands of the edit-mode menu; ids 0 to 9 reach OnMenuCommand.
    static const int CARRIER_CMD_EXPORT_ALL = 0;
    static const int CARRIER_CMD_EXPORT_SELECTED = 1;
    static const int CARRIER_CMD_IMPORT = 2;
    static const int CARRIER_CMD_COPY = 3;
    static const int CARRIER_CMD_PASTE = 4;
    static const int CARRIER_CMD_SAVE_LAYOUT = 5;
    static const int CARRIER_CMD_SELECT_ALL = 6;
    static const int CARRIER_CMD_DELETE_SELECTED = 7;
    static const int CARRIER_CMD_DELETE_SELECTED_NO_ASK = 8;

    // The title is the group's name; the manager and the drop registry are found in the
    // context.
    GaugeCarrierAuiMDIChildFrame(wxAuiMDIParentFrame* parent, QuorContext* context, wxWindowID id,
                                 const wxString& title);
    ~GaugeCarrierAuiMDIChildFrame() override;
#ifdef __WXGTK__
    void GTKHandleRealized() override;
#endif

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
    // Inside the page's visible part, the gauge's top-left corner first where it is larger.
    wxPoint placeOnPage(const wxPoint& at, const wxSize& size) const override;
    // In edit mode a place kFreePlaceGap pixels clear of every other gauge: of those, the one
    // the held-values notice and the help panel over the page hide least of (none where one
    // lies clear of them), then the one where the page, fitted outside edit mode, shrinks least,
    // then the highest, then leftmost. One past the page's visible part is scrolled into it.
    // Outside edit mode the page's top-left corner.
    wxPoint freePlaceOnPage(const wxSize& size) override;
    static constexpr int kFreePlaceGap = 10;
    void onWidgetAdded(GaugeProperties& properties) override;
    // Outside edit mode the page shows its layout scaled to fit it; a save stores the layout's
    // own places, not the scaled ones.
    wxRect layoutPlaceOf(const QuorControlBase* widget) const override;

    // In edit mode only, and while shown.
    bool acceptsDrops() override;
    // Outside edit mode false, so that the next target gets the files; otherwise every
    // existing file is imported into the group and the offer ends.
    bool DropFiles(const wxArrayString& files) override;

    // Scroll bars over the union of the widgets, 10 pixels a unit.
    void updateScrollArea();
    // Outside edit mode the layout is scaled by one factor, the largest that fits it in the
    // page less kPageBorder pixels on every side, down to kSmallestLayoutScale, below which the
    // page scrolls without that border, and centred in the room left; in edit mode the layout
    // keeps its own places.
    void fitLayoutToPage();
    static constexpr double kSmallestLayoutScale = 0.5;
    static constexpr int kPageBorder = 6;
    // Every selected widget of the group lets go of its selection.
    void deselectAll();
    // Selects the widgets the lasso touches and ends it; nothing without a lasso or outside
    // edit mode.
    void finishLasso();

    // Edit mode only: every widget of the group is selected.
    void selectAll();
    bool hasSelection() const;
    // The selected gauges leave the store in one transaction, after a question when asked
    // for; nothing is asked without a selection.
    void deleteSelected(bool ask);
    // The selected gauges as gauge-set text on the clipboard.
    void copyGauges();
    // The clipboard holds a gauge-set text.
    bool canPaste();
    // What canPaste asks of the clipboard's text: a gauge set longer than 41 characters.
    static bool isPastableText(const wxString& text);
    // The clipboard's gauge set becomes new gauges of this group, beside the gauges it was
    // copied from: kPasteStep pixels down and to the right (more for each paste of the same
    // set, up to kMostPasteSteps), the other way where the page ends.
    void pasteGauges();
    static constexpr int kPasteStep = 20;
    static constexpr int kMostPasteSteps = 10;
    // How far a pasted set at its copied place moves, kept inside the page where it fits.
    static wxPoint pasteShift(const wxRect& set, const wxRect& page, int step);
    // Copies of the widgets' records with their current place and size in the carrier.
    void collectGaugeProperties(GaugePropertiesArray& array, bool selectedOnly) const;
    void applyThemeToGauges(const wxString& themeName, bool selectedOnly);

    // The edit-mode menu for a right click at the position; null outside edit mode. The
    // add-gauge and theme entries of an earlier menu are unbound. The caller owns the menu.
    wxMenu* buildContextMenu(const wxPoint& position);
    void appendAddGaugeMenu(wxMenu* menu);
    void appendExportMenu(wxMenu* menu);
    void appendClipboardItems(wxMenu* menu);
    void appendThemeMenu(wxMenu* menu, bool selectedOnly);

    // "Gauges-<group>-<W>x<H>-<date>-<time>.xml"; separators in the group name become "_"
    // so that the name stays one file name.
    static wxString proposedExportName(const wxString& groupName, const wxSize& display, const wxDateTime& when);
    // The clock of the proposed names; an empty function restores the local clock.
    static void setClock(std::function<wxDateTime()> clock);
    // Writes the gauges to the file; false, with the reason shown to the user, when the file
    // could not be written.
    bool exportGauges(const wxString& path, bool selectedOnly);
    // Reads the file's gauge set into the group; false, shown to the user, when nothing could
    // be imported.
    bool importGauges(const wxString& path);

    const wxString& getGroupName() const { return m_groupName; }
    const wxPoint& getLassoStart() const { return m_lassoStart; }
    // How often the area drew itself.
    unsigned getAreaPaints() const { return m_areaPaints; }
    wxPoint* getAddGaugePosition() const { return m_addGaugePos; }
    // The scrolled area the widgets are children of.
    wxScrolledWindow* getScrollArea() const { return m_area; }
    // The notice over the page's lower left corner in edit mode; null before the first.
    wxWindow* getHeldValuesNotice() const { return m_heldNotice; }

    void OnClose(wxCloseEvent& event);
    // Esc gives the parent the focus; Alt+R, W, B go to every widget's hooks.
    void OnKeyDown(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    // Bound on the shared panel: it must work after the carrier that made it is gone.
    static void OnHelpPanelClose(wxCloseEvent& event);

    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    // Reached with the keys OnKeyDown passed on; always skips them further.
    void OnEditModeKey(wxKeyEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnThemeAll(wxCommandEvent& event);
    void OnThemeSelected(wxCommandEvent& event);

private:
    // The widget's size differs from what the fit gave it only by its own cut to its shape.
    static bool trimmedToShape(const QuorControlBase* widget, const wxRect& fitted, const wxRect& now);
    // The gauge moved whole onto the page's visible part; whether it moved.
    bool keepOnPage(QuorControlBase* widget);
    // The start, unscrolled, of a view the page can scroll to that shows the place whole: of
    // those, the one where the windows over the page (in the page's client pixels, with
    // kFreePlaceGap pixels round them) cover least of it, then the one nearest the view of
    // now; how much they cover there. The layout's far edges bound the scrolling.
    wxPoint viewShowing(const wxRect& place, const std::vector<wxRect>& over, double right, double bottom,
                        long long* covered) const;
    // The page scrolled to that view, unscrolled, the range reaching the place.
    void scrollToShow(const wxRect& place, const wxPoint& view);
    void exportFromDialog(bool selectedOnly);
    void importFromDialog();
    void applyThemeFromMenu(wxCommandEvent& event, bool selectedOnly);
    void releaseMenuBindings();

    void OnLeaveWindow(wxMouseEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    bool isEditMode() const;

    // Edit mode leaves: the widgets' places become the layout's.
    void takeLayoutPlaces();
    // Shows the held-values notice above the gauges in edit mode, hides it outside.
    void showHeldNotice(bool show);
    void placeHeldNotice();

    wxString m_groupName;
    wxScrolledWindow* m_area = nullptr;
    // Beside the area, not on it: it stays where it is when the area scrolls.
    wxWindow* m_heldNotice = nullptr;
    // By window id: each widget's place in the group's layout, unscrolled, before fitting.
    std::map<int, wxRect> m_layoutPlaces;
    // Where the last fit put each widget, unscrolled: one found elsewhere or of another size
    // was placed or sized anew since.
    std::map<int, wxRect> m_fittedPlaces;
    // The strip of the page the last fit kept free all round.
    int m_fitBorder = 0;
    // The windows that already pass their keys to the carrier.
    std::shared_ptr<std::set<wxWindow*>> m_keyWindows = std::make_shared<std::set<wxWindow*>>();
    // Owned; the add-gauge menu entries point at it.
    wxPoint* m_addGaugePos;
    // wxDefaultPosition while no lasso is drawn.
    wxPoint m_lassoStart;
    // The set pasted last and how often in a row.
    wxString m_pastedText;
    int m_pasteCount = 0;
    unsigned m_areaPaints = 0;
    FileDropRegistrator* m_dropManager = nullptr;
    GaugeGroupManager* m_groupManager = nullptr;
    // The run-time bindings of the last context menu, released by the next one.
    std::vector<int> m_addGaugeIds;
    std::vector<int> m_themeAllIds;
    std::vector<int> m_themeSelectedIds;
};
