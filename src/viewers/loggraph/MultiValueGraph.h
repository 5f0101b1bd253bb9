#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DoubleHash.h"
#include "foundation/common/RangeList.h"
#include "foundation/common/wxVariantHash.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/loggraph/MVG_GraphIF.h"
#include "ecudata/realtime/LogHistoryBase.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class AggStatusLine;
class AggToolTip;
class GeneralEvent;
class GraphColumn;
class MultiGraphProfile;
class MultiGraphTheme;
class MVG_EditorLauncherIF;
class MVG_ToolbarPanel;
class NumValueBoxes;
class QUORGaugeDesc;
class StripMemo;
class UpdateViewerEvent;
class bcButton;
class bcProgressDialog;
class bcLabel;
class wxAgg;
class wxAgg2;
class wxDC;
class wxPaintEvent;
class wxScrollBar;
class wxSizeEvent;
class wxTimerEvent;
class wxMenu;
template <typename T>
class ThreadProcessFunc;

// The log graph (gauge type 7): the records of the log history as lanes of symbol curves and
// flag bars under a time ruler. The picture lives in layer bitmaps that only the operation
// owning a layer rebuilds; handlers never paint, they rebuild layers and set m_needsRedraw,
// and the repaint timer refreshes at most once per tick.
class MultiValueGraph : public QuorWidgetBase, public BitmapCanvasParentBase, public MVG_GraphIF
{
public:
    // Layer ids of m_layerBitmaps.
    enum
    {
        LAYER_BACKDROP = 2,
        LAYER_CURSOR = 3,
        LAYER_TIME_RULER = 4,
        LAYER_SELECTION = 7,
        LAYER_COLUMNS = 8,
        LAYER_SUMMARY = 9,
        LAYER_TOOL_TIP = 10
    };
    enum
    {
        ID_SCROLLBAR = 0,
        ID_TOOLBAR_BUTTON = 1,
        ID_REFRESH_TIMER = 2,
        // Steps the graph's own replay of its log.
        ID_PLAY_TIMER = 3,
        // Takes in live records that came sooner than a take period after the last take.
        ID_LIVE_TAKE_TIMER = 4
    };
    // Live records are taken in at most once in this many ms: a stream faster than that is
    // shown at this pace, each take with the newest record, and costs no more.
    static constexpr int kLiveTakePeriodMs = 40;
    // A take may hold the window up for a tenth of the time between two takes at most.
    static constexpr int kLiveTakeShare = 10;
    // Never longer than this between two takes, as long as records come.
    static constexpr int kLiveTakeLongestPeriodMs = 1000;
    // Posted by the statistics worker once its results are stored.
    enum
    {
        EVENT_SYMBOL_STAT_RESULT = 4,
        EVENT_STATISTICS_DONE = 5
    };
    // Fixed ids of the popup menu; the items of the stores get fresh ids per build.
    enum
    {
        MVG_MENU_ID_DESC_EDITOR_PROFILE = 6,
        MVG_MENU_ID_DESC_EDITOR_NODE = 7,
        MVG_MENU_ID_DESC_EDITOR_SYMBOL = 8,
        MVG_MENU_ID_THEME_EDITOR = 9,
        MVG_MENU_ID_SEARCH_SYMBOL = 10,
        MVG_MENU_ID_STAT_SELECTED = 11,
        MVG_MENU_ID_STAT_VISIBLE = 12,
        MVG_MENU_ID_STAT_WHOLE_LOG = 13,
        MVG_MENU_ID_STAT_ALL_SYMBOLS = 14,
        MVG_MENU_ID_SCROLLBAR_CAPTION = 15,
        MVG_MENU_ID_SCROLLBAR_FOOTER = 16,
        MVG_MENU_ID_LAST = 17
    };
    // What the descriptor editor shows.
    enum
    {
        MVG_DESC_EDITOR_ALL = 0,
        MVG_DESC_EDITOR_NODE = 1,
        MVG_DESC_EDITOR_SYMBOL = 2
    };
    // GTK menus cannot break into columns, so longer groups are split into submenus.
    static constexpr int kMenuColumnItems = 20;
    static constexpr const char* kDescEditorName = "MultiValueGraphDescEditor_Inner";
    static constexpr const char* kThemeEditorName = "MultiValueGraphThemeEditor_Inner";
    // The marker x the tool tip holds while no summary-bar marker was highlighted.
    static constexpr double kNoMarkerX = -2000.0;
    // The tool tip's property holding the x of the highlighted summary-bar marker.
    static constexpr int kToolTipMarkerX = 4200;
    static constexpr int kToolbarHeight = 28;

    // For creation by class name only: no child controls.
    MultiValueGraph();
    MultiValueGraph(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                    GaugeProperties& properties, LogHistoryBase* logHistory);
    ~MultiValueGraph() override;

    // The graph keeps its own multi-graph theme.
    void applyTheme(const WidgetThemeTable* /*theme*/) override {}
    void registerSymbols() override;
    // Also writes the view settings: a group shown again builds its graph anew before this one
    // is deleted, and the new one reads the view as this one leaves it.
    void unregisterViewer() override;
    // Live values do not move the graph; a record replayed into the live data (its "rtidx"
    // changed while a log file is loaded) moves the cursor there.
    void refresh(DoubleHash* values) override;
    // The link that fed the live history went: the value boxes show "N/A" where the cursor
    // stood and at the newest record until new records come; the records already drawn stay as
    // they were.
    void withdrawValues() override;
    // Whether the value boxes show "N/A" for the record at the cursor.
    bool showsWithdrawnValues() const;
    // What the status line says while the live view does not follow the ECU; empty while it does.
    wxString pausedNotice() const;
    // Where the live records broke off (a lost link, a pause) and came again: the first record
    // after the break and the seconds that brought none. The time ruler marks it there, as the
    // columns stand one record each, side by side, whatever time lay between them.
    struct LiveBreak
    {
        int record;
        double seconds;
    };
    // The breaks kept: the newest ones.
    static constexpr size_t kMaxLiveBreaks = 64;
    const std::vector<LiveBreak>& liveBreaks() const { return m_liveBreaks; }
    // The colour of that mark.
    static const wxColour& liveBreakColour();
    // The least time between two takes of live records now: kLiveTakePeriodMs, longer while a
    // take costs more than its share of it (a big view of the whole session, fitted anew each
    // time), so that live records never hold the window up.
    int liveTakePeriodMs() const;
    void SetValue(double /*value*/) override {}
    void updateWidget() override {}
    void refreshView() override {}
    void InitGauge() override;
    // The carrier's shape is the whole client area; the border region a single pixel.
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override;

    void resetView() override;
    void updateLayout();

    void releaseProfileSymbols();
    void resetProfileSymbols() override;
    // The editor launch comes later: for now the request is logged.
    void openDescEditor(QUORGaugeDesc* descriptor) override;
    void openDescEditor(int scope);
    void openThemeEditor();

    // Popup menu.
    void fillPopupMenu(wxMenu* menu);
    wxMenu* createSymbolMenu();
    wxMenu* createSymbolDescMenu();
    wxVariantHash* findProfileSymbol(const wxString& name) const;
    // The symbol's extras; a fresh empty record for a name the profile does not list.
    wxVariantHash getSymbolExtras(const wxString& name);

    // Statistics: false when the range was refused.
    bool startSymbolStat(unsigned int first, unsigned int last, const wxString& explain);
    void startAllSymbolStat();
    bool calcSymbolStat(wxVariantHash& request);
    bool calcAllSymbolStat(wxVariantHash& request);
    // True while a pass runs or waits.
    bool statisticsBusy() const;
    // The text of a single-symbol result, as the message shows it.
    wxString symbolStatMessage(const wxVariantHash& result);
    // Ran once for each result (tests wait on it).
    int m_statResultsShown = 0;
    // The menu ids of the last popup build.
    std::map<int, int> m_profileMenuIds;
    std::map<int, int> m_themeMenuIds;
    std::map<int, wxString> m_symbolMenuIds;
    std::map<int, long> m_symbolDescMenuIds;
    int recordCount() const;
    wxString previousSymbol() const;
    wxString nextSymbol() const;
    void rebuildColumns();
    void clearValueBoxes();
    void loadThemeParameters();
    void buildMarkerBitmaps();
    void buildHelpText();
    void layoutHelpCard();
    void layoutChildren();
    void layoutScrollBar();
    void updateScrollBar();
    void initView();
    void initMarkerKinds();
    int columnWidth() const;
    int topReserve() const;
    int bottomReserve() const;

    // Backdrop (lanes, titles, limits, caption, the too-few-records text) and time ruler.
    void drawBackdrop(const wxString& select);
    void drawLanes(wxAgg2& canvas, const MultiGraphProfile* profile, const wxString& select, bool hasFont);
    void drawCaption(wxAgg2& canvas, bool hasFont);
    void drawTimeRuler();
    // A text colour that reads on the background: the wanted one as it shows there when it
    // stands out enough, else that hue lightened or darkened until it does.
    static wxColour readableOn(const wxColour& wanted, const wxColour& background);
    // The time-ruler arithmetic: the tick step for a span (0: nothing to draw), the first
    // tick, the height the vertical lines add (false for a value that does not parse) and
    // where a label of that width stands.
    static int timeRulerStep(int spanMs, long majorDivisions);
    static int firstTimeRulerTick(int firstMs, int lastMs, int step, bool firstColumnRightOfZero);
    static bool verticalLinesHeight(const wxString& setting, int lanesHeight, int& extra);
    static double timeRulerLabelX(double x, double labelWidth, int width);
    // Where the last drawing of the time ruler put its labels, in the ruler's coordinates.
    std::vector<wxRect> m_timeRulerLabelRects;

    // Value boxes and the time box.
    void updateValueBoxes(DoubleHash* record, bool positionsOnly, bool force);
    void refreshValueBoxes(bool positionsOnly, bool force);
    void updateTimeBox(const DoubleHash& record);
    // "(" value unit ")", then the scale and the shift when they say something.
    static wxString valueBoxText(const wxString& value, const wxString& unit, const wxVariantHash& symbol,
                                 int shift);
    // The value printed with the checked form of a stored number format; an empty format
    // prints nothing.
    static wxString formatNumber(const wxString& format, double value);

    // Cursor, selection, summary bar and status line.
    static wxString formatTime(int ms, bool omitZeroParts);
    static int recordTimeMs(const DoubleHash* record);
    static bool hasValue(const DoubleHash& record, const wxString& name);
    void drawSummaryBar(int highlighted);
    void makeCursorBitmap();
    void updateSelectionInfo();
    void updateHoverToolTip(int index);
    void initStatusBar();
    void initToolTipStyle();
    GraphColumn* columnAtIndex(int index) const;
    GraphColumn* columnAtX(int x) const;
    GraphColumn* nearestColumnToX(int x) const;
    GraphColumn* snapCursorToColumn();
    // The shown column nearest to the record index: an exact match, else the nearer
    // neighbour, the earlier on a tie; null without columns.
    GraphColumn* nearestColumnToIndex(int index) const;
    // Where the tool tip's pointer stands along its edge for a marker at that x.
    static double toolTipPointerPosition(double markerX, int tipWidth, int width);

    // Paint composition.
    void buildSelectionBand();
    void paintMarkers(wxDC& dc, int first, int last, int columnWidth);
    void paintValueBoxes(wxDC& dc);
    void paintSelectionBand(wxDC& dc, int first, int last, int columnWidth);
    void paintToolTip(wxDC& dc, int height);

    // The names the profile requests: every symbol name, then "secl".
    wxArrayString profileSymbolNames() const;

    // Columns: rendering, placement and the curve layer.
    // Takes over the record of every column it makes; the others stay in the array.
    void renderColumns(LogRecordMaps& records, std::vector<GraphColumn*>* target);
    GraphColumn* renderColumn(wxAgg& canvas, DoubleHash* record, const DoubleHash& previous);
    void layoutColumns();
    void dropColumnsLeftOfView();
    void composeColumnLayer(bool relayout);
    void shiftSelectedSymbol(int steps);
    // The symbol's "color", else opaque black; its "overlimitcolor", else the inverse of the
    // symbol colour with its alpha.
    static wxColour getSymbolColour(const wxVariantHash& symbol);
    static wxColour getOverLimitColour(const wxVariantHash& symbol);

    // The toolbar's commands: true when the command was known and acted on.
    bool onToolbarCommand(const wxString& command, const wxString& value);
    void toggleToolbar();

    // Pointer state word.
    enum : uint32_t
    {
        MGCS_OVER_SYMBOL_TITLE = 0x1,
        MGCS_OVER_GRAPH = 0x2,
        MGCS_OVER_HELPPANEL = 0x4,
        MGCS_OVER_SELECTION = 0x8,
        MGCS_OVER_SELECT_RESIZE_START = 0x10,
        MGCS_OVER_SELECT_RESIZE_CURRENT = 0x20,
        MGCS_OVER_SUMMARY_BAR = 0x40,
        MGCS_IN_SELECT = 0x80,
        MGCS_IN_SELECT_RESIZE_START = 0x100,
        MGCS_IN_SELECT_RESIZE_CURRENT = 0x200,
        MGCS_IN_SELECT_MOVE = 0x400,
        MGCS_OVER_SUMMARY_MARKER = 0x800
    };

    // Navigation: magnify, zoom, scrolling and the cursor.
    bool setMagnifyZoom(int magnify, int resolution, bool remember);
    bool stepMagnify(int delta);
    bool scaleMagnify(double factor);
    bool fitToRange(int a, int b);
    std::pair<int, int> fitAllMagnifyZoom() const;
    // Back to the view below the top of the history; false with fewer than two entries.
    bool magnifyPrevious();
    void moveCursorBy(int steps, bool extendSelection);
    void jumpCursorTo(int index);
    bool scrollTo(int first);
    void adjustColumnsToWidth();
    void updateZoomBox();
    void initZoomBox();
    int firstVisibleIndex() const;
    int lastVisibleIndex() const;
    // Columns that fit the width (at least one) and the records they span with one more.
    int visibleColumnCount() const;
    int viewSpan() const;
    // The last record of a view that starts at the log's start.
    int startViewEnd() const;
    // What the status line says about magnify and zoom.
    wxString magnifyText() const;
    bool hasSelection() const { return m_selectionIdx != -1 && m_selectionIdx != m_cursorIdx; }

    // Pointer handling.
    void updatePointerState(const wxPoint& point);
    wxString symbolTitleAt(const wxPoint& point) const;
    void setCursorAtX(int x, bool anchorSelection, bool seekLog);
    void setStockCursor(int id);

    // Key commands, markers and symbol scale.
    void jumpToMarker(bool forward);
    void setSymbolScale(const wxString& name, double scale);
    double getSymbolScale(const wxString& name) const;
    // The command bound to the key, run as a key press would run it; false when unknown.
    bool runKeyCommand(const wxString& command, bool select);
    // A key given anywhere in the graph's window: while the live view is paused, the key bound
    // to the end of the log takes it back to following the ECU. True when it did.
    bool followTheEcuByKey(const wxKeyEvent& event);
    // The key bindings of a fresh tree, for as long as no profile of the target was loaded.
    static std::vector<wxHotKeyManager::Binding> defaultHotKeys();

    // Playback: the graph's own replay steps the cursor through the log at its recorded
    // pace; a replay from elsewhere is followed.
    void togglePlayback();
    bool isPlaying() const { return m_playTimer.IsRunning(); }
    // Puts the cursor on the record and scrolls the view so that it shows it.
    void followRecord(int index);
    // When the whole log is shown and still leaves room at the left, wider columns or a finer
    // resolution make it fill the width; true when the view was changed.
    bool fillWidthWithShortLog();

    MultiGraphProfile* getProfile() const;
    MultiGraphTheme* getTheme() const;
    wxBitmap* getLayerBitmap(int layer) const;
    MVG_ToolbarPanel* getToolbar() const { return m_toolbar; }
    bcButton* getToolbarButton() const { return m_toolbarButton; }
    bcLabel* getHelpLabel() const { return m_helpLabel; }
    const wxString& getCaptionText() const { return m_captionText; }
    wxScrollBar* getScrollBar() const { return m_scrollBar; }
    const std::vector<GraphColumn*>& getColumns() const { return m_columns; }
    LogHistoryBase* getLogHistory() const { return m_logHistory; }
    const wxRect& getGraphRect() const { return m_graphRect; }
    wxRect getStatusLineRect() const;
    AggStatusLine* getStatusBar() const { return m_statusBar; }
    AggToolTip* getToolTip() const { return m_toolTip; }
    bcLabel* getTimeBox() const { return m_timeBox; }
    bool isInitialized() const { return m_initialized; }
    bool needsRedraw() const { return m_needsRedraw; }
    // How often the whole view was built again.
    unsigned getViewResets() const { return m_viewResets; }
    // A redraw waits for its tick.
    bool isTimerRunning() const { return m_refreshTimer.IsRunning(); }

    // What the other parts of the graph read and write by name.
    LogHistoryBase* m_logHistory = nullptr;
    int m_profileId = 1;
    int m_themeId = 1;
    int m_recordCount = -1;
    int m_minRecordCount = 4;
    bool m_initialized = false;
    bool m_symbolsRequested = false;
    std::vector<GraphColumn*> m_columns;
    int m_magnifyRatio = 1;
    int m_resolution = -1;
    std::vector<std::pair<int, int>> m_magnifyHistory;
    int m_cursorIdx = -1;
    int m_selectionIdx = -1;
    bool m_locked = true;
    int m_lockedLength = 0;
    int m_scrollBarPos = 0;

    int m_cellSeparator = 0;
    int m_captionSize = 0;
    int m_scrollBarSize = 0;
    int m_timeRulerBarSize = 0;
    int m_statusBarSize = 0;
    int m_summaryBarSize = 0;
    int m_maxMagnify = 1;
    int m_magnifySteps = 1;
    double m_numberValueStroke = 0.0;
    double m_numberValueHeight = 0.0;
    double m_titleStroke = 0.0;
    double m_titleHeight = 0.0;
    double m_limitValsStroke = 0.0;
    double m_limitValsHeight = 0.0;
    int m_cursorWidth = 0;
    int m_cursorSmallStep = 1;
    int m_cursorAccel = 1;
    int m_dataWidthLimitForVerticalLines = 0;
    int m_minDataSize = 1;

    int m_toolbarHeight = kToolbarHeight;
    int m_sizeCursorWidth = 22;
    wxRect m_graphRect;
    int m_lastClientWidth = 0;
    int m_lastClientHeight = 0;
    int m_captionTextWidth = 0;
    // The caption as last drawn: the keys that show the help card here.
    wxString m_captionText;
    std::map<int, wxBitmap*> m_layerBitmaps;
    std::map<wxString, NumValueBoxes*> m_valueBoxes;
    std::map<wxString, wxRegion> m_symbolTitleRegions;
    std::map<wxString, int16_t> m_symbolShifts;
    std::map<long, wxVariantHash> m_symbolExtras;
    std::map<wxString, wxVariantHash> m_symbolStats;
    std::map<wxString, std::map<int, double>> m_statValueCache;
    wxString m_selectedSymbol;
    wxString m_hoverSymbol;
    wxString m_popupSymbol;
    uint32_t m_pointerState = 0;
    int m_cursorId = -1;
    int m_hoverSummaryMarker = -1;
    std::map<int, wxRect> m_summaryMarkerRects;
    bool m_keyZoomPending = false;
    std::map<int, wxVariantHash> m_markers;
    std::map<int, wxArrayInt> m_markerRecords;
    bool m_needsRedraw = false;
    int m_refreshPeriod = 20;
    // From the first view on, a change's redraw is ticked; stopped with the graph.
    bool m_repaintTicks = false;
    RangeList m_searchResults;
    bcProgressDialog* m_statProgress = nullptr;

protected:
    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    // Instead of painting: the repaint tick draws the layers within one refresh period.
    void requestRedraw();
    // The graph's own area again, not the tool bar window over it.
    void refreshAroundToolbar();
    void OnPaint(wxPaintEvent& event);
    void OnToolbarButton(wxCommandEvent& event);
    void OnUpdateViewer(UpdateViewerEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnStatisticsDone(GeneralEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnPlayTimer(wxTimerEvent& event);
    void OnSearchResultSelected(GeneralEvent& event);
public:
    void OnRightDown(wxMouseEvent& event);
    void OnPopupMenuCommand(wxCommandEvent& event);
    void OnPopupMenuSelectProfile(wxCommandEvent& event);
    void OnPopupMenuSelectTheme(wxCommandEvent& event);
    void OnPopupMenuSelectSymbol(wxCommandEvent& event);
    void OnPopupMenuSelectSymbolDesc(wxCommandEvent& event);
    void OnPopupMenuShowMarker(wxCommandEvent& event);
    void OnSymbolStatResult(GeneralEvent& event);
    // True when the markers were changed (the dialog ended with OK).
    bool openMarkerSettings();

    // The graph takes its keys itself: the tool strip and buttons it holds would otherwise make
    // the toolkit pass its focus on to them, so that a click on the plot left the keys there.
    void SetCanFocus(bool canFocus) override;

protected:
    void OnSetFocus(wxFocusEvent& event);

private:
    // The records of both marker kinds from the history; true when they changed.
    bool loadMarkerRecords();
    // True while a window of the program other than the graph's own has the keyboard.
    bool anotherWindowIsActive() const;
    // On a notebook page other than the one in front: taking the keys would bring that page forward.
    bool onAPageBehind() const;
    // A stored map's value by key: a missing or null value, or one that does not convert,
    // reads as the fallback (false, an empty text).
    static bool readDouble(const wxVariantHash& map, const char* key, double& out);
    static long readLong(const wxVariantHash& map, const char* key, long fallback);
    static bool readFlag(const wxVariantHash& map, const char* key, bool fallback);
    static wxString readText(const wxVariantHash& map, const char* key);
    // The line width of a theme without one: the shipped default theme's.
    static constexpr double kFallbackLineWidth = 1.0;
    // While the group is edited the graph leaves the pointer and the keys to the editor.
    bool inEditMode() const;
    // The symbol after or before the selected one through the lanes, wrapping at the ends.
    wxString neighbourSymbol(bool forward) const;
    // A field of the symbol's gauge descriptor, found by the descriptor's id when the symbol
    // has one, else by the symbol's name; null without a descriptor store.
    wxVariant descriptorField(const wxVariantHash& symbol, const wxString& field) const;
    // A key command: a cursor key does nothing while the cursor keys are unlocked; run
    // answers whether the graph wants a repaint.
    struct KeyCommand
    {
        bool movesCursor;
        bool (*run)(MultiValueGraph& graph, bool select);
    };
    // Every key command by name, built once.
    static const std::map<wxString, KeyCommand>& keyCommands();
    // The two halves of that table: moving about the log, and acting on what is shown.
    static std::map<wxString, KeyCommand> cursorAndZoomCommands();
    static std::map<wxString, KeyCommand> symbolAndToolCommands();
    // The selected symbol scaled or moved by a key; false without a selected symbol.
    bool scaleSelectedSymbol(double step);
    bool offsetSelectedSymbol(int steps);
    // Where a cursor key found the view: the record count, the step between columns, the
    // shown records, the records a view spans and the margin at which the view follows.
    struct CursorStep
    {
        int count;
        int r;
        int first;
        int last;
        int span;
        int margin;
    };
    // The view moved after the cursor by a part of its width: columns added on the side it
    // moves to and dropped on the other; false when the log leaves less than a column.
    bool stepViewLeft(const CursorStep& step);
    bool stepViewRight(const CursorStep& step);
    // The view rebuilt around a cursor that stood outside it.
    void recentreView(const CursorStep& step);
    // The new view kept inside the log and the cursor inside the view.
    void clampCursorView(const CursorStep& step, int& newStart, int& newEnd);
    // The columns placed, the cursor snapped and the layers a cursor move touches rebuilt.
    void finishCursorMove(bool viewMoved, bool extendSelection);
    struct ColumnPlan;
    struct RecordValues;
    std::unique_ptr<ColumnPlan> makeColumnPlan();
    // The strips a rendering pass has drawn, emptied for every pass; its buffers stay, so
    // that a page scroll makes no large block anew.
    std::unique_ptr<StripMemo> m_stripMemo;
    GraphColumn* renderPlannedColumn(const ColumnPlan& plan, wxAgg& canvas, const RecordValues& record,
                                     const RecordValues& previous);
    // Columns of the records that the source hands to its reader one after the other, each
    // drawn against the one before. A column takes over the map of a record handed with its
    // owner, else it keeps the values it shows.
    using RecordReader = std::function<void(const DoubleHash* record, std::unique_ptr<DoubleHash>* owner)>;
    using RecordSource = std::function<void(const RecordReader&)>;
    void renderRecords(const RecordSource& source, std::vector<GraphColumn*>* target);
    // The records of the indexes from the history, as the columns of the view.
    void renderFetched(const std::vector<int>& indexes);
    static int columnTimeMs(const GraphColumn* column);
    static int secondsToMs(double seconds);
    // The canvas's top rows of the column's width as the symbol's strip at y.
    static void storeStrip(GraphColumn& column, const wxString& name, const wxAgg& canvas, int cw, int height, int y);
    void loadViewSettings();
    void saveViewSettings();
    // The records from..to (to included) at the resolution's step, with the predecessor of
    // from; indexes outside the log are left out.
    void fetchRecords(int from, int to, LogRecordMaps& records);
    void fetchIndexes(int from, int to, std::vector<int>& indexes) const;
    // Every column replaced by those rendered for the records from..to.
    void replaceColumns(int from, int to);
    // The same for a view that moves at its zoom: the columns it still shows stay as they are.
    void moveColumns(int from, int to);
    void deleteAllColumns();
    // The log history follows the cursor when the toolbar's toggle asks for it.
    void seekLogToCursor();
    void selectSymbol(const wxString& name);
    // The symbol refresh after a scale or shift change.
    void refreshSymbols();
    void searchInLog(const wxString& symbol);
    // What one statistics pass reads and fills; the worker touches nothing else of the graph.
    struct StatPass
    {
        wxVariantHash request;
        bool allSymbols = false;
        int recordCount = 0;
        std::map<wxString, std::map<int, double>> known;
        std::map<wxString, std::map<int, double>> fetched;
        std::map<wxString, wxVariantHash> figures;
    };
    void runStatPass(std::unique_ptr<StatPass> pass);
    void startNextStatPass();
    // Merges the ended pass's values on the GUI thread and starts a waiting one.
    void finishStatPass();
    // Forgets cached values when the history was cleared or another log was loaded.
    void checkStatCacheOrigin();
    void connectMenuItem(wxMenu* menu, int id, void (MultiValueGraph::*handler)(wxCommandEvent&));
    void disconnectMenuItems();
    // A radio item for each stored record (profiles, themes), the current one checked; ids
    // maps the items to the records.
    wxMenu* createStoredRecordMenu(const wxVariantHashArray& list, int current,
                                   void (MultiValueGraph::*handler)(wxCommandEvent&), std::map<int, int>& ids);
    // The launcher for a new editor window; null when the named one is open (it gets the
    // focus instead) or when no launcher is registered.
    MVG_EditorLauncherIF* launcherForEditor(const char* windowName, const char* caller);
    std::unique_ptr<ThreadProcessFunc<MultiValueGraph>> m_statWorker;
    std::unique_ptr<StatPass> m_statPass;
    std::vector<std::unique_ptr<StatPass>> m_statQueue;
    wxString m_statLogName;
    int m_statLogCount = -1;
    std::vector<std::pair<int, void (MultiValueGraph::*)(wxCommandEvent&)>> m_menuConnections;
    void setLayerBitmap(int layer, wxBitmap* bitmap);
    // The stock cursor of m_cursorId, the default one for a negative id.
    void showCursorById(int id);
    // Off until the graph is initialised and while it renders: its keys then pass on.
    void enableKeys(bool enable);
    // The value range of the symbol, fetched once per cache lifetime from its gauge descriptor.
    void symbolRange(const wxVariantHash& symbol, double& minValue, double& maxValue);

    wxTimer m_refreshTimer;
    wxTimer m_playTimer;
    // The last "rtidx" the live data carried, so that only a change of it is followed.
    int m_lastLiveIndex = -1;
    bool m_liveIndexKnown = false;
    // While the search dialog runs: its pass shows its first record for a moment, which is no
    // record to follow.
    bool m_searchRunning = false;
    // Set when the live values were withdrawn, cleared by the next live records; the cursor
    // then.
    bool m_liveWithdrawn = false;
    int m_withdrawnAt = -1;
    // When the values were withdrawn, in ms of the wall clock.
    long long m_withdrawnAtMs = 0;
    std::vector<LiveBreak> m_liveBreaks;
    // The column where the break before that record shows; null when it is out of view.
    const GraphColumn* liveBreakColumn(int record) const;
    // The history's records when the values were withdrawn: only more bring the link back.
    int m_withdrawnRecords = 0;
    // The live view stands where the user took it while new records come; the status line says so.
    bool m_livePaused = false;
    // Whether a live view built anew goes on from the newest record: the graph it replaces
    // followed the ECU (stored with the view), or no live view stood anywhere else.
    bool m_followLive = true;
    // While the ECU feeds the history the graph takes its new length at every push of the live
    // values, however many came, up to one take a kLiveTakePeriodMs: its value boxes read what
    // the gauges read.
    bool m_liveLengthPending = false;
    // When the last take began, in ms of the wall clock, and what it cost.
    long long m_liveTakenAtMs = 0;
    int m_liveTakeCostMs = 0;
    wxTimer m_liveTakeTimer{this, ID_LIVE_TAKE_TIMER};
    // takeLiveLength, timed.
    void takeLiveRecords();
    void takeLiveLength();
    void OnLiveTakeTimer(wxTimerEvent& event);
    // What new records change of a view; the time ruler too when the columns were drawn again,
    // the summary bar unless the cursor's move after draws it.
    void takeInGrownHistory(bool columnsRedrawn, bool summaryBar);
    unsigned m_viewResets = 0;
    // Waits for the time between the cursor's record and the next column's.
    void schedulePlayStep();
    wxHotKeyManager* m_hotKeyManager = nullptr;
    AggToolTip* m_toolTip = nullptr;
    AggStatusLine* m_statusBar = nullptr;
    MVG_ToolbarPanel* m_toolbar = nullptr;
    bcButton* m_toolbarButton = nullptr;
    wxScrollBar* m_scrollBar = nullptr;
    // While held, the bar is set once, when the last hold ends, with the values then: a step
    // that sets it several times sets it only once.
    struct ScrollBarHold
    {
        explicit ScrollBarHold(MultiValueGraph& graph);
        ~ScrollBarHold();
        ScrollBarHold(const ScrollBarHold&) = delete;
        ScrollBarHold& operator=(const ScrollBarHold&) = delete;
        MultiValueGraph& m_graph;
    };
    int m_scrollBarHolds = 0;
    bool m_scrollBarHeld = false;
    bcLabel* m_helpLabel = nullptr;
    // The card is drawn when first shown: most graphs never show it.
    bool m_helpBuilt = false;
    // The card's rows: a command's title and the keys that reach it here.
    std::vector<std::pair<wxString, wxString>> m_helpRows;
    static constexpr int kHelpCardMargin = 4;
    static constexpr int kHelpCardColumnGap = 16;
    bcLabel* m_timeBox = nullptr;
    // The time ruler's and the summary bar's canvases, drawn into again while their sizes stay.
    std::unique_ptr<wxAgg2> m_rulerCanvas;
    std::unique_ptr<wxAgg2> m_summaryCanvas;
    // The value boxes' scratch canvas with the height and stroke of its face.
    wxAgg2* valueBoxCanvas(int width, int height, double fontHeight);
    std::unique_ptr<wxAgg2> m_boxCanvas;
    std::pair<double, double> m_boxCanvasFont{-1.0, -1.0};
    bool m_boxCanvasHasFont = false;
    // How often the summary bar was drawn.
    unsigned m_summaryDraws = 0;
    // The status line at the bottom edge with its margin.
    void placeStatusBar();
    // The theme colour, the null colour when the theme or the key is missing.
    wxColour themeColour(const wxString& key) const;
    // Number format and unit of the symbol, fetched once per cache lifetime.
    void symbolFormat(const wxVariantHash& symbol, wxString& format, wxString& unit);
    bool m_keysEnabled = false;
    wxArrayString m_requestedSymbols;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(MultiValueGraph);
    wxDECLARE_EVENT_TABLE();
};
