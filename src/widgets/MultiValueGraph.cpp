/*
 * Draws a scrollable graph of a recorded log, with one lane per profile node, out of cached layer
 * bitmaps that OnPaint stacks on each other. InitGauge counts the records, lays out the window,
 * builds the first columns and starts the refresh timer; later changes redraw the layers they
 * touch and set m_needsRedraw, which the timer turns into a repaint. Positions are record indexes:
 * m_columns holds the shown records in order, and m_cursorIdx and m_selectionIdx point into the
 * log, not into the columns. Sizes come from the theme, so loadThemeParameters has to run before
 * layout, and the backdrop has to be drawn before code that uses its measured title and caption
 * widths.
 */
#include "widgets/MultiValueGraph.h"

#include "bitmapcanvas/AggStatusLine.h"
#include "bitmapcanvas/AggToolTip.h"
#include "bitmapcanvas/TextItem.h"
#include "bitmapcanvas/bcButton.h"
#include "bitmapcanvas/bcLabel.h"
#include "bitmapcanvas/bcMessageDialog.h"
#include "bitmapcanvas/bcProgressDialog.h"
#include "bitmapcanvas/SearchResultDialog.h"
#include "common/BuildVariant.h"
#include "common/DirHelper.h"
#include "common/GeneralEvent.h"
#include "common/QuorContext.h"
#include "common/ThreadProcessFunc.h"
#include "common/Logger.h"
#include "common/UpdateViewerEvent.h"
#include "common/UserLog.h"
#include "common/wxRealRect.h"
#include "config/ConfigFile.h"
#include "drawing/DrawHelper.h"
#include "drawing/wxAgg.h"
#include "drawing/wxAgg2.h"
#include "platform/wxKeyBind.h"
#include "realtime/RTDataMgrBase.h"
#include "widgets/GaugeDescManager.h"
#include "widgets/GaugeGroupManagerIF.h"
#include "widgets/GaugeProperties.h"
#include "widgets/GraphColumn.h"
#include "widgets/MVG_EditorLauncherIF.h"
#include "widgets/MarkerSettingsDialog.h"
#include "widgets/MVG_ToolbarPanel.h"
#include "widgets/MultiGraphDescManager.h"
#include "widgets/MultiGraphProfile.h"
#include "widgets/MultiGraphTheme.h"
#include "widgets/NamedWindows.h"
#include "widgets/NumValueBoxes.h"
#include "widgets/QUORGaugeDesc.h"
#include "widgets/SearchDialog.h"
#include "widgets/wxHotKeyManager.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/stopwatch.h>
#include <wx/thread.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

// Registers the class for creation by name, which goes through the default constructor and
// therefore needs one.
wxIMPLEMENT_DYNAMIC_CLASS(MultiValueGraph, QuorWidgetBase);

// Key-down and character events are not in this table because connectKeys binds them once the
// graph has data. The viewer, statistics and symbol events are bound in the constructor. For the
// scroll bar's thumb the release is handled but not the tracking, so dragging it moves the view
// when it is let go.
wxBEGIN_EVENT_TABLE(MultiValueGraph, QuorWidgetBase)
    EVT_SIZE(MultiValueGraph::OnSize)
    EVT_PAINT(MultiValueGraph::OnPaint)
    EVT_TIMER(MultiValueGraph::ID_REFRESH_TIMER, MultiValueGraph::OnTimer)
    EVT_TIMER(MultiValueGraph::ID_PLAY_TIMER, MultiValueGraph::OnPlayTimer)
    EVT_MOUSEWHEEL(MultiValueGraph::OnMouseWheel)
    EVT_BUTTON(MultiValueGraph::ID_TOOLBAR_BUTTON, MultiValueGraph::OnToolbarButton)
    EVT_KEY_UP(MultiValueGraph::OnKeyUp)
    EVT_MOTION(MultiValueGraph::OnMotion)
    EVT_LEFT_DOWN(MultiValueGraph::OnLeftDown)
    EVT_LEFT_UP(MultiValueGraph::OnLeftUp)
    EVT_LEAVE_WINDOW(MultiValueGraph::OnLeaveWindow)
    EVT_ENTER_WINDOW(MultiValueGraph::OnEnterWindow)
    EVT_RIGHT_DOWN(MultiValueGraph::OnRightDown)
    EVT_SET_FOCUS(MultiValueGraph::OnSetFocus)
    EVT_MENU_RANGE(MultiValueGraph::MVG_MENU_ID_DESC_EDITOR_PROFILE, MultiValueGraph::MVG_MENU_ID_LAST,
                   MultiValueGraph::OnPopupMenuCommand)
    EVT_COMMAND_SCROLL_TOP(MultiValueGraph::ID_SCROLLBAR, MultiValueGraph::OnScroll)
    EVT_COMMAND_SCROLL_BOTTOM(MultiValueGraph::ID_SCROLLBAR, MultiValueGraph::OnScroll)
    EVT_COMMAND_SCROLL_LINEUP(MultiValueGraph::ID_SCROLLBAR, MultiValueGraph::OnScroll)
    EVT_COMMAND_SCROLL_LINEDOWN(MultiValueGraph::ID_SCROLLBAR, MultiValueGraph::OnScroll)
    EVT_COMMAND_SCROLL_PAGEUP(MultiValueGraph::ID_SCROLLBAR, MultiValueGraph::OnScroll)
    EVT_COMMAND_SCROLL_PAGEDOWN(MultiValueGraph::ID_SCROLLBAR, MultiValueGraph::OnScroll)
    EVT_COMMAND_SCROLL_THUMBRELEASE(MultiValueGraph::ID_SCROLLBAR, MultiValueGraph::OnScroll)
wxEND_EVENT_TABLE()

namespace
{
// Used where a theme lacks a size key: the shipped default theme's values, so that a partial
// theme still lays the graph out with positive sizes.
struct ThemeSizeFallbacks
{
    // Enters the lane height as well as the line thickness: layoutChildren, drawBackdrop and
    // updateValueBoxes each subtract it once from the room for the lanes.
    static constexpr long cellSeparator = 4;
    static constexpr double numberValueStroke = 1.0;
    static constexpr double numberValueHeight = 12.0;
    static constexpr double titleStroke = 1.0;
    static constexpr double titleHeight = 11.0;
    static constexpr double limitValsStroke = 0.8;
    static constexpr double limitValsHeight = 9.0;
    static constexpr long cursorSmallStep = 1;
    static constexpr long cursorAccel = 10;
    // Column width in pixels from which drawTimeRuler adds vertical lines: with 6, a 5 pixel
    // column gets none and a 6 pixel column does.
    static constexpr long dataWidthLimit = 6;
    static constexpr long captionSize = 24;
    static constexpr long timeRulerBarSize = 20;
    static constexpr long scrollBarSize = 16;
    static constexpr long statusBarSize = 20;
    static constexpr long summaryBarSize = 40;
    // A double in the theme, but cut to whole pixels when loaded, so a theme value of 2.9 gives a
    // 2 pixel cursor.
    static constexpr double cursorWidth = 2.0;
    static constexpr long maxMagnify = 16;
    // Floor for the column width, applied in columnWidth and in the ratio that initView picks for
    // a short log.
    static constexpr long minDataSize = 1;
    static constexpr long magnifySteps = 1;
};

// Accepts a complete decimal number and nothing else: "12" gives 12, while "12a" and an empty text
// give 1. Zero and negative numbers pass through unchanged.
int decimalOr1(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) ? static_cast<int>(value) : 1;
}
} // namespace

// A missing or null entry returns false and leaves out as it was, so callers set their default in
// out beforehand, as valueBoxText does with a scale of 1.0.
bool MultiValueGraph::readDouble(const wxVariantHash& map, const char* key, double& out)
{
    const auto found = map.find(key);
    if (found == map.end() || found->second.IsNull())
        return false;
    return found->second.Convert(&out);
}

// When the conversion fails the fallback itself is returned, not whatever the attempt may have
// left in value.
long MultiValueGraph::readLong(const wxVariantHash& map, const char* key, long fallback)
{
    const auto found = map.find(key);
    long value = fallback;
    if (found == map.end() || found->second.IsNull() || !found->second.Convert(&value))
        return fallback;
    return value;
}

// Same rules as readLong. A stored number converts too: 0 reads as false and 1 as true, so a flag
// saved as a number still works.
bool MultiValueGraph::readFlag(const wxVariantHash& map, const char* key, bool fallback)
{
    const auto found = map.find(key);
    bool value = fallback;
    if (found == map.end() || found->second.IsNull() || !found->second.Convert(&value))
        return fallback;
    return value;
}

// Missing, null and stored empty text all come back as an empty string. Code that must tell them
// apart looks the key up itself, as drawBackdrop does for "customtitle".
wxString MultiValueGraph::readText(const wxVariantHash& map, const char* key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->second.IsNull())
        return wxString();
    return found->second.MakeString();
}

bool MultiValueGraph::inEditMode() const
{
    return m_groupManager != nullptr && m_groupManager->isEditMode();
}

// Creates no tool bar, scroll bar or labels. The destructor therefore tests m_toolbar before it
// saves settings, and topReserve tests it before asking whether it is shown.
MultiValueGraph::MultiValueGraph() : m_refreshTimer(this, ID_REFRESH_TIMER), m_playTimer(this, ID_PLAY_TIMER)
{
    for (int layer = 1; layer <= 10; ++layer)
        m_layerBitmaps[layer] = nullptr;
}

MultiValueGraph::MultiValueGraph(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                 GaugeDescManager* descManager, GaugeProperties& properties, LogHistoryBase* logHistory)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties),
      m_refreshTimer(this, ID_REFRESH_TIMER),
      m_playTimer(this, ID_PLAY_TIMER)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also keeps the system from erasing
    // the background before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    BitmapCanvasParentBase::init(this);
    Bind(wxEVT_UPDATE_VIEWER, &MultiValueGraph::OnUpdateViewer, this);
    // Both results arrive as the same event type and are told apart by the id given as the last
    // argument, so the two ids must differ.
    Bind(wxEVT_GENERAL, &MultiValueGraph::OnStatisticsDone, this, EVENT_STATISTICS_DONE);
    Bind(wxEVT_GENERAL, &MultiValueGraph::OnSymbolStatResult, this, EVENT_SYMBOL_STAT_RESULT);
    m_sizeCursorWidth = 22;
    setQuiet(true);
    Logger::logMessage(0, "MultiValueGraph::MultiValueGraph() in line:%d m_sizeCursorWidth=%i", __LINE__,
                       m_sizeCursorWidth);
    // The gauge stores its profile and theme as text. Text that is no number selects id 1 for
    // either of them.
    m_profileId = decimalOr1(properties.descriptor);
    m_themeId = decimalOr1(properties.theme);
    m_cursorId = -1;
    // The slots are set to null before anything can draw, so that setLayerBitmap finds either null
    // or a bitmap it may delete.
    for (int layer = 1; layer <= 10; ++layer)
        m_layerBitmaps[layer] = nullptr;
    // The graph has its own popup menu.
    m_showDescriptorMenu = false;
    m_showThemeMenu = false;
    // Borrowed: the destructor does not delete it, so the history has to outlive the graph.
    m_logHistory = logHistory;
    // Size events can arrive while the child windows are being made. updateLayout ignores them
    // until InitGauge sets this to true.
    m_initialized = false;
    // With fewer than four records InitGauge stops early, OnPaint shows the backdrop alone, and
    // drawBackdrop writes an error text into it.
    m_minRecordCount = 4;
    m_hoverSummaryMarker = -1;
    // -1 means not counted yet: recordCount then asks the history at each call. InitGauge stores
    // the real count.
    m_recordCount = -1;
    m_scrollBarPos = 0;

    wxHotKeyManager::setDefaultProfile("MultiValueGraph", defaultHotKeys());
    m_hotKeyManager = new wxHotKeyManager(this);
    m_statusBar = new AggStatusLine();
    m_statusBar->setOwner(this);
    m_toolTip = new AggToolTip();
    m_symbolsRequested = false;
    m_locked = true;
    m_keyZoomPending = false;
    m_pointerState = 0;
    // -1 means no selection. Otherwise the selection runs between this record and the cursor, in
    // either direction.
    m_selectionIdx = -1;
    m_cursorIdx = -1;

    m_toolbar = new MVG_ToolbarPanel(this);
    m_scrollBar = new wxScrollBar(this, ID_SCROLLBAR, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_scrollBar->Hide();
    m_toolbarButton = new bcButton(this, ID_TOOLBAR_BUTTON, "Open toolbar", wxPoint(10, 50), wxDefaultSize, 1029);
    m_toolbarButton->setPropertyVariant(2003, wxColour(0, 0, 0, 255), false);
    // Milliseconds between two looks at m_needsRedraw, which limits the graph's own repaint
    // requests to about 50 a second.
    m_refreshPeriod = 20;
    m_needsRedraw = false;

    // Writes to the tool bar and to the label of the toolbar button, so it has to come after both
    // are created.
    loadViewSettings();

    m_helpLabel = new bcLabel(this, -1, wxString(), wxPoint(20, properties.height + 20), wxSize(10, 10), 17);
    m_helpLabel->Hide();
    m_helpLabel->setPropertyVariant(bcLabel::PROP_FILL, wxColour(255, 255, 255, 240), false);
    m_timeBox = new bcLabel(this, -1, wxString(), wxDefaultPosition, wxDefaultSize, 13);
    // Reads the hot key manager and fills the help label, so both must exist by now.
    buildHelpText();
}

// Takes things down in order of dependence: timers first, so that no tick reaches a half destroyed
// graph, then the statistics pass, then settings, and after them the objects the graph owns.
MultiValueGraph::~MultiValueGraph()
{
    m_refreshTimer.Stop();
    m_playTimer.Stop();
    // The pass reads the history and its own record: it must be over before they go.
    for (int wait = 0; m_statWorker != nullptr && m_statWorker->isRunning() && wait < 5000; ++wait)
        wxMilliSleep(1);
    // The loop above gives up after 5000 sleeps of at least one millisecond, so closing can block
    // for five seconds or more. A pass that is still running after that is stopped.
    if (m_statWorker != nullptr && m_statWorker->isRunning())
        m_statWorker->stop();
    m_statQueue.clear();
    if (m_statProgress != nullptr)
        m_statProgress->Destroy();
    m_statProgress = nullptr;
    disconnectMenuItems();
    // Does nothing when the keys were never connected, as after an InitGauge that found too few
    // records.
    connectKeys(false);
    // Has to run while the tool bar exists, because the refresh toggle and the tool bar's
    // visibility are read from it. Child windows are destroyed later, in the base class.
    if (m_toolbar != nullptr)
        saveViewSettings();
    // m_columns owns its columns; whoever empties the list deletes them first, as initView does
    // too.
    for (GraphColumn* column : m_columns)
        delete column;
    m_columns.clear();
    m_symbolExtras.clear();
    delete m_statusBar;
    m_statusBar = nullptr;
    delete m_toolTip;
    m_toolTip = nullptr;
    delete m_hotKeyManager;
    m_hotKeyManager = nullptr;
    for (int layer = 1; layer <= 10; ++layer)
    {
        delete m_layerBitmaps[layer];
        m_layerBitmaps[layer] = nullptr;
    }
    clearValueBoxes();
}

// Restores the last view, or marks it as absent so that initView works out a new one. The defaults
// are put into the hash before loading and repeated as fallbacks when reading.
void MultiValueGraph::loadViewSettings()
{
    wxVariantHash settings;
    settings["refreshgauges"] = true;
    settings["showtoolbar"] = true;
    if (loadProperties(settings) != 0)
    {
        // A load that reports failure leaves no usable view. The ratio is raised to 1 further
        // down, while the resolution stays at -1, which makes initView fit the log to the window.
        m_magnifyRatio = -1;
        m_resolution = -1;
        m_cursorIdx = -1;
    }
    else
    {
        // Zero stands for a value that was not stored. A resolution of 0 is treated by initView
        // like -1: no stored view.
        m_magnifyRatio = static_cast<int>(readLong(settings, "magnifyratio", 0));
        m_resolution = static_cast<int>(readLong(settings, "resolution", 0));
        m_cursorIdx = static_cast<int>(readLong(settings, "cursoridx", 0));
    }
    const bool showToolbar = readFlag(settings, "showtoolbar", true);
    m_toolbar->Show(showToolbar);
    m_toolbar->setToolState("refreshgauges", wxVariant(readFlag(settings, "refreshgauges", true)));
    m_scrollBarPos = static_cast<int>(readLong(settings, "scrollbarpos", 0));
    m_toolbarButton->setLabel(showToolbar ? "Close toolbar" : "Open toolbar");
    // Must precede the limits below, because m_maxMagnify comes from the theme.
    loadThemeParameters();
    if (m_magnifyRatio > m_maxMagnify)
        m_magnifyRatio = m_maxMagnify;
    // Tested after the upper limit on purpose of order: a theme with a maximum of 0 first pulls
    // the ratio down to 0, and this line brings it back to 1.
    if (m_magnifyRatio < 1)
        m_magnifyRatio = 1;
    m_toolbarHeight = kToolbarHeight;
}

// The key names must match those read in loadViewSettings and initMarkerKinds. The two marker
// flags are taken from m_markers, into which initMarkerKinds put the loaded values.
void MultiValueGraph::saveViewSettings()
{
    wxVariantHash settings;
    settings["magnifyratio"] = static_cast<long>(m_magnifyRatio);
    settings["resolution"] = static_cast<long>(m_resolution);
    settings["cursoridx"] = static_cast<long>(m_cursorIdx);
    settings["refreshgauges"] = m_toolbar->getToolState("refreshgauges");
    settings["showtoolbar"] = m_toolbar->IsShown();
    settings["showusermarker"] = readFlag(m_markers[1], "show", true);
    settings["showstaticmarker"] = readFlag(m_markers[2], "show", true);
    settings["scrollbarpos"] = static_cast<long>(m_scrollBarPos);
    saveProperties(settings);
}

// Looked up at each call instead of being kept, so a changed profile is seen at the next use. Null
// when there is no descriptor manager or store, or when the store returns none for the id; callers
// have to test it.
MultiGraphProfile* MultiValueGraph::getProfile() const
{
    MultiGraphDescManager* store = m_descManager != nullptr ? m_descManager->getMultiGraphDescManager() : nullptr;
    return store != nullptr ? store->getProfile(m_profileId) : nullptr;
}

MultiGraphTheme* MultiValueGraph::getTheme() const
{
    MultiGraphDescManager* store = m_descManager != nullptr ? m_descManager->getMultiGraphDescManager() : nullptr;
    return store != nullptr ? store->getTheme(m_themeId) : nullptr;
}

// Copies the theme's sizes into members, which layout and drawing read from then on. A theme
// change therefore has no effect on sizes until this runs again, as resetView does.
void MultiValueGraph::loadThemeParameters()
{
    // Stands in when no theme is found, so the lookups below end in the fallbacks. It has to live
    // as long as the reference that may point to it.
    const MultiGraphTheme empty;
    const MultiGraphTheme* held = getTheme();
    const MultiGraphTheme& theme = held != nullptr ? *held : empty;
    using F = ThemeSizeFallbacks;
    m_cellSeparator = static_cast<int>(theme.getLong("cellseparator", F::cellSeparator));
    m_numberValueStroke = theme.getDouble("numbervaluestroke", F::numberValueStroke);
    m_numberValueHeight = theme.getDouble("numbervalueheight", F::numberValueHeight);
    m_titleStroke = theme.getDouble("titlestroke", F::titleStroke);
    m_titleHeight = theme.getDouble("titleheight", F::titleHeight);
    m_limitValsStroke = theme.getDouble("limitvalsstroke", F::limitValsStroke);
    m_limitValsHeight = theme.getDouble("limitvalsheight", F::limitValsHeight);
    m_cursorSmallStep = static_cast<int>(theme.getLong("cursorsmallstep", F::cursorSmallStep));
    m_cursorAccel = static_cast<int>(theme.getLong("cursoraccel", F::cursorAccel));
    m_dataWidthLimitForVerticalLines =
        static_cast<int>(theme.getLong("datawidthlimit_for_verticallines", F::dataWidthLimit));
    m_captionSize = static_cast<int>(theme.getLong("captionsize", F::captionSize));
    m_timeRulerBarSize = static_cast<int>(theme.getLong("timerulerbarsize", F::timeRulerBarSize));
    m_scrollBarSize = static_cast<int>(theme.getLong("scrollbarsize", F::scrollBarSize));
    m_statusBarSize = static_cast<int>(theme.getLong("statusbarsize", F::statusBarSize));
    m_summaryBarSize = static_cast<int>(theme.getLong("summarybarsize", F::summaryBarSize));
    m_cursorWidth = static_cast<int>(theme.getDouble("cursorwidth", F::cursorWidth));
    m_maxMagnify = static_cast<int>(theme.getLong("maxmagnify", F::maxMagnify));
    m_minDataSize = static_cast<int>(theme.getLong("mindatasize", F::minDataSize));
    m_magnifySteps = static_cast<int>(theme.getLong("magnifysteps", F::magnifySteps));
}

// Height above the lanes. With the fallback sizes it is 24 + 20 = 44 pixels, plus m_toolbarHeight
// while the tool bar is shown. Showing or hiding the tool bar thus moves everything that is placed
// from here.
int MultiValueGraph::topReserve() const
{
    const bool toolbarShown = m_toolbar != nullptr && m_toolbar->IsShown();
    return m_captionSize + m_timeRulerBarSize + (toolbarShown ? m_toolbarHeight : 0);
}

// Height below the lanes: 40 + 20 = 60 pixels with the fallback sizes, or 76 when the scroll bar
// has its own row at the bottom. Position 1 means that row; other values put the bar into the
// caption.
int MultiValueGraph::bottomReserve() const
{
    return m_summaryBarSize + m_statusBarSize + (m_scrollBarPos == 1 ? m_scrollBarSize : 0);
}

// Pixels per column. The magnify ratio counts only above the theme's minimum: ratio 1 with a
// minimum of 3 gives 3.
int MultiValueGraph::columnWidth() const
{
    return std::max(m_magnifyRatio, m_minDataSize);
}

// The count stored by InitGauge wins over the history's, so drawing works with one stable number.
// Zero without a history, which every caller's minimum check then rejects.
int MultiValueGraph::recordCount() const
{
    if (m_logHistory == nullptr)
        return 0;
    if (m_recordCount >= 0)
        return m_recordCount;
    return m_logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME);
}

// The map keeps ownership. A returned pointer is good until the next setLayerBitmap for the same
// layer, so it should be fetched anew for each use.
wxBitmap* MultiValueGraph::getLayerBitmap(int layer) const
{
    const auto found = m_layerBitmaps.find(layer);
    return found != m_layerBitmaps.end() ? found->second : nullptr;
}

// Takes ownership of the bitmap and frees the one it replaces; null empties the layer. Passing the
// bitmap already stored is allowed, and the comparison keeps it from being deleted while it stays
// in the slot.
void MultiValueGraph::setLayerBitmap(int layer, wxBitmap* bitmap)
{
    wxBitmap*& slot = m_layerBitmaps[layer];
    if (slot != bitmap)
        delete slot;
    slot = bitmap;
}

wxRegion MultiValueGraph::GetShape()
{
    const wxSize size = GetClientSize();
    return wxRegion(wxRect(0, 0, size.GetWidth(), size.GetHeight()));
}

wxRegion MultiValueGraph::GetBorderRegion()
{
    return wxRegion(wxRect(0, 0, 1, 1));
}

// Builds a two-column label from the hot key list, titles on the left and keys on the right. Each
// text is put into the label first and measured afterwards, because the position of the right
// column and the final size depend on those measurements.
void MultiValueGraph::buildHelpText()
{
    m_helpLabel->setPropertyDouble(bcLabel::PROP_CORNER_RADIUS, 3.0, false);
    m_helpLabel->setPropertyDouble(bcLabel::PROP_BORDER_WIDTH, 2.0, false);
    HotKeyPairArray pairs;
    m_hotKeyManager->LoadHotKeys(pairs, nullptr);
    wxString titles;
    wxString keys;
    for (const HotKeyPair& pair : pairs)
    {
        titles += pair.title + "\n";
        keys += pair.keys + "\n";
    }
    // The loop ends each line with a line break. The last one is removed so that it does not count
    // as an extra empty line in the measured height.
    if (titles.EndsWith("\n"))
        titles.RemoveLast();
    if (keys.EndsWith("\n"))
        keys.RemoveLast();
    const wxColour black(0, 0, 0, 255);
    // Stored and measured only: the size below draws the label once, with both columns.
    TextItem left(titles, 0, 0, 13.0, wxRealPoint(0, 0), black, 0.0, 0.0, "arial.ttf", 0);
    m_helpLabel->putTextItem(left);
    const wxRect leftRect = m_helpLabel->getTextRect(0);
    TextItem right(keys, 1, 0, 13.0, wxRealPoint(leftRect.GetWidth() + 5, 0), black, 0.0, 0.0, "arial.ttf", 0);
    m_helpLabel->putTextItem(right);
    const wxRect rightRect = m_helpLabel->getTextRect(1);
    // The 15 pixels hold the gap of 5 between the columns and 10 to spare: columns of 100 and 60
    // give a label 175 wide. The left height serves for both columns, since both get one entry per
    // hot key in the same font size.
    m_helpLabel->setSize(wxSize(leftRect.GetWidth() + rightRect.GetWidth() + 15, leftRect.GetHeight() + 5));
    const wxSize client = GetClientSize();
    const wxRealSize size = m_helpLabel->getSize();
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    m_helpLabel->setPosition((client.GetWidth() - width) / 2, (client.GetHeight() - height) / 2);
}

// The name "secl" is added even without a profile, so the list is never empty.
wxArrayString MultiValueGraph::profileSymbolNames() const
{
    wxArrayString names;
    if (MultiGraphProfile* profile = getProfile())
        profile->getSymbolNames(names);
    names.Add("secl");
    return names;
}

// Asks for the symbols once; further calls do nothing until resetProfileSymbols clears the flag.
// Without a manager the flag stays false, so a later call can still make the requests.
void MultiValueGraph::registerSymbols()
{
    if (m_symbolsRequested || m_manager == nullptr)
        return;
    m_requestedSymbols = profileSymbolNames();
    for (const wxString& name : m_requestedSymbols)
        m_manager->requestSymbol(name);
    m_symbolsRequested = true;
}

void MultiValueGraph::releaseProfileSymbols()
{
    if (m_manager == nullptr)
        return;
    // The names requested, not those of the profile now: an editor may have changed it since.
    for (const wxString& name : m_requestedSymbols)
        m_manager->releaseSymbol(name);
    // Emptied so that a second call cannot release the same names again. m_symbolsRequested is
    // left alone here: registerSymbols stays idle until resetProfileSymbols clears it.
    m_requestedSymbols.Clear();
}

// To be called when the profile changes. The old names are released first, from the saved list,
// and the cleared flag lets the next registerSymbols request those of the new profile.
void MultiValueGraph::resetProfileSymbols()
{
    releaseProfileSymbols();
    m_symbolsRequested = false;
    if (m_manager != nullptr)
    {
        m_manager->setViewersChanged();
        m_manager->purgeViewers();
    }
}

// Walks the profile backwards and returns the name that follows the selected one on that walk.
// With nodes {A, B} and {C}, C gives B, and A runs off the end and wraps to C. No selection, or a
// name the profile lacks, gives the last symbol as well.
wxString MultiValueGraph::previousSymbol() const
{
    MultiGraphProfile* profile = getProfile();
    if (profile == nullptr || profile->nodes.empty())
        return wxString();
    const wxString last = profile->getLastSymbolName();
    if (m_selectedSymbol.empty())
        return last;
    bool seen = false;
    // The test comes before the decrement, so the unsigned index ends after 0 without wrapping
    // into the loop body.
    for (size_t n = profile->nodes.size(); n-- > 0;)
    {
        const MultiGraphNode& node = profile->nodes[n];
        for (size_t s = node.symbols.size(); s-- > 0;)
        {
            const wxString name = readText(node.symbols[s], "name");
            if (seen)
                return name;
            if (name == m_selectedSymbol)
                seen = true;
        }
    }
    return last;
}

// The forward twin of previousSymbol: with nodes {A, B} and {C}, B gives C and C wraps to A.
// Symbols are matched by name, so a name used twice is taken at its first place.
wxString MultiValueGraph::nextSymbol() const
{
    MultiGraphProfile* profile = getProfile();
    if (profile == nullptr || profile->nodes.empty())
        return wxString();
    const wxString first = profile->getFirstSymbolName();
    if (m_selectedSymbol.empty())
        return first;
    bool seen = false;
    for (size_t n = 0; n < profile->nodes.size(); ++n)
    {
        const MultiGraphNode& node = profile->nodes[n];
        for (size_t s = 0; s < node.symbols.size(); ++s)
        {
            const wxString name = readText(node.symbols[s], "name");
            if (seen)
                return name;
            if (name == m_selectedSymbol)
                seen = true;
        }
    }
    return first;
}

// The map owns the boxes. updateValueBoxes makes a new one for a name that is not there, so
// clearing is enough to start over.
void MultiValueGraph::clearValueBoxes()
{
    for (auto& entry : m_valueBoxes)
        delete entry.second;
    m_valueBoxes.clear();
}

// Fills the two marker kinds, whose numbers 1 and 2 are also the event kinds InitGauge asks the
// history for. Colours and widths are stored as names of theme entries, not as values; the drawing
// code looks them up, so a new theme applies without coming back here.
void MultiValueGraph::initMarkerKinds()
{
    wxVariantHash stored;
    stored["showusermarker"] = true;
    stored["showstaticmarker"] = true;
    // The result is not tested: both defaults are already in the hash, and readFlag falls back to
    // true.
    loadProperties(stored);
    wxVariantHash& user = m_markers[1];
    user["title"] = wxString("User marker");
    user["show"] = readFlag(stored, "showusermarker", true);
    user["color"] = wxString("summarybar_usermarker_color");
    user["width"] = wxString("summarybar_usermarker_width");
    user["graphwidth"] = wxString("summarybar_usermarker_graphwidth");
    user["graphcolor"] = wxString("summarybar_usermarker_graphcolor");
    wxVariantHash& fixed = m_markers[2];
    fixed["title"] = wxString("Static marker");
    fixed["show"] = readFlag(stored, "showstaticmarker", true);
    fixed["color"] = wxString("summarybar_staticmarker_color");
    fixed["width"] = wxString("summarybar_staticmarker_width");
    fixed["graphwidth"] = wxString("summarybar_staticmarker_graphwidth");
    fixed["graphcolor"] = wxString("summarybar_staticmarker_graphcolor");
}

// Draws one vertical bar per marker kind, as tall as the space between the reserves. It must run
// again whenever the window height, the reserves or the theme change.
void MultiValueGraph::buildMarkerBitmaps()
{
    const MultiGraphTheme empty;
    const MultiGraphTheme* held = getTheme();
    const MultiGraphTheme& theme = held != nullptr ? *held : empty;
    const int height = GetClientSize().GetHeight() - topReserve() - bottomReserve();
    for (auto& kind : m_markers)
    {
        wxVariantHash& settings = kind.second;
        // Rounded up, so a width of 0.5 still gives a bar of one pixel.
        const int width = static_cast<int>(
            std::ceil(theme.getDouble(readText(settings, "graphwidth"), kFallbackLineWidth)));
        const wxColour colour = theme.getColour(readText(settings, "graphcolor"), wxNullColour);
        // Removed before the size check. If there is no room now, no bar of the former height is
        // left behind, and paintMarkers skips a kind without a bitmap.
        settings.erase("bmp");
        if (width <= 0 || height <= 0)
            continue;
        wxAgg canvas(width, height);
        canvas.setBrushColour(colour);
        canvas.fillRect(0, 0, width, height);
        std::unique_ptr<wxBitmap> drawn(canvas.getBitmap());
        wxVariant bitmap;
        // The variant holds its own wxBitmap, which shares the counted image data, so the drawn
        // object can be freed at the end of the pass.
        bitmap << *drawn;
        settings["bmp"] = bitmap;
    }
}

// Puts the bar into a row of its own above the status bar, or into the caption between the toolbar
// button and the time box. The caption case reads the positions of both, so they have to be placed
// first.
void MultiValueGraph::layoutScrollBar()
{
    const wxSize client = GetClientSize();
    if (m_scrollBarPos == 1)
    {
        m_scrollBar->SetSize(0, client.GetHeight() - m_statusBarSize - m_scrollBarSize, client.GetWidth(),
                             m_scrollBarSize);
        return;
    }
    const wxRect button = m_toolbarButton->getRect();
    const wxRect timeBox = m_timeBox->getRect();
    // GetRight is the last pixel inside the button: 1 leads to the first one outside and 4 is the
    // gap. A button ending at 149 and a time box starting at 600 give a bar from 154, 441 pixels
    // wide.
    const int left = button.GetRight() + 1 + 4;
    const int right = timeBox.GetLeft() - 5;
    // At least one pixel, since a narrow window can bring the time box left of the button's end.
    m_scrollBar->SetSize(left, (m_captionSize - m_scrollBarSize) / 2, std::max(1, right - left), m_scrollBarSize);
}

void MultiValueGraph::layoutChildren()
{
    const wxSize client = GetClientSize();
    const int top = topReserve();
    // The area for the lanes. A client height of 600 with the fallback sizes and no tool bar or
    // bottom scroll row gives 600 - 60 - 44 - 4 = 492. The ruler lines, the summary bar's hit
    // areas and the selection band are computed from this rectangle.
    m_graphRect = wxRect(0, top, client.GetWidth(), client.GetHeight() - bottomReserve() - top - m_cellSeparator);
    const wxRealSize timeSize = m_timeBox->getSize();
    // Aligned to the right edge. The box's width changes with its text, so updateTimeBox runs this
    // layout after each new text.
    m_timeBox->setPosition(client.GetWidth() - timeSize.width, (m_captionSize - timeSize.height) / 2);
    const int buttonHeight = static_cast<int>(std::ceil(m_toolbarButton->getSize().height));
    // m_captionTextWidth is measured by drawBackdrop, so the button lands beside the caption text
    // only after the backdrop was drawn.
    m_toolbarButton->setPosition(m_captionTextWidth + 20, (m_captionSize - buttonHeight) / 2);
    // After the time box and the button, whose rectangles it reads.
    layoutScrollBar();
    m_toolbar->SetSize(0, m_captionSize, client.GetWidth(), m_toolbarHeight);
    placeStatusBar();
}

// Maps the log onto the scroll bar, in records. With columns from record 200 to 299 of 1000, the
// position is 200, the thumb and the page are 99 and the range is 1000.
void MultiValueGraph::updateScrollBar()
{
    const int first = m_columns.empty() ? -1 : m_columns.front()->recordIndex;
    const int last = m_columns.empty() ? -1 : m_columns.back()->recordIndex;
    m_scrollBar->SetScrollbar(first, last - first, recordCount(), last - first, true);
}

// Can only start once a history is set. Everything up to the record count check also runs for a
// log that is too short, so that the error is shown in a laid-out window; what follows needs
// columns.
void MultiValueGraph::InitGauge()
{
    if (m_logHistory == nullptr)
        return;
    m_recordCount = m_logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME);
    m_liveIndexKnown = false;
    initStatusBar();
    // Ahead of layoutChildren, which places the toolbar button by the caption width measured here.
    drawBackdrop(wxString());
    layoutChildren();
    makeCursorBitmap();
    m_scrollBar->Show();
    updateScrollBar();
    drawTimeRuler();
    updateSelectionInfo();
    for (int kind : {1, 2})
    {
        // The record numbers of both marker kinds are read once and kept. paintMarkers and
        // drawSummaryBar use these lists and do not go back to the history.
        std::vector<int> records;
        m_logHistory->getEventRecords(records, kind);
        wxArrayInt& stored = m_markerRecords[kind];
        stored.Clear();
        for (int index : records)
            stored.Add(index);
    }
    if (m_logHistory->getFileName().empty())
        m_toolbar->setToolState("enable_refresh_button", wxVariant(false));
    // Has to come before buildMarkerBitmaps and drawSummaryBar, which loop over the kinds set up
    // here.
    initMarkerKinds();
    if (m_manager != nullptr)
        m_manager->purgeViewers();
    // Leaves m_initialized false, the timer stopped and the keys unconnected, so a log that is too
    // short shows its message and does not react to resizing.
    if (recordCount() < m_minRecordCount)
        return;
    initView();
    // The view has columns only now: their ruler and read-out follow them.
    drawTimeRuler();
    updateSelectionInfo();
    refreshValueBoxes(false, false);
    initToolTipStyle();
    buildMarkerBitmaps();
    drawSummaryBar(-1);
    // Makes the first timer tick paint what was prepared above.
    m_needsRedraw = true;
    m_refreshTimer.Start(m_refreshPeriod, wxTIMER_CONTINUOUS);
    // From here on updateLayout and toggleToolbar rebuild the columns as well.
    m_initialized = true;
    connectKeys(true);
    SetFocus();
    Logger::logMessage(0, "initgauge end");
}

// Chooses which records become columns, so that the whole log fits the window if possible. A long
// log is thinned to every step-th record, while a short one gets wider columns.
void MultiValueGraph::initView()
{
    const int count = recordCount();
    if (m_logHistory == nullptr || count < m_minRecordCount)
        return;
    // A stored view (a resolution of 0 counts as none), centred on the stored cursor.
    if (m_resolution >= 1 && m_magnifyRatio >= 1)
    {
        setMagnifyZoom(m_magnifyRatio, m_resolution, true);
        // Stored for a wider log or a narrower window, it may not fill this one.
        fillWidthWithShortLog();
        return;
    }
    const int visible = visibleColumnCount();
    // Records per column. 1000 records and 99 visible columns give a step of 10, so records 0, 10
    // and so on up to 990 become 100 columns. Fewer records than columns give 0, which is handled
    // below.
    int step = count / (visible + 1);
    if (step < 1)
    {
        // Rounded up: the log fills the width, and what the widened columns push out on the
        // left is a scroll away.
        const double ratio = std::ceil(static_cast<double>(visible + 1) / count * std::max(m_minDataSize, 1));
        // With 40 records, 99 visible columns and a minimum width of 1, the ratio is 100 / 40 =
        // 2.5, rounded up to 3. The theme's maximum limits it, and neither bound can fall under 1.
        m_magnifyRatio = std::min(std::max(static_cast<int>(ratio), 1), std::max(m_maxMagnify, 1));
        step = 1;
    }
    std::vector<int> indexes;
    for (int index = 0; index < count; index += step)
        indexes.push_back(index);
    LogRecordMaps records;
    m_logHistory->getRecordsAt(indexes, records);
    // Checked before the members change, so a failed read leaves the old columns and resolution in
    // place.
    if (records.size() < 2)
        return;
    m_resolution = step;
    for (GraphColumn* column : m_columns)
        delete column;
    m_columns.clear();
    renderColumns(records, nullptr);
    composeColumnLayer(true);
    // Starts in the middle of the log. With a step above 1 that record may have no column, which
    // is why the cursor is then snapped to one.
    m_cursorIdx = count / 2;
    snapCursorToColumn();
    if (m_statusBar != nullptr)
        m_statusBar->setItemText("magnify", magnifyText());
    updateScrollBar();
}

// Rebuilds all that depends on the theme or the profile. Sizes are loaded first, then the layout,
// then the columns and layers that are measured against it.
void MultiValueGraph::resetView()
{
    m_hoverSymbol.clear();
    m_symbolTitleRegions.clear();
    loadThemeParameters();
    placeStatusBar();
    layoutChildren();
    clearValueBoxes();
    // Title widths, number formats and units are kept here until cleared. Without this, texts
    // measured in the old font and units of the old profile would stay in use.
    m_symbolExtras.clear();
    rebuildColumns();
    composeColumnLayer(true);
    // Measures the titles again, so it has to come before refreshValueBoxes, which places the
    // boxes behind them. The empty name also drops the selected symbol.
    drawBackdrop(wxString());
    makeCursorBitmap();
    buildMarkerBitmaps();
    // Force wins over positionsOnly, so this both moves the boxes and renders them anew.
    refreshValueBoxes(true, true);
    drawSummaryBar(-1);
    placeStatusBar();
    drawTimeRuler();
    buildSelectionBand();
    m_needsRedraw = true;
    updateScrollBar();
}

// Fits the graph to a new window size. The magnification and the records are kept as far as
// possible: the columns are adjusted, not built from the start as in resetView.
void MultiValueGraph::updateLayout()
{
    if (recordCount() < m_minRecordCount || !m_initialized)
        return;
    clearValueBoxes();
    // Makes drawBackdrop measure the titles again, so it must stay ahead of that call.
    m_symbolExtras.clear();
    drawBackdrop(wxString());
    makeCursorBitmap();
    buildMarkerBitmaps();
    refreshValueBoxes(true, true);
    const wxSize client = GetClientSize();
    placeStatusBar();
    adjustColumnsToWidth();
    // The new width moves every column, the ticks and the summary positions with them.
    drawTimeRuler();
    drawSummaryBar(-1);
    updateScrollBar();
    const wxRealSize help = m_helpLabel->getSize();
    m_helpLabel->setPosition((client.GetWidth() - static_cast<int>(std::ceil(help.width))) / 2,
                             (client.GetHeight() - static_cast<int>(std::ceil(help.height))) / 2);
    layoutChildren();
    m_needsRedraw = true;
    initZoomBox();
    updateZoomBox();
    m_lastClientWidth = client.GetWidth();
    m_lastClientHeight = client.GetHeight();
    const int top = topReserve();
    m_graphRect = wxRect(0, top, client.GetWidth(), client.GetHeight() - bottomReserve() - top - m_cellSeparator);
    // Last, because the band takes its height from m_graphRect and its extent from the adjusted
    // columns.
    buildSelectionBand();
}

// A negative id goes back to the default cursor; other values are taken as wxStockCursor numbers
// without a check.
void MultiValueGraph::showCursorById(int id)
{
    if (id < 0)
        SetCursor(wxNullCursor);
    else
        SetCursor(wxCursor(static_cast<wxStockCursor>(id)));
}

// The flag keeps the calls balanced: binding twice would run OnKeyDown twice for one key. Key-down
// and character events share that handler, so both are connected and disconnected together.
void MultiValueGraph::connectKeys(bool connect)
{
    if (connect == m_keysConnected)
        return;
    if (connect)
    {
        Bind(wxEVT_KEY_DOWN, &MultiValueGraph::OnKeyDown, this);
        Bind(wxEVT_CHAR, &MultiValueGraph::OnKeyDown, this);
    }
    else
    {
        Unbind(wxEVT_KEY_DOWN, &MultiValueGraph::OnKeyDown, this);
        Unbind(wxEVT_CHAR, &MultiValueGraph::OnKeyDown, this);
    }
    m_keysConnected = connect;
}

void MultiValueGraph::toggleToolbar()
{
    const bool show = !m_toolbar->IsShown();
    // Shown or hidden before the rest, since topReserve asks the tool bar for its state and the
    // layers below take their height from that.
    m_toolbar->Show(show);
    m_toolbarButton->setLabel(show ? "Close toolbar" : "Open toolbar");
    layoutChildren();
    drawBackdrop(wxString());
    makeCursorBitmap();
    buildMarkerBitmaps();
    // Before InitGauge has finished there are no columns to rebuild, but the backdrop and layout
    // still have to follow the tool bar.
    if (m_initialized)
    {
        rebuildColumns();
        composeColumnLayer(true);
        refreshValueBoxes(true, true);
        buildSelectionBand();
    }
    m_needsRedraw = true;
}

// Accepts the event and does nothing. As it does not call Skip, the event goes no further.
void MultiValueGraph::OnUpdateViewer(UpdateViewerEvent& /*event*/) {}

void MultiValueGraph::OnSize(wxSizeEvent& event)
{
    updateLayout();
    event.Skip();
}

// Gathers changes: however many layers were redrawn since the last tick, one repaint follows.
// Refresh is told not to erase, because OnPaint covers the window itself.
void MultiValueGraph::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() != ID_REFRESH_TIMER)
        return;
    if (m_needsRedraw)
        Refresh(false);
    m_needsRedraw = false;
}

wxRect MultiValueGraph::getStatusLineRect() const
{
    return m_statusBar != nullptr ? m_statusBar->getRect() : wxRect();
}

// The strip along the lower edge over the full width: with a height of 600 and the fallback size
// of 20 it starts at 580.
void MultiValueGraph::placeStatusBar()
{
    if (m_statusBar == nullptr)
        return;
    const wxSize client = GetClientSize();
    m_statusBar->setRect(wxRect(0, client.GetHeight() - m_statusBarSize, client.GetWidth(), m_statusBarSize));
    m_statusBar->setMargin(2);
}

// Can return an invalid colour when there is no theme or the theme lacks the key. Code that reads
// the components has to test IsOk first, as buildSelectionBand does.
wxColour MultiValueGraph::themeColour(const wxString& key) const
{
    const MultiGraphTheme* theme = getTheme();
    return theme != nullptr ? theme->getColour(key, wxNullColour) : wxNullColour;
}

// ---- Backdrop and time ruler ----

void MultiValueGraph::drawBackdrop(const wxString& select)
{
    wxString errorText;
    const int count = recordCount();
    if (count < m_minRecordCount)
        errorText = "Error: not enough data!";
    const wxSize client = GetClientSize();
    const int width = client.GetWidth();
    const int height = client.GetHeight();
    // Drawing the backdrop also sets the selection that previousSymbol and nextSymbol start from.
    // An empty name clears it, even when the window has no size and nothing is drawn.
    m_selectedSymbol = select;
    if (width <= 0 || height <= 0)
        return;
    MultiGraphProfile* profile = getProfile();
    wxAgg2 canvas(width, height, themeColour("bgcolor"));
    canvas.setBrushColour(themeColour("fgcolor"));
    canvas.getBrush()->setStyle(0);
    const wxString fonts = DirHelper::getDir(DirHelper::DIR_FONTS, true);
    const wxString titleFont = fonts + "arial.ttf";
    // Without the font the titles and the caption are left out and title widths count as 0. The
    // limits and the error message use vector text, which does not depend on it.
    const bool hasFont = canvas.setFont(titleFont, m_titleHeight, m_titleStroke, 0.0);

    const int top = topReserve();
    const int bottom = bottomReserve();
    const int lanesHeight = height - top - bottom - m_cellSeparator;
    const size_t nodeCount = profile != nullptr ? profile->nodes.size() : 0;
    // Reserves taller than the window leave no room for lanes.
    if (nodeCount > 0 && lanesHeight >= 0)
    {
        // Whole pixels per lane, so a remainder stays unused below the last one: 492 pixels for 5
        // nodes give 98 each and leave 2. updateValueBoxes repeats this calculation and must agree
        // with it, or the values drift away from their titles.
        const unsigned laneHeight = static_cast<unsigned>(lanesHeight) / static_cast<unsigned>(nodeCount);
        double x = 0.0;
        double previousWidth = 0.0;
        for (size_t i = 0; i < nodeCount; ++i)
        {
            const MultiGraphNode& node = profile->nodes[i];
            const int laneTop = top + static_cast<int>(i * laneHeight);
            canvas.setTransparentPen();
            canvas.drawRect(0, laneTop, width, m_cellSeparator);
            canvas.getPen()->setStyle(0);
            const double baseline = laneTop + 20;
            bool flagSeen = false;
            for (size_t j = 0; j < node.symbols.size(); ++j)
            {
                const wxVariantHash& symbol = node.symbols[j];
                const wxString name = readText(symbol, "name");
                const wxColour colour = getSymbolColour(symbol);
                canvas.setPenColour(colour);
                wxString title;
                // Flags are chained one behind the other, while other symbols start in fixed
                // quarters of the width. Flags show their name in brackets and get no value box.
                if (readText(symbol, "type") == "flag")
                {
                    title = "[" + name + "]";
                    // The first flag of a lane is set off by 100 pixels more. After a title at 5
                    // that is 40 wide it starts at 5 + 100 + 40 + 10 = 155; the next one follows
                    // after the first one's width plus 10.
                    if (!flagSeen)
                        x += 100;
                    x = x + previousWidth + 10;
                    flagSeen = true;
                }
                else
                {
                    // A custom title wins by being present, even when it is empty.
                    if (symbol.find("customtitle") != symbol.end())
                        title = readText(symbol, "customtitle");
                    else if (m_descManager != nullptr)
                        title = m_descManager->getSymbolTitle(name);
                    // Quarter steps plus a margin: at a width of 800 the first three symbols start
                    // at 5, 205 and 405. updateValueBoxes uses the same quarters for the values.
                    x = static_cast<double>((static_cast<unsigned>(j) * static_cast<unsigned>(width)) / 4u) + 5;
                }
                const wxRealRect drawn = hasFont ? canvas.drawText(x, baseline, title, 0.0) : wxRealRect(0, 0, 0, 0);
                wxVariantHash& extras = m_symbolExtras[readLong(symbol, "id", 0)];
                extras["e_title"] = title;
                // Measured once and then reused until m_symbolExtras is cleared. After a change of
                // font or title height the extras must be cleared before this runs.
                if (extras.find("e_titlewidths") == extras.end())
                    extras["e_titlewidths"] = drawn.width;
                previousWidth = extras["e_titlewidths"].GetDouble();
                // An empty title leaves the rasterizer's empty bounds (a width of about -2^32):
                // no width then, never a coordinate off the int range.
                if (!std::isfinite(previousWidth) || previousWidth < 0.0 || previousWidth > width)
                    previousWidth = 0.0;
                // A face that measures nothing gives no width; never a coordinate off the int range.
                if (!std::isfinite(previousWidth) || previousWidth < 0.0 || previousWidth > width)
                    previousWidth = 0.0;
                // Limit labels are staggered from the right by a sixteenth of the width, so those
                // of several symbols do not overlap as easily: at 800 pixels they start at 750,
                // 700, 650.
                const int limitX = width - static_cast<int>(j + 1) * (width / 16);
                if (symbol.find("limit_max") != symbol.end())
                    canvas.drawVectorText(readText(symbol, "limit_max"), limitX, laneTop + m_cellSeparator + 10, 0.0,
                                          m_limitValsHeight, m_limitValsStroke);
                if (symbol.find("limit_min") != symbol.end())
                    canvas.drawVectorText(readText(symbol, "limit_min"), limitX,
                                          laneTop + static_cast<int>(laneHeight) - 5, 0.0, m_limitValsHeight,
                                          m_limitValsStroke);
                const int shownWidth = static_cast<int>(std::ceil(previousWidth));
                // The title's area by symbol name, reaching from one and a half title heights
                // above the baseline down to it. A baseline of 120 and a title height of 11 give a
                // rectangle from 103, 17 high.
                m_symbolTitleRegions[name] =
                    wxRegion(wxRect(static_cast<int>(x), static_cast<int>(baseline - 1.5 * m_titleHeight), shownWidth,
                                    static_cast<int>(std::ceil(1.5 * m_titleHeight))));
                if (!select.empty() && name == select)
                    canvas.drawLine(x, baseline + 5, x + shownWidth, baseline + 5);
            }
        }
    }

    canvas.setTransparentPen();
    // Closes the last lane, since the loop draws a separator at the top of each lane only.
    canvas.drawRect(0, height - bottom - m_cellSeparator, width, m_cellSeparator);
    canvas.getPen()->setStyle(0);

    wxString caption = "Show/hide help: ";
    if (m_hotKeyManager != nullptr)
        caption += m_hotKeyManager->GetKeyStringsBySymbol("MG_HELP");
    canvas.setPenColour(wxColour(0, 0, 0, 255));
    // Scales the text with the caption bar: a bar of 24 gives 11 pixels and a baseline at 24 - 6.5
    // = 17.5, which centres the text.
    const double captionHeight = std::ceil(0.45 * m_captionSize);
    if (hasFont)
    {
        canvas.setFontSize(captionHeight);
        const wxRealRect drawn =
            canvas.drawText(5, m_captionSize - (m_captionSize - captionHeight) * 0.5, caption, 0.0);
        // Kept for layoutChildren, which puts the toolbar button 20 pixels behind this text.
        m_captionTextWidth = drawn.GetEnclosingRect().GetWidth();
    }
    if (errorText.length() > 1)
    {
        canvas.setPenColour(wxColour(255, 0, 0, 255));
        const double textWidth = wxAgg2::getVectorTextWidth(errorText, 15.0);
        canvas.drawVectorText(errorText, (width - textWidth) * 0.5, height / 2, 0.0, 15.0, 2.0);
    }
    setLayerBitmap(LAYER_BACKDROP, canvas.getBitmap(wxDefaultRect));
}

// Picks a round distance between ticks, with one leading digit. A span of 12345 ms in 5 parts
// gives 2469, which becomes 2000; 9600 would become 10000.
int MultiValueGraph::timeRulerStep(int spanMs, long majorDivisions)
{
    // The theme's count divides the span: none or a negative one counts as the default.
    if (majorDivisions <= 0)
        majorDivisions = 5;
    const long long d = static_cast<long long>(spanMs) / majorDivisions;
    // A span shorter than one millisecond per division, or one that does not grow, has no usable
    // step. Zero tells drawTimeRuler to leave.
    if (d <= 0)
        return 0;
    long long p = 1;
    // Ends with p at the first power of ten above d, 10000 for 2469, so a tenth of it is the unit
    // of the leading digit. Since d is at least 1, the unit is never 0.
    while (d / p != 0)
        p *= 10;
    const long long unit = p / 10;
    const long long step = static_cast<long long>(std::floor(static_cast<double>(d) / unit + 0.5)) * unit;
    return static_cast<int>(std::min<long long>(step, std::numeric_limits<int>::max()));
}

// Finds the first multiple of step at or after the first time: 2300 with a step of 1000 gives
// 3000, and 3000 stays 3000.
int MultiValueGraph::firstTimeRulerTick(int firstMs, int lastMs, int step, bool firstColumnRightOfZero)
{
    // Returning the last time leaves the caller's loop, which runs while the tick is below it,
    // without a pass.
    if (step <= 0)
        return lastMs;
    // The second remainder makes the result non-negative for times below zero: -300 with a step of
    // 200 gives 100, and so a first tick at -200.
    const long long rest = ((static_cast<long long>(firstMs) % step) + step) % step;
    long long tick = rest == 0 ? firstMs : static_cast<long long>(firstMs) + (step - rest);
    // Counting stops once the last time is passed.
    if (tick > static_cast<long long>(lastMs) + 1)
        tick = static_cast<long long>(lastMs) + 1;
    // When the first tick would be exactly one step and there is room left of the first column,
    // the tick at 0 is included too.
    if (tick == step && firstColumnRightOfZero)
        tick = 0;
    return static_cast<int>(std::min<long long>(tick, std::numeric_limits<int>::max()));
}

// Reads a height in pixels or in percent of the lanes: "30" gives 30, and "50%" of 400 gives 200.
// Returns false with extra at 0 when the text holds no number.
bool MultiValueGraph::verticalLinesHeight(const wxString& setting, int lanesHeight, int& extra)
{
    extra = 0;
    const int percent = setting.Find('%');
    const wxString number = percent == wxNOT_FOUND ? setting : setting.Left(percent);
    long value = 0;
    if (number.empty() || !number.ToLong(&value, 10))
        return false;
    if (percent == wxNOT_FOUND)
    {
        // A negative height would shrink the ruler band itself.
        extra = value > 0 ? static_cast<int>(std::min<long>(value, std::numeric_limits<int>::max())) : 0;
        return true;
    }
    // Percentages are held between 1 and 100, so "0%" still counts as 1 and "150%" as the full
    // height.
    value = std::min<long>(std::max<long>(value, 1), 100);
    extra = std::max(0, static_cast<int>(static_cast<long long>(lanesHeight) * value / 100));
    return true;
}

// Centres the label on its tick and moves it inside the window. At a width of 800 a 40 pixel label
// for x = 790 starts at 760, and for x = 10 at 1. The left edge is tested last, so a label wider
// than the window shows its beginning.
double MultiValueGraph::timeRulerLabelX(double x, double labelWidth, int width)
{
    double left = x - labelWidth / 2;
    if (left + labelWidth > width)
        left = width - labelWidth;
    if (left < 0)
        left = 1.0;
    return left;
}

// Draws the time labels and, for wide columns, lines reaching down into the lanes. It works from
// the current columns and has to follow each change to them. On an early return the former ruler
// stays in its layer.
void MultiValueGraph::drawTimeRuler()
{
    const int n = static_cast<int>(m_columns.size());
    if (n < 2)
        return;
    const int width = GetClientSize().GetWidth();
    int bandHeight = m_timeRulerBarSize;
    const MultiGraphTheme empty;
    const MultiGraphTheme* held = getTheme();
    const MultiGraphTheme& theme = held != nullptr ? *held : empty;
    const int cw = columnWidth();
    const bool verticalLines = m_dataWidthLimitForVerticalLines <= cw;
    if (verticalLines)
    {
        int extra = 0;
        // A setting that cannot be read is reported, and the ruler is drawn without extra height.
        if (!verticalLinesHeight(theme.getString("verticallines_height", "10"), m_graphRect.GetHeight(), extra))
        {
            Logger::logMessage(0, "wrong verticallines_height param");
            UserLog::log(1,
                         "MultiValueGraph config error</font><br>Wrong value for 'verticallines_height' parameter<font>",
                         5, 0);
        }
        bandHeight += extra;
    }
    if (width <= 0 || bandHeight <= 0)
        return;
    const int first = recordTimeMs(m_columns.front()->record);
    const int last = recordTimeMs(m_columns.back()->record);
    // The theme sets how many parts the span is cut into; because of the rounding, the number of
    // ticks can differ from it.
    const int step = timeRulerStep(last - first, theme.getLong("timeruler_majordiv", 5));
    if (step == 0)
        return;
    wxAgg2 canvas(width, bandHeight, wxColour(0, 0, 0, 0));
    const int x0 = m_columns.front()->x;
    int tick = firstTimeRulerTick(first, last, step, x0 > 0);
    canvas.setPenColour(wxColour(0, 0, 0, 255));
    const bool hasFont =
        canvas.setFont(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf", 11.0, 0.0, 0.0);
    canvas.setPenWidth(1.0);
    // The record times once, as every tick walks the columns.
    std::vector<int> times(n);
    for (int i = 0; i < n; ++i)
        times[i] = recordTimeMs(m_columns[i]->record);
    // Counted in 64 bits, so that adding a step close to the largest int cannot overflow.
    for (long long t = tick; t < last; t += step)
    {
        const wxString label = formatTime(static_cast<int>(t), true);
        const double labelWidth = hasFont ? canvas.getTextExtent(label, 0.0, 0.0, 0.0).width : 0.0;
        // Looks for the column nearest in time by walking on while the distance shrinks, which
        // relies on times rising from column to column. For times 0, 100, 200, 300 and a tick at
        // 190 the distances are 190, 90, 10, 110, so the walk stops with k = 3.
        long long best = static_cast<long long>(last) + 1000;
        int k = 0;
        for (int i = 0; i < n; ++i)
        {
            const long long dt = std::llabs(t - times[i]);
            if (dt >= best)
                break;
            best = dt;
            ++k;
        }
        // k counts columns from 1, so the tick sits at the right edge of the nearest one, with the
        // columns taken as evenly spread from x0 to the window's edge.
        const double x = x0 + static_cast<double>(width - x0) * k / n;
        // The half pixel puts a one pixel line on the centre of a pixel column; on a whole number
        // it would be smeared over two.
        const double lineX = std::ceil(x) + 0.5;
        canvas.drawLine(lineX, 13.2, lineX, m_timeRulerBarSize);
        if (hasFont)
            canvas.drawText(timeRulerLabelX(x, labelWidth, width), 11.0, label, 0.0);
    }
    if (verticalLines)
    {
        canvas.setPenColour(theme.getColour("verticallines_color", wxColour(128, 128, 128, 255)));
        for (const GraphColumn* column : m_columns)
        {
            if (column->x >= 0 && column->x <= width)
                canvas.drawLine(column->x + 0.5, m_timeRulerBarSize, column->x + 0.5, bandHeight);
        }
    }
    setLayerBitmap(LAYER_TIME_RULER, canvas.getBitmap(wxDefaultRect));
}

// ---- Value boxes and the time box ----

wxString MultiValueGraph::formatNumber(const wxString& format, double value)
{
    // Without a format no number is shown; the value box then keeps its brackets and the unit.
    if (format.empty())
        return wxString();
    QUORGaugeDesc checked;
    checked.setNumFormat(format);
    return checked.formatValue(value);
}

wxString MultiValueGraph::valueBoxText(const wxString& value, const wxString& unit, const wxVariantHash& symbol,
                                       int shift)
{
    // Appends the scale and the shift when they matter: value 12.5, unit V, scale 2 and shift 10
    // give "(12.5 V)x2.0-10px". A scale within 0.01 of 1 is left out. The sign is turned round, so
    // a positive shift reads as minus.
    wxString text = "(" + value + " " + unit + ")";
    double scale = 1.0;
    if (readDouble(symbol, "scale", scale) && std::fabs(1.0 - scale) > 0.01)
        text += "x" + wxString::Format("%0.1f", scale);
    if (shift != 0)
    {
        text += shift > 0 ? "-" : "+";
        text += wxString::Format("%ipx", std::abs(shift));
    }
    return text;
}

// Looks up the number format and unit of a symbol once and keeps them in m_symbolExtras, since
// this runs for every value box on each cursor move.
void MultiValueGraph::symbolFormat(const wxVariantHash& symbol, wxString& format, wxString& unit)
{
    wxVariantHash& extras = m_symbolExtras[readLong(symbol, "id", 0)];
    if (extras.find("e_numformat") == extras.end() || extras.find("e_symbolunit") == extras.end())
    {
        const wxString name = readText(symbol, "name");
        wxVariant storedFormat;
        wxVariant storedUnit;
        if (m_descManager != nullptr)
        {
            const auto desc = symbol.find("gaugedesc_id");
            // An explicit descriptor id in the profile takes precedence; otherwise the descriptor
            // is found by the symbol's name.
            if (desc != symbol.end() && !desc->second.IsNull())
            {
                const wxVariant key(readLong(symbol, "gaugedesc_id", 0));
                storedFormat = m_descManager->GetGaugeDescFieldByAnyField("id", key, "numformat");
                storedUnit = m_descManager->GetGaugeDescFieldByAnyField("id", key, "unit");
            }
            else
            {
                storedFormat = m_descManager->GetGaugeDescFieldBySymbolName(name, "numformat");
                storedUnit = m_descManager->GetGaugeDescFieldBySymbolName(name, "unit");
            }
        }
        const wxString raw = storedFormat.IsNull() ? wxString() : storedFormat.MakeString();
        wxString checked;
        if (!raw.empty())
        {
            // A stored format reaches printf: only one floating conversion passes the check.
            QUORGaugeDesc desc;
            desc.setName(name);
            desc.setNumFormat(raw);
            checked = desc.checkedNumFormat();
        }
        // Stored even when empty, so a symbol without a descriptor is not searched for again at
        // the next value.
        extras["e_numformat"] = checked;
        extras["e_symbolunit"] = storedUnit.IsNull() ? wxString() : storedUnit.MakeString();
    }
    format = extras["e_numformat"].GetString();
    unit = extras["e_symbolunit"].GetString();
}

// Places and renders the value boxes for one record. With positionsOnly alone the boxes just move;
// force renders them even if the value has not changed, and it overrides positionsOnly.
void MultiValueGraph::updateValueBoxes(DoubleHash* record, bool positionsOnly, bool force)
{
    if (recordCount() < m_minRecordCount || record == nullptr)
        return;
    const wxSize client = GetClientSize();
    const int width = client.GetWidth();
    MultiGraphProfile* profile = getProfile();
    const size_t nodeCount = profile != nullptr ? profile->nodes.size() : 0;
    const int top = topReserve();
    const int lanesHeight = client.GetHeight() - top - bottomReserve() - m_cellSeparator;
    const unsigned laneHeight = nodeCount > 0 && lanesHeight > 0
                                    ? static_cast<unsigned>(lanesHeight) / static_cast<unsigned>(nodeCount)
                                    : 0u;
    // One scratch canvas for every box of the pass, made only when a box is rendered.
    std::unique_ptr<wxAgg2> canvas;
    bool hasFont = false;
    const wxColour background = themeColour("bgcolor");
    const double valueHeight = m_numberValueHeight;
    for (size_t i = 0; i < nodeCount; ++i)
    {
        const MultiGraphNode& node = profile->nodes[i];
        const int laneTop = top + static_cast<int>(i * laneHeight);
        for (size_t j = 0; j < node.symbols.size(); ++j)
        {
            const wxVariantHash& symbol = node.symbols[j];
            if (readText(symbol, "type") == "flag")
                continue;
            const wxString name = readText(symbol, "name");
            // Tested before the value is read, because the index operator used further down would
            // add a missing name to the record with a value of 0.
            if (!hasValue(*record, name))
            {
                Logger::logMessage(0, "not registered: " + name);
                continue;
            }
            NumValueBoxes*& box = m_valueBoxes[name];
            if (box == nullptr)
                box = new NumValueBoxes();
            // The title width was measured by drawBackdrop; until that has run it counts as 0 and
            // the box sits at the start of its slot.
            const wxVariantHash& extras = m_symbolExtras[readLong(symbol, "id", 0)];
            const auto widthFound = extras.find("e_titlewidths");
            const double titleWidth = widthFound != extras.end() ? widthFound->second.GetDouble() : 0.0;
            const unsigned slot = (static_cast<unsigned>(j) * static_cast<unsigned>(std::max(width, 0))) / 4u;
            // Starts right behind the title: at a width of 800, the second symbol with a title 60
            // wide gets 200 + 7 + 60 + 2 = 269.
            box->x = slot + 7 + titleWidth + 2.0;
            box->y = laneTop + 8;
            if (positionsOnly && !force)
                continue;
            wxString format;
            wxString unit;
            symbolFormat(symbol, format, unit);
            const double value = (*record)[name];
            const auto shiftFound = m_symbolShifts.find(name);
            const int shift = shiftFound != m_symbolShifts.end() ? shiftFound->second : 0;
            const wxString text = valueBoxText(formatNumber(format, value), unit, symbol, shift);
            const wxColour colour = getSymbolColour(symbol);
            const double last = box->lastValue;
            box->lastValue = value;
            // A change of up to 0.001 keeps the present bitmap, which saves rendering while the
            // cursor moves over steady values.
            if (std::fabs(value - last) <= 0.001 && !force)
                continue;
            if (canvas == nullptr)
            {
                canvas = std::make_unique<wxAgg2>(std::max(width / 3, 1),
                                                  std::max(static_cast<int>(std::ceil(3 * valueHeight)), 1),
                                                  wxColour(0, 0, 0, 0));
                hasFont = canvas->setFont(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf", valueHeight,
                                          m_numberValueStroke, 0.0);
            }
            canvas->setPenColour(colour);
            canvas->setBackground(background);
            if (!hasFont)
            {
                // No font, no text: a box without a bitmap is skipped by paintValueBoxes.
                box->setBitmap(nullptr);
                continue;
            }
            canvas->setFontSize(valueHeight);
            wxRealRect drawn = canvas->drawText(0, 1.7 * valueHeight, text, 0.0);
            const auto stats = m_symbolStats.find(name);
            // Once statistics exist, the extremes are set behind the value in two lines at 0.6 of
            // its size, and in the same number format.
            if (stats != m_symbolStats.end())
            {
                double maxValue = 0.0;
                double minValue = 0.0;
                readDouble(stats->second, "max", maxValue);
                readDouble(stats->second, "min", minValue);
                canvas->setFontSize(0.6 * valueHeight);
                const wxString lines =
                    "Max:\t" + formatNumber(format, maxValue) + "\nMin:\t" + formatNumber(format, minValue);
                const wxRealRect more =
                    canvas->drawText(drawn.x + drawn.width + 2.0, std::ceil(1.3 * valueHeight), lines, 0.0);
                // The bitmap is cut to this rectangle, so it must cover the value and the extremes
                // together.
                drawn = drawn.Union(more);
            }
            const wxRect covered = drawn.GetEnclosingRect();
            box->setBitmap(covered.GetWidth() > 0 && covered.GetHeight() > 0 ? canvas->getBitmap(covered) : nullptr);
        }
    }
    // Runs even when the profile has no nodes, since the time belongs to the record and not to a
    // symbol.
    updateTimeBox(*record);
}

// Shows the values at the cursor. The column's record is used only if it is exactly the cursor's;
// with several records per column the cursor's own may not be among them, and it is then read from
// the history.
void MultiValueGraph::refreshValueBoxes(bool positionsOnly, bool force)
{
    if (recordCount() < m_minRecordCount)
        return;
    GraphColumn* column = columnAtIndex(m_cursorIdx);
    if (column != nullptr && column->recordIndex == m_cursorIdx && column->record != nullptr)
    {
        updateValueBoxes(column->record, positionsOnly, force);
        return;
    }
    if (m_logHistory == nullptr)
        return;
    LogRecordMaps records;
    // The records list owns what it loads, so updateValueBoxes must be finished with the record
    // when this method ends.
    m_logHistory->getRecordRange(m_cursorIdx, m_cursorIdx, records);
    if (!records.empty())
        updateValueBoxes(records.front().get(), positionsOnly, force);
}

void MultiValueGraph::updateTimeBox(const DoubleHash& record)
{
    if (recordCount() < m_minRecordCount || !hasValue(record, "time") || m_timeBox == nullptr)
        return;
    // For record 42 at 65.25 seconds the text is "Time: 1:05.250, idx=42".
    const wxString text =
        "Time: " + formatTime(recordTimeMs(&record), false) + wxString::Format(", idx=%i", m_cursorIdx);
    const TextItem item(text, 0, 0, 15.0, wxRealPoint(0, 0), themeColour("textcolor"), 0.0, 0.0, "courbd.ttf", 0);
    m_timeBox->setTextItem(item);
    // The new text may be wider or narrower, and the right-aligned box and the scroll bar next to
    // it have to follow.
    layoutChildren();
}

// ---- Cursor, selection, summary bar and status line ----

wxString MultiValueGraph::formatTime(int ms, bool omitZeroParts)
{
    // 65250 ms gives "1:05.250" and 5000 gives "0:5.000". With omitZeroParts the minutes and
    // milliseconds disappear when they are zero: 5000 gives "5" and 60000 gives "1:00". Seconds
    // are padded to two digits only behind minutes.
    const int minutes = ms / 60000;
    const int seconds = ms / 1000 - minutes * 60;
    const int millis = ms - minutes * 60000 - seconds * 1000;
    wxString text;
    if (!(minutes <= 0 && omitZeroParts))
        text += wxString::Format("%i:", minutes);
    text += wxString::Format(minutes <= 0 ? "%01i" : "%02i", seconds);
    if (!(millis <= 0 && omitZeroParts))
        text += wxString::Format(".%03i", millis);
    return text;
}

// Turns the record's time from seconds into whole milliseconds, cutting the rest: 12.3456 gives
// 12345. A missing record or time also gives 0, so callers that must tell the difference ask
// hasValue.
int MultiValueGraph::recordTimeMs(const DoubleHash* record)
{
    if (record == nullptr)
        return 0;
    const auto found = record->find("time");
    if (found == record->end())
        return 0;
    const double ms = std::trunc(found->second * 1000.0);
    // True for not-a-number alone, which is unequal to itself and could not be converted to an
    // int.
    if (!(ms == ms))
        return 0;
    // Held inside the int range before the cast, as converting a larger double is undefined.
    return static_cast<int>(std::min<double>(std::max<double>(ms, std::numeric_limits<int>::min()),
                                             std::numeric_limits<int>::max()));
}

bool MultiValueGraph::hasValue(const DoubleHash& record, const wxString& name)
{
    return record.find(name) != record.end();
}

void MultiValueGraph::drawSummaryBar(int highlighted)
{
    // Rebuilt with the drawing, so the hit areas match the markers now shown. They are in window
    // coordinates, hence the offset yb, while the canvas starts at 0.
    m_summaryMarkerRects.clear();
    const int count = recordCount();
    const int width = GetClientSize().GetWidth();
    const int barHeight = m_summaryBarSize;
    if (width <= 0 || barHeight <= 0)
    {
        setLayerBitmap(LAYER_SUMMARY, nullptr);
        return;
    }
    const MultiGraphTheme empty;
    const MultiGraphTheme* held = getTheme();
    const MultiGraphTheme& theme = held != nullptr ? *held : empty;
    const int yb = m_graphRect.GetY() + m_graphRect.GetHeight() - 1 + m_cellSeparator;
    const double w = width;
    const double hs = barHeight;
    wxAgg2 canvas(width, barHeight, wxColour(0, 0, 0, 0));
    canvas.getPen()->setLineCap(0);
    // Without records no position is defined: the frame alone.
    if (count > 0)
    {
        // A double, so that the divisions below keep their fraction; between two ints each
        // position would fall to 0.
        const double n = count;
        for (auto& kind : m_markers)
        {
            const auto records = m_markerRecords.find(kind.first);
            if (records == m_markerRecords.end())
                continue;
            const wxColour colour = theme.getColour(readText(kind.second, "color"), wxNullColour);
            const double markerWidth = theme.getDouble(readText(kind.second, "width"), 1.0);
            // The components of an invalid colour must not be read, so such a colour is passed on
            // as it is.
            const wxColour inverted = colour.IsOk() ? wxColour(255 - colour.Red(), 255 - colour.Green(),
                                                               255 - colour.Blue(), colour.Alpha())
                                                    : colour;
            for (const int m : records->second)
            {
                canvas.setPenColour(m == highlighted ? inverted : colour);
                // The whole log is spread over the width: record 250 of 1000 lies at 200 in an 800
                // pixel window.
                const double xm = w * (m / n);
                // A little wider than the line, which makes it easier to hit: a marker 1 wide at
                // 200 gets the pixels 199 to 201.
                m_summaryMarkerRects[m] = wxRect(static_cast<int>(std::trunc(xm)) - 1, yb,
                                                 static_cast<int>(std::ceil(markerWidth)) + 2, barHeight);
                const double lineX = xm - markerWidth * 0.5;
                canvas.drawLine(lineX, 0.5, lineX, hs - 1.0);
                if (m == highlighted)
                {
                    canvas.setPenColour(colour);
                    // Remembers where the highlighted marker is. updateHoverToolTip and
                    // paintToolTip read it, so the bar has to be drawn with the marker highlighted
                    // before the tool tip is made.
                    m_toolTip->setProperty(kToolTipMarkerX, wxVariant(xm));
                }
            }
        }
        canvas.setPenColour(theme.getColour("cursorcolor", wxNullColour));
        const double xc = w * (m_cursorIdx / n);
        canvas.drawLine(xc - 0.5, 0.5, xc - 0.5, hs - 1.0);
    }
    const wxColour frame = theme.getColour("fgcolor", wxNullColour);
    canvas.setPenColour(frame);
    canvas.setPenWidth(1.0);
    canvas.drawRect(0.5, 0.5, w - 1.0, hs - 1.0);
    if (count > 0)
    {
        const double n = count;
        canvas.setTransparentPen();
        canvas.setBrushColour(wxColour(180, 0, 0, 200));
        canvas.getBrush()->setStyle(0);
        for (size_t i = 0; i < m_searchResults.GetCount(); ++i)
        {
            const RangeList::Range& range = m_searchResults.Item(i);
            const double x = (range.begin / n) * w;
            // A hit in a long log can be narrower than a pixel and is widened to one, so that it
            // can be seen.
            const double hitWidth = std::max((range.end / n) * w - x, 1.0);
            canvas.drawRect(x, 0.0, hitWidth, hs);
        }
        if (m_selectionIdx != -1)
        {
            const int lo = std::min(m_cursorIdx, m_selectionIdx);
            const int hi = std::max(m_cursorIdx, m_selectionIdx);
            canvas.setBrushColour(theme.getColour("selectcolor", wxNullColour));
            const double x = (lo / n) * w;
            canvas.drawRect(x, 0.5, (hi / n) * w - x, hs - 1.0);
        }
    }
    setLayerBitmap(LAYER_SUMMARY, canvas.getBitmap(wxDefaultRect));
}

// As tall as the lane area and as wide as the theme's cursor. Without room the layer is emptied,
// and OnPaint then draws no cursor.
void MultiValueGraph::makeCursorBitmap()
{
    const int w = m_cursorWidth;
    const int h = GetClientSize().GetHeight() - topReserve() - bottomReserve();
    if (w <= 0 || h <= 0)
    {
        setLayerBitmap(LAYER_CURSOR, nullptr);
        return;
    }
    wxAgg canvas(w, h);
    canvas.clear(wxColour(0, 0, 0, 0));
    canvas.setPenColour(themeColour("cursorcolor"));
    canvas.drawLine(w / 2, 0, w / 2, h, w, 0);
    setLayerBitmap(LAYER_CURSOR, canvas.getBitmap());
}

// Shows the times at both ends of the selection and their difference in the status line, for
// example "0:5.000 -> 1:05.250 = 1:00.250".
void MultiValueGraph::updateSelectionInfo()
{
    if (recordCount() < m_minRecordCount || m_statusBar == nullptr)
        return;
    if (m_selectionIdx == -1 || m_selectionIdx == m_cursorIdx)
    {
        m_statusBar->setItem("time_selected", "disabled", "No selection");
        return;
    }
    const int lo = std::min(m_cursorIdx, m_selectionIdx);
    const int hi = std::max(m_cursorIdx, m_selectionIdx);
    const int first = m_columns.empty() ? -1 : m_columns.front()->recordIndex;
    const int last = m_columns.empty() ? -1 : m_columns.back()->recordIndex;
    // A shown column only when it holds that very record: between two columns the record
    // comes from the history, not from a neighbour.
    auto timeOf = [&](int index, bool& found) {
        found = false;
        if (first <= index && index <= last)
        {
            GraphColumn* column = columnAtIndex(index);
            if (column != nullptr && column->recordIndex == index && column->record != nullptr)
            {
                found = hasValue(*column->record, "time");
                return recordTimeMs(column->record);
            }
        }
        if (m_logHistory == nullptr)
            return 0;
        std::unique_ptr<DoubleHash> record = m_logHistory->getRecord(index);
        found = record != nullptr && hasValue(*record, "time");
        return recordTimeMs(record.get());
    };
    bool loFound = false;
    bool hiFound = false;
    const int tl = timeOf(lo, loFound);
    const int th = timeOf(hi, hiFound);
    // If either end has no time, the former text stays, since no difference can be given.
    if (!loFound || !hiFound)
        return;
    m_statusBar->setItem("time_selected", "enabled",
                         formatTime(tl, false) + " -> " + formatTime(th, false) + " = " + formatTime(th - tl, false));
}

// Returns where along the tip's edge the arrow sits, from 0 to 1. Normally that is the middle. For
// a tip 100 wide and a marker at 780 of 800, the tip can reach from 700 to 800 at most, so the
// arrow moves to 0.8.
double MultiValueGraph::toolTipPointerPosition(double markerX, int tipWidth, int width)
{
    if (markerX == kNoMarkerX || tipWidth <= 0)
        return 0.5;
    if (width - tipWidth < markerX)
        return static_cast<double>(tipWidth + static_cast<int>(std::trunc(markerX)) - width) / tipWidth;
    return 0.5;
}

// Renders the tip for one record, or removes it for -1. If the record or its time is not found,
// the tip stays as it was.
void MultiValueGraph::updateHoverToolTip(int index)
{
    if (index == -1)
    {
        setLayerBitmap(LAYER_TOOL_TIP, nullptr);
        return;
    }
    if (m_logHistory == nullptr)
        return;
    LogRecordMaps records;
    m_logHistory->getRecordsAt({index}, records);
    if (records.size() != 1 || records[0] == nullptr || !hasValue(*records[0], "time"))
        return;
    m_toolTip->setProperty(AggToolTip::TEXT, wxString::Format("Idx: %i\nTime: ", index) +
                                                 formatTime(recordTimeMs(records[0].get()), true));
    double markerX = kNoMarkerX;
    // Set by drawSummaryBar for the highlighted marker; without one the arrow stays in the middle.
    const wxVariant stored = m_toolTip->getProperty(kToolTipMarkerX, wxVariant(kNoMarkerX));
    if (!stored.IsNull())
        stored.Convert(&markerX);
    m_toolTip->setProperty(AggToolTip::ARROW_POSITION,
                           wxVariant(toolTipPointerPosition(markerX, m_toolTip->getSize().GetWidth(),
                                                            GetClientSize().GetWidth())));
    setLayerBitmap(LAYER_TOOL_TIP, nullptr);
    setLayerBitmap(LAYER_TOOL_TIP, m_toolTip->renderBitmap(wxVariant(), AggToolTip::TEXT));
}

void MultiValueGraph::initStatusBar()
{
    if (m_statusBar == nullptr)
        return;
    placeStatusBar();
    // Items are added if they are not there yet, so InitGauge can run again on the same status
    // bar.
    if (!m_statusBar->hasItem("magnify"))
        m_statusBar->addItem("magnify", AggStatusLine::ALIGN_RIGHT, AggStatusLine::StyleTable());
    if (!m_statusBar->hasItem("time_selected"))
    {
        AggStatusLine::StyleTable styles;
        const wxColour grey(128, 128, 128);
        styles["disabled"] = AggStatusStyle(wxColour(255, 255, 255), grey, grey, 1.0, 2.0);
        styles["enabled"] = AggStatusStyle();
        m_statusBar->addItem("time_selected", AggStatusLine::ALIGN_LEFT, styles);
    }
    if (recordCount() < m_minRecordCount)
    {
        // Both items report the error, as updateSelectionInfo returns early for a log this short
        // and would leave them empty.
        m_statusBar->setItem("time_selected", "disabled", "ERROR");
        m_statusBar->setItemText("magnify", "ERROR");
    }
}

void MultiValueGraph::initToolTipStyle()
{
    auto colour = [this](const char* key) {
        wxVariant value;
        // A wxColour goes into a variant through the stream operator, which is why this small
        // helper is used in the table below.
        value << themeColour(key);
        return value;
    };
    AggToolTip::PropertyTable table;
    table[AggToolTip::TEXT_COLOUR] = colour("textcolor");
    table[AggToolTip::TEXT_HEIGHT] = 8.0;
    table[AggToolTip::ALIGNMENT] = 0L;
    table[AggToolTip::FILL_COLOUR] = colour("bgcolor");
    table[AggToolTip::BORDER_WIDTH] = 1.5;
    table[AggToolTip::BORDER_COLOUR] = colour("textcolor");
    table[AggToolTip::ARROW_SIDE] = 2L;
    // A starting value: updateHoverToolTip sets the arrow anew for each tip.
    table[AggToolTip::ARROW_POSITION] = 0.5;
    table[AggToolTip::CORNER_RADIUS] = 3.5;
    table[AggToolTip::CORNER_STYLE] = 0L;
    m_toolTip->setProperties(table);
}

// ---- Paint composition ----

void MultiValueGraph::buildSelectionBand()
{
    if (recordCount() < m_minRecordCount)
        return;
    const int a = std::min(m_cursorIdx, m_selectionIdx);
    const int b = std::max(m_cursorIdx, m_selectionIdx);
    if (m_selectionIdx == -1 || a == b || m_columns.empty())
    {
        setLayerBitmap(LAYER_SELECTION, nullptr);
        return;
    }
    const int first = m_columns.front()->recordIndex;
    const int last = m_columns.back()->recordIndex;
    const int r = std::max(m_resolution, 1);
    // Cuts the selection to the view but lets it begin one column before it. With columns 100 to
    // 200, a resolution of 10 and a selection from 50 to 150, lo becomes 90 and hi stays 150.
    const int lo = std::max(std::min(a, last), first - r);
    const int hi = std::max(std::min(b, last), first);
    if (lo == hi)
    {
        setLayerBitmap(LAYER_SELECTION, nullptr);
        return;
    }
    const int cw = columnWidth();
    // Records to pixels: 60 records at 10 per column and 4 pixels each make 24. Multiplied in 64
    // bits before dividing, so nothing is lost or overflows.
    const long long span = static_cast<long long>(cw) * std::abs(lo - hi) / r;
    const int width = static_cast<int>(std::max<long long>(std::min<long long>(span, m_graphRect.GetWidth()), 0));
    const int height = m_graphRect.GetHeight() - m_cellSeparator;
    // Less than one column wide counts as nothing to show.
    if (width < cw || width <= 0 || height <= 0)
    {
        setLayerBitmap(LAYER_SELECTION, nullptr);
        return;
    }
    const wxColour colour = themeColour("selectcolor");
    wxImage band(width, height, false);
    band.SetAlpha();
    // An invalid theme colour gives an alpha of 0, so the band is there but cannot be seen.
    const unsigned char red = colour.IsOk() ? colour.Red() : 0;
    const unsigned char green = colour.IsOk() ? colour.Green() : 0;
    const unsigned char blue = colour.IsOk() ? colour.Blue() : 0;
    const unsigned char alpha = colour.IsOk() ? colour.Alpha() : 0;
    unsigned char* rgb = band.GetData();
    const size_t pixels = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < pixels; ++i)
    {
        rgb[3 * i] = red;
        rgb[3 * i + 1] = green;
        rgb[3 * i + 2] = blue;
    }
    std::memset(band.GetAlpha(), alpha, pixels);
    // A depth of 32 bits keeps the alpha channel, which lets the curves show through. The layer
    // takes ownership of the bitmap.
    setLayerBitmap(LAYER_SELECTION, new wxBitmap(band, 32));
}

void MultiValueGraph::paintMarkers(wxDC& dc, int first, int last, int cw)
{
    const int top = topReserve();
    for (auto& kind : m_markers)
    {
        const auto records = m_markerRecords.find(kind.first);
        if (records == m_markerRecords.end() || !readFlag(kind.second, "show", false))
            continue;
        const auto stored = kind.second.find("bmp");
        if (stored == kind.second.end() || stored->second.IsNull())
            continue;
        wxBitmap bitmap;
        bitmap << stored->second;
        if (!bitmap.IsOk())
            continue;
        // With several records per column a marker's record may have no column of its own, so the
        // nearest one is used. Markers outside the shown records are skipped, or they would stick
        // to the edge columns.
        for (const int r : records->second)
        {
            if (r < first || r > last)
                continue;
            GraphColumn* column = nearestColumnToIndex(r);
            if (column == nullptr)
                return;
            dc.DrawBitmap(bitmap, column->x + cw, top, true);
        }
    }
}

void MultiValueGraph::paintValueBoxes(wxDC& dc)
{
    for (const auto& entry : m_valueBoxes)
    {
        const wxBitmap* bitmap = entry.second->getBitmap();
        if (bitmap != nullptr && bitmap->IsOk())
            dc.DrawBitmap(*bitmap, static_cast<int>(entry.second->x), static_cast<int>(entry.second->y), true);
    }
}

// Places the band made by buildSelectionBand, which knows its width but not where it lies. Three
// cases are told apart: the selection starts in the view, ends in it, or covers it from edge to
// edge.
void MultiValueGraph::paintSelectionBand(wxDC& dc, int first, int last, int cw)
{
    wxBitmap* band = getLayerBitmap(LAYER_SELECTION);
    const int lo = std::min(m_cursorIdx, m_selectionIdx);
    const int hi = std::max(m_cursorIdx, m_selectionIdx);
    if (band == nullptr || m_selectionIdx == -1 || lo < 0 || lo >= hi)
        return;
    const int r = m_resolution;
    const int y = m_graphRect.GetY() + m_cellSeparator;
    // The first marked column is the one after lo; if that is the last shown or beyond, there is
    // nothing to draw.
    if (lo + r >= last)
        return;
    // Starts inside the view: the band is drawn from that column on, and the window cuts off what
    // reaches past the right edge.
    if (first < lo + r)
    {
        if (GraphColumn* column = columnAtIndex(lo + r))
            dc.DrawBitmap(*band, column->x, y, true);
        return;
    }
    if (first < hi && hi < last)
    {
        GraphColumn* column = columnAtIndex(hi);
        if (column == nullptr)
            return;
        const int x = column->x + cw;
        const int w = band->GetWidth();
        // The band's right part, as much of it as reaches from the left edge to the column.
        wxRect part(std::abs(x - w), 0, x, band->GetHeight());
        part.Intersect(wxRect(0, 0, w, band->GetHeight()));
        if (part.GetWidth() > 0 && part.GetHeight() > 0)
            dc.DrawBitmap(band->GetSubBitmap(part), 0, y, true);
        return;
    }
    // The selection reaches past both sides, so the band starts at the left edge.
    if (hi >= last)
        dc.DrawBitmap(*band, 0, y, true);
}

void MultiValueGraph::paintToolTip(wxDC& dc, int height)
{
    wxBitmap* tip = getLayerBitmap(LAYER_TOOL_TIP);
    if (tip == nullptr)
        return;
    double markerX = -1.0;
    const wxVariant stored = m_toolTip->getProperty(kToolTipMarkerX, wxVariant(-1.0));
    // Without a highlighted marker there is no place for the tip, even if a bitmap is left in the
    // layer.
    if (stored.IsNull() || !stored.Convert(&markerX) || markerX == -1.0)
        return;
    const wxPoint position = m_toolTip->getPosition();
    // The tip's own position is subtracted, so it acts as the point inside the bitmap that lands
    // on the marker at the top of the summary bar.
    dc.DrawBitmap(*tip, static_cast<int>(markerX - position.x), height - bottomReserve() - position.y, true);
}

// Stacks the layers from bottom to top; the order of the calls decides what covers what. Layers
// that are missing are skipped, so a paint may come at any stage of the setup.
void MultiValueGraph::OnPaint(wxPaintEvent& /*event*/)
{
    // Created before any return, since a paint event has to be answered with a paint DC. It
    // collects the drawing off screen and shows it at once.
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    const int width = client.GetWidth();
    const int height = client.GetHeight();
    if (wxBitmap* backdrop = getLayerBitmap(LAYER_BACKDROP))
        dc.DrawBitmap(*backdrop, 0, 0, false);
    else
    {
        // Before the first backdrop exists the window is filled with the theme's background, or
        // with black if there is none.
        dc.SetBackground(wxBrush(themeColour("bgcolor").IsOk() ? themeColour("bgcolor") : *wxBLACK));
        dc.Clear();
    }
    if (recordCount() < m_minRecordCount)
        return;
    const int first = m_columns.empty() ? -1 : m_columns.front()->recordIndex;
    const int last = m_columns.empty() ? -1 : m_columns.back()->recordIndex;
    const int cw = columnWidth();
    const int top = topReserve();
    if (m_statusBar != nullptr)
        m_statusBar->paint(dc);
    if (wxBitmap* summary = getLayerBitmap(LAYER_SUMMARY))
        dc.DrawBitmap(*summary, 0, height - bottomReserve(), true);
    // Below the curves, so the marker bars do not hide them.
    paintMarkers(dc, first, last, cw);
    // Transparent outside the curves, so it is blended rather than copied.
    if (wxBitmap* curves = getLayerBitmap(LAYER_COLUMNS))
        dc.DrawBitmap(*curves, width - curves->GetWidth(), top, true);
    paintValueBoxes(dc);
    if (wxBitmap* ruler = getLayerBitmap(LAYER_TIME_RULER))
        dc.DrawBitmap(*ruler, 0, top - m_timeRulerBarSize, true);
    paintSelectionBand(dc, first, last, cw);
    paintToolTip(dc, height);
    wxBitmap* cursor = getLayerBitmap(LAYER_CURSOR);
    // The cursor is drawn only while its record lies within the shown ones; after scrolling away
    // it keeps its place in the log.
    if (cursor != nullptr && first <= m_cursorIdx && m_cursorIdx <= last)
    {
        if (GraphColumn* column = snapCursorToColumn())
        {
            // The cursor stands at the right edge of its column and is held within the window.
            const int x = std::max(0, std::min(column->x + cw, width));
            dc.DrawBitmap(*cursor, x, top, true);
        }
    }
    // These two calls come after the layers, so what they draw lies on top.
    paint(dc);
    drawBackground(dc);
}

void MultiValueGraph::OnSetFocus(wxFocusEvent& /*event*/)
{
    Logger::logMessage(0, "MultiValueGraph::OnSetFocus() in line:%d", __LINE__);
}
