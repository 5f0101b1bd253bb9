#pragma once

#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "viewers/widgets/DuplicateTarget.h"
#include "viewers/widgets/GaugeSymbolRecord.h"
#include "viewers/widgets/QUORGaugeDesc.h"
#include "viewers/widgets/QuorControlBase.h"

#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class GaugeDescManager;
class GaugeGroupManagerIF;
class QuorWidgetBaseEditorBase;
class Symbol;
class WindowTipper;
class wxBitmap;
class wxDC;
class wxKeyEvent;
class wxMenu;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxSizeEvent;

// The base of every live dashboard widget: bound to one live symbol, fed every decoded frame
// by the live-data manager, with a current value and its validity, peaks, the descriptor
// chosen by the symbol's descriptor type, and its group membership.
class QuorWidgetBase : public QuorControlBase, public RTDataViewerBase
{
public:
    // For subclasses that call Create themselves.
    QuorWidgetBase();
    QuorWidgetBase(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                   GaugeDescManager* descManager, GaugeProperties& properties);
    // Owners unregister the widget at its manager before they destroy it.
    ~QuorWidgetBase() override;

    bool Create(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                GaugeDescManager* descManager, GaugeProperties& properties);

    // The value setter of every concrete widget: stores the value in m_value and redraws
    // when what it shows changed.
    virtual void SetValue(double value) = 0;
    virtual void updateWidget() = 0;
    virtual void refreshView() = 0;
    virtual void InitGauge() {}
    virtual void RedrawWidget() { updateWidget(); }
    virtual void createWidgetMenu(wxMenu* /*menu*/) {}
    // A descriptor editor changed a profile of this widget's kind: the widget takes again
    // what it read from the profile. Laid out again and repainted unless a kind knows better.
    virtual void descriptorChanged();
    // Width over height that the widget keeps when it is sized; not positive for any shape.
    double getAspectRatio() const { return m_aspectRatio; }

    void focusControl() override;
    void setControlSize(const wxSize& size) override;
    void unregisterViewer() override;
    // Without a reading of the input shown the peaks are emptied.
    void resetPeaks() override;
    // The manager's input switched (a log opened, the ECU taken again): what its widgets hold
    // of earlier readings came from another input. Each widget of that manager forgets it
    // before its next value or peak reset. GUI thread.
    static void inputSwitched(const RTDataMgrBase* manager);

    // Takes the table as the current theme; widgets that draw with it also redraw.
    void applyTheme(const WidgetThemeTable* theme) override;
    // Records the name with the gauge and at the group manager.
    void storeThemeName(const wxString& name) override;
    void setThemeName(const wxString& name) { storeThemeName(name); }

    void reserved() override {}
    // From the manager's thread; a worker's values are handed to the GUI thread.
    void refresh(DoubleHash* values) override;
    // The live-data manager's reading of now, taken also while the layout is edited: a gauge
    // added then has one to show.
    void takeCurrentValue();
    // Requests the symbol once per change of it, releasing the name requested before.
    void registerSymbols() override;
    void unregisterSymbols() override;
    void SetValueIdx(int index) override;
    // The link went: the widget shows no value (its own "N/A") until a frame brings one, and a
    // value a worker left before is dropped.
    void withdrawValues() override;

    void SetFocus() override { wxWindow::SetFocus(); }

    wxWindow* getFrameWindow();
    void initTheme(GaugeProperties& properties);
    void setSymbolName(const wxString& name);
    wxString getSymbolName() const;
    Symbol* findSymbol();
    wxString getTitle();
    void drawBackground(wxDC& dc);
    void OnQuit(wxCommandEvent& event);

    wxBitmap* getBackgroundBitmap() { return m_backgroundBitmap; }
    wxString getDescriptorName();
    void setDescriptorList(QUORGaugeDescArray* list) { m_descriptorList = list; }
    void selectDescriptor(unsigned index);
    unsigned findDescriptorIndex(const wxString& symbolName);
    bool isFirstDescriptorOfType();
    void stepValue(wxMouseEvent& event);
    void setValueFromHash(wxVariantHash& values);

    // Group commands, for the widget's own group only; see the rules in the source.
    void onGroupCommand(wxVariantHash& command) override;
    // Moves the frame window, showing its new position in the tip.
    void moveBy(const wxPoint& delta);
    // Stored gauges keep their settings in the descriptor store, the others in the program
    // settings under "/" + gauge type name + "/".
    int loadProperties(wxVariantHash& properties);
    int saveProperties(wxVariantHash& properties);
    // A descriptor of that name and of the symbol's type; "defaultdesc" re-sets the symbol.
    void setDescriptorByName(const wxString& name);
    void setEditor(QuorWidgetBaseEditorBase* editor) { m_editor = editor; }
    QuorWidgetBaseEditorBase* getEditor() const { return m_editor; }

    // The context menu as a right click builds it; the caller owns it and calls
    // releaseMenuIds once it is closed.
    wxMenu* createContextMenu();
    void buildContextMenu(wxMenu* menu);
    void appendDataMenu(wxMenu* menu);
    void appendDescriptorMenu(wxMenu* menu);
    void appendGroupMenu(wxMenu* menu);
    wxMenu* createDuplicateMenu();
    void duplicateTo(const DuplicateTarget& target);
    // Unbinds the ids bound for the last menu and forgets what they meant.
    void releaseMenuIds();
    size_t getBoundMenuIdCount() const { return m_boundMenuIds.size(); }
    const std::vector<std::unique_ptr<DuplicateTarget>>& getDuplicateTargets() const { return m_duplicateTargets; }
    const std::unordered_map<int, int>& getDescriptorMenuIds() const { return m_descriptorMenuIds; }
    const std::unordered_map<int, wxString>& getSymbolMenuIds() const { return m_symbolMenuIds; }
    bool isDragging() const { return m_dragOffset != wxDefaultPosition; }
    // A corner handle of the selected widget is held: the widget follows it with that corner.
    bool isResizing() const { return m_resizeCorner != kNoCorner; }
    // The corner handle at the point, in the widget's own coordinates, in the order the
    // selection shape draws them (top left, top right, bottom right, bottom left); kNoCorner
    // for none or while not selected.
    int handleAt(const wxPoint& point) const;
    static const int kNoCorner = -1;
    // Neither side shrinks below two handles.
    static int smallestResizedSide(double handleSize);

    // The ids of "Close window" and "Set Size and Positons", the same for the whole run.
    static int getCloseId();
    static int getSizeAndPositionId();

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnDataMenuItem(wxCommandEvent& event);
    void OnDescriptorMenuItem(wxCommandEvent& event);
    void OnModifyDescriptor(wxCommandEvent& event);
    void OnThemeMenuItem(wxCommandEvent& event);
    void OnSetSizeAndPosition(wxCommandEvent& event);
    void OnDuplicateMenuItem(wxCommandEvent& event);

    QUORGaugeDesc* getDescriptor() const { return m_gd; }
    // The store the widget was created with; the descriptor editor saves into it.
    GaugeDescManager* getDescManager() const { return m_descManager; }
    // Takes a descriptor owned by the store (or the list) without redrawing; the caller
    // follows with what it wants shown.
    void setDescriptor(QUORGaugeDesc* descriptor) { m_gd = descriptor; }
    double getValue() const { return m_value; }
    bool isValueValid() const { return m_valueValid; }
    double getPeakMax() const { return m_peakMax; }
    double getPeakMin() const { return m_peakMin; }
    // Whether the peaks hold a live reading: not before the first, nor after a reset while no
    // value was live.
    bool hasPeaks() const { return m_peaksHeld; }
    int getDefGaugeId() const { return m_defGaugeId; }
    uint8_t getGraphicsQuality() const { return m_graphicsQuality; }
    void setOwnWindow(bool ownWindow) { m_ownWindow = ownWindow; }
    void setQuiet(bool quiet) { m_quiet = quiet; }
    // What SetValueIdx chooses from: per index a descriptor index and a symbol.
    void setValueChoices(const wxArrayInt& gaugeIds, const std::vector<GaugeSymbolRecord>& symbols);

protected:
    // Takes the descriptor text into the gauge's record and stores it through the group
    // manager; a store that fails is logged and told to the user, the gauge keeps the choice.
    void storeDescriptorChoice(const wxString& descriptor);

    // Starts a new column of a long submenu; a seam for checking where columns break.
    virtual void breakMenuColumn(wxMenu* menu);
    // Validity by the live-value rule, then SetValue, also for an invalid value.
    void takeValue(double value);
    // On the GUI thread: the newest value a worker left.
    void takePendingValue();
    // For the widgets that show peaks, from their SetValue: a live reading raises the maximum
    // or lowers the minimum, the first one after none starts both; a value marked missing
    // (a withdrawal among them) leaves them as they are.
    void trackPeaks(double value);
    // Once after a switch of the input, before anything of the new one is taken: the base
    // empties the peaks; a kind that keeps more of its readings (a history) drops that too.
    virtual void forgetEarlierInput();
    // Only the name, under the lock a worker's refresh reads it with; no descriptor lookup.
    void renameSymbol(const wxString& name);
    // Every concrete SetValue stores its argument here.
    double m_value = 0.0;

    wxArrayInt m_gaugeIdList;
    QUORGaugeDesc* m_gd = nullptr;
    int m_defGaugeId = 0;
    WindowTipper* m_toolTip = nullptr;
    bool m_ownWindow = false;
    GaugeDescManager* m_descManager = nullptr;
    uint8_t m_graphicsQuality = 0;
    bool m_showDescriptorMenu = false;
    bool m_showDataMenu = true;
    bool m_showThemeMenu = true;
    std::vector<GaugeSymbolRecord> m_symbolEntries;
    double m_peakMax = 0.0;
    double m_peakMin = 0.0;
    bool m_peaksHeld = false;
    // The value shown was taken before the last switch of the input: no reading of this one.
    bool m_valueOfEarlierInput = false;
    double m_aspectRatio = -1.0;
    wxBitmap* m_backgroundBitmap = nullptr;
    wxWindow* m_carrierParent = nullptr;
    wxString m_boundSymbolName;
    bool m_rebind = false;
    bool m_quiet = false;
    bool m_valueValid = false;
    wxString m_gaugeTypeName;
    int m_mouseDownX = 0;
    int m_mouseDownY = 0;
    wxPoint m_dragOffset{-1, -1};
    int m_resizeCorner = kNoCorner;
    // Where the held corner's drag started: the frame window's place and the pointer.
    wxRect m_resizeStartRect;
    wxPoint m_resizeStartPointer;
    QUORGaugeDescArray* m_descriptorList = nullptr;
    std::unordered_map<int, int> m_descriptorMenuIds;
    std::unordered_map<int, wxString> m_symbolMenuIds;
    wxWindow* m_wrappedView = nullptr;
    QuorWidgetBaseEditorBase* m_editor = nullptr;
    std::vector<std::unique_ptr<DuplicateTarget>> m_duplicateTargets;

private:
    void initEmpty();
    // Forgets the earlier input's readings when the manager's input switched since the last look.
    void followInput();
    // Both peaks at the value shown, or where a needle without a value rests.
    void restPeaks();
    using StoreExchange = int (GaugeDescManager::*)(const wxString& typeName, int gaugeId, wxVariantHash& settings);
    // A stored gauge (an id above 0) reads and writes its settings through the descriptor
    // store: true for one, with the store's answer in result, -1 (logged) without a store.
    bool exchangeWithStore(StoreExchange exchange, wxVariantHash& properties, int& result);
    // Takes the focus; false, the event skipped, outside edit mode.
    bool focusForEditing(wxMouseEvent& event);
    void recomputeLabels();
    // Takes the first descriptor of the type, and of the name when one is given; false when
    // the list has none.
    bool takeFirstDescriptor(const wxString& type, const wxString* name);
    bool isEditMode() const;
    bool hitsShape(const wxPoint& point);
    // Hands a mouse event to the carrier parent at once.
    void passToCarrier(wxMouseEvent& event);
    // The frame window to the pointer: moved by the drag offset, or sized by the held corner.
    void followPointer();
    void resizeToPointer();
    // Releases the pointer and forgets the drag or the held corner.
    void endPointerDrag();
    void sendCommand(const wxString& cmd, const wxPoint* deltaPos);
    void bindMenuId(int id, wxObjectEventFunction function);

    // Bound with Connect for the open menu only.
    std::vector<std::pair<int, wxObjectEventFunction>> m_boundMenuIds;
    std::unordered_map<int, wxString> m_themeMenuIds;

    // A worker's refresh leaves its value here; one hand-over at a time is queued to the GUI
    // thread, which takes the newest. The lock also covers the symbol name a worker looks up.
    wxMutex m_pendingLock;
    double m_pendingValue = 0.0;
    bool m_pendingPosted = false;
    // Set by withdrawValues, cleared by the next value a worker leaves.
    bool m_pendingWithdrawn = false;
    // Holds on the symbol's entry in the pushed map, one for each thread that may push.
    LiveReading::Slot m_liveEntry;
    LiveReading::Slot m_pendingEntry;
    // How many switches of the manager's input the widget has followed.
    unsigned m_inputSwitches = 0;

    wxDECLARE_ABSTRACT_CLASS(QuorWidgetBase);
    wxDECLARE_EVENT_TABLE();
};
