// MultiValueGraph, split by concern: construction, settings, theme, layout and the symbols.
#include "viewers/loggraph/MultiValueGraph.h"

#include "toolkit/bitmapcanvas/AggStatusLine.h"
#include "toolkit/bitmapcanvas/AggToolTip.h"
#include "toolkit/bitmapcanvas/TextItem.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/Logger.h"
#include "foundation/common/ThreadProcessFunc.h"
#include "toolkit/drawing/wxAgg.h"
#include "toolkit/drawing/wxAgg2.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "toolkit/gaugestores/MultiGraphTheme.h"
#include "foundation/geometry/wxRealRect.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "viewers/loggraph/NumValueBoxes.h"
#include "viewers/loggraph/StripMemo.h"
#include "foundation/platform/ScrollBarInPlace.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/bookctrl.h>
#include <wx/scrolbar.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

// wxWidgets creates the class by name through its default constructor, so that one has to stay
// even though it builds no controls.
wxIMPLEMENT_DYNAMIC_CLASS(MultiValueGraph, QuorWidgetBase);

// For a dragged scroll bar thumb the table names the release alone, so OnScroll runs when the
// thumb is let go and not for the positions in between. The popup menu is bound as one id range: a
// new command needs an id between the two ends to reach OnPopupMenuCommand.
wxBEGIN_EVENT_TABLE(MultiValueGraph, QuorWidgetBase)
    EVT_SIZE(MultiValueGraph::OnSize)
    EVT_PAINT(MultiValueGraph::OnPaint)
    EVT_TIMER(MultiValueGraph::ID_REFRESH_TIMER, MultiValueGraph::OnTimer)
    EVT_TIMER(MultiValueGraph::ID_PLAY_TIMER, MultiValueGraph::OnPlayTimer)
    EVT_TIMER(MultiValueGraph::ID_LIVE_TAKE_TIMER, MultiValueGraph::OnLiveTakeTimer)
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
    static constexpr long cellSeparator = 4;
    static constexpr double numberValueStroke = 1.0;
    static constexpr double numberValueHeight = 12.0;
    static constexpr double titleStroke = 1.0;
    static constexpr double titleHeight = 11.0;
    static constexpr double limitValsStroke = 0.8;
    static constexpr double limitValsHeight = 9.0;
    static constexpr long cursorSmallStep = 1;
    static constexpr long cursorAccel = 10;
    static constexpr long dataWidthLimit = 6;
    static constexpr long captionSize = 24;
    static constexpr long timeRulerBarSize = 20;
    static constexpr long scrollBarSize = 16;
    static constexpr long statusBarSize = 20;
    static constexpr long summaryBarSize = 40;
    static constexpr double cursorWidth = 2.0;
    static constexpr long maxMagnify = 16;
    static constexpr long minDataSize = 1;
    static constexpr long magnifySteps = 1;
};

// Looks the key up once and gives the fallback for a missing key, a null variant or a value that
// does not convert to T. A "resolution" stored as the text "abc", read as long with fallback 0,
// gives 0. The conversion works on a copy, so a failed one cannot leave a half-written result.
template <typename T>
T convertedOr(const wxVariantHash& map, const char* key, T fallback)
{
    const auto found = map.find(key);
    T value = fallback;
    if (found == map.end() || found->second.IsNull() || !found->second.Convert(&value))
        return fallback;
    return value;
}

// ToLong accepts the text only if the whole of it is a number: "7" gives 7, while "7a" gives 1.
// Profile and theme ids therefore fall back to 1.
int decimalOr1(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) ? static_cast<int>(value) : 1;
}
} // namespace

// Unlike readLong and readFlag it has no fallback: false tells the caller that there was no usable
// number. For a missing or null entry out keeps the value the caller put in.
bool MultiValueGraph::readDouble(const wxVariantHash& map, const char* key, double& out)
{
    const auto found = map.find(key);
    if (found == map.end() || found->second.IsNull())
        return false;
    return found->second.Convert(&out);
}

long MultiValueGraph::readLong(const wxVariantHash& map, const char* key, long fallback)
{
    return convertedOr(map, key, fallback);
}

bool MultiValueGraph::readFlag(const wxVariantHash& map, const char* key, bool fallback)
{
    return convertedOr(map, key, fallback);
}

// A missing key, a null value and a stored empty text all read the same here, so a caller that
// must tell them apart has to look into the map itself.
wxString MultiValueGraph::readText(const wxVariantHash& map, const char* key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->second.IsNull())
        return wxString();
    return found->second.MakeString();
}

// A graph without a group manager counts as not being edited.
bool MultiValueGraph::inEditMode() const
{
    return m_groupManager != nullptr && m_groupManager->isEditMode();
}

// Leaves the graph without toolbar, scroll bar and the other controls, which is why code that may
// run on such an object, the destructor for one, tests pointers before use.
MultiValueGraph::MultiValueGraph() : m_refreshTimer(this, ID_REFRESH_TIMER), m_playTimer(this, ID_PLAY_TIMER)
{
    // Layers are numbered from 1 to 10, the same range the destructor frees. A bitmap stored under
    // another number would not be deleted there.
    for (int layer = 1; layer <= 10; ++layer)
        m_layerBitmaps[layer] = nullptr;
}

MultiValueGraph::MultiValueGraph(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                 GaugeDescManager* descManager, GaugeProperties& properties, LogHistoryBase* logHistory)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties),
      m_refreshTimer(this, ID_REFRESH_TIMER),
      m_playTimer(this, ID_PLAY_TIMER)
{
    // Tells wxWidgets that the paint handler draws the whole window, so the background is not
    // erased before each paint and does not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    BitmapCanvasParentBase::init(this);
    Bind(wxEVT_UPDATE_VIEWER, &MultiValueGraph::OnUpdateViewer, this);
    // Both handlers listen to the same event type; the id given as the last argument decides which
    // of them gets an event.
    Bind(wxEVT_GENERAL, &MultiValueGraph::OnStatisticsDone, this, EVENT_STATISTICS_DONE);
    Bind(wxEVT_GENERAL, &MultiValueGraph::OnSymbolStatResult, this, EVENT_SYMBOL_STAT_RESULT);
    // Bound for the graph's life; enableKeys() decides whether they act.
    Bind(wxEVT_KEY_DOWN, &MultiValueGraph::OnKeyDown, this);
    // wxWidgets generates a character event only after a key-down event that was skipped, so a key
    // that the handler consumes does not come here a second time.
    Bind(wxEVT_CHAR, &MultiValueGraph::OnKeyDown, this);
    m_sizeCursorWidth = 22;
    setQuiet(true);
    Logger::logMessage(0, "MultiValueGraph::MultiValueGraph() in line:%d m_sizeCursorWidth=%i", __LINE__,
                       m_sizeCursorWidth);
    // The two properties hold ids as text. getProfile and getTheme use the numbers for their
    // lookups, and loadViewSettings further down already needs the theme's.
    m_profileId = decimalOr1(properties.descriptor);
    m_themeId = decimalOr1(properties.theme);
    m_cursorId = -1;
    for (int layer = 1; layer <= 10; ++layer)
        m_layerBitmaps[layer] = nullptr;
    // The graph has its own popup menu.
    m_showDescriptorMenu = false;
    m_showThemeMenu = false;
    // Borrowed, not owned: the destructor does not delete it, so the history has to outlive the
    // graph.
    m_logHistory = logHistory;
    m_initialized = false;
    // With fewer records than this InitGauge, initView and updateLayout stop before they build or
    // lay out columns.
    m_minRecordCount = 4;
    m_hoverSummaryMarker = -1;
    // A negative count means that none is fixed yet, and recordCount() then asks the history
    // instead.
    m_recordCount = -1;
    m_scrollBarPos = 0;

    // The hot-key manager, the status line and the tool tip are deleted in the destructor by hand.
    m_hotKeyManager = new wxHotKeyManager(this);
    // Keys changed in the hot-key editor: the help card is made again from the new ones.
    m_hotKeyManager->setReloadListener([this] {
        // A hidden card is only marked as stale; its rows are collected again the next time
        // buildHelpText runs.
        m_helpBuilt = false;
        if (m_helpLabel != nullptr && m_helpLabel->IsShown())
            buildHelpText();
        requestRedraw();
    });
    m_statusBar = new AggStatusLine();
    m_statusBar->setOwner(this);
    m_toolTip = new AggToolTip();
    m_symbolsRequested = false;
    m_locked = true;
    m_keyZoomPending = false;
    m_pointerState = 0;
    m_selectionIdx = -1;
    m_cursorIdx = -1;

    m_toolbar = new MVG_ToolbarPanel(this);
    // A child window, which wxWidgets destroys with its parent, so the destructor has no delete
    // for it. It stays hidden until InitGauge has given it a place.
    m_scrollBar = new wxScrollBar(this, ID_SCROLLBAR, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_scrollBar->Hide();
    m_toolbarButton = new bcButton(this, ID_TOOLBAR_BUTTON, "Open toolbar", wxPoint(10, 50), wxDefaultSize, 1029);
    m_toolbarButton->setPropertyVariant(bcButton::PROP_OUTLINE, wxColour(0, 0, 0, 255), false);
    m_refreshPeriod = 20;
    m_needsRedraw = false;

    // Has to come after the toolbar and its button are made, since it shows or hides the one and
    // labels the other, and after the theme id is set, since it loads the theme's sizes.
    loadViewSettings();

    // The place below the gauge is provisional: layoutHelpCard centres the card in the window once
    // it knows the size of the texts.
    m_helpLabel = new bcLabel(this, -1, wxString(), wxPoint(20, properties.height + 20), wxSize(10, 10), 17);
    m_helpLabel->Hide();
    m_helpLabel->setPropertyVariant(bcLabel::PROP_FILL, wxColour(255, 255, 255, 240), false);
    m_timeBox = new bcLabel(this, -1, wxString(), wxDefaultPosition, wxDefaultSize, 13);
}

MultiValueGraph::~MultiValueGraph()
{
    // Cleared before the timer is stopped, so that a requestRedraw during the teardown cannot
    // start it again.
    m_repaintTicks = false;
    m_refreshTimer.Stop();
    m_playTimer.Stop();
    // The pass reads the history and its own record: it must be over before they go.
    for (int wait = 0; m_statWorker != nullptr && m_statWorker->isRunning() && wait < 5000; ++wait)
        wxMilliSleep(1);
    // Reached with a running worker only after 5000 sleeps of one millisecond, so at least five
    // seconds, in which this thread was blocked. A pass that ends sooner ends the wait at once.
    if (m_statWorker != nullptr && m_statWorker->isRunning())
        m_statWorker->stop();
    m_statQueue.clear();
    if (m_statProgress != nullptr)
        m_statProgress->Destroy();
    m_statProgress = nullptr;
    disconnectMenuItems();
    enableKeys(false);
    // The settings include toolbar states, so they are saved while the toolbar still exists:
    // wxWidgets destroys child windows after this body, in the base classes. A graph that never
    // made a toolbar saves nothing.
    if (m_toolbar != nullptr)
        saveViewSettings();
    // The list holds plain pointers that the graph owns. Whoever empties or replaces it deletes
    // the columns first, as initView does too.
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

// Restores zoom, cursor, toolbar and scroll bar place from the stored properties. After a failed
// load the resolution is -1, after one that lacks the key it is 0; initView takes both as "no
// stored view" and works out a zoom that fits the log.
void MultiValueGraph::loadViewSettings()
{
    wxVariantHash settings;
    settings["refreshgauges"] = true;
    settings["showtoolbar"] = true;
    if (loadProperties(settings) != 0)
    {
        m_magnifyRatio = -1;
        m_resolution = -1;
        m_cursorIdx = -1;
    }
    else
    {
        m_magnifyRatio = static_cast<int>(readLong(settings, "magnifyratio", 0));
        m_resolution = static_cast<int>(readLong(settings, "resolution", 0));
        m_cursorIdx = static_cast<int>(readLong(settings, "cursoridx", 0));
    }
    m_followLive = readFlag(settings, "followlive", true);
    const bool showToolbar = readFlag(settings, "showtoolbar", true);
    m_toolbar->Show(showToolbar);
    m_toolbar->setToolState("refreshgauges", wxVariant(readFlag(settings, "refreshgauges", true)));
    m_scrollBarPos = static_cast<int>(readLong(settings, "scrollbarpos", 0));
    m_toolbarButton->setLabel(showToolbar ? "Close toolbar" : "Open toolbar");
    // Must come before the clamp, which needs the theme's maxmagnify. Under the fallback limit of
    // 16 a stored ratio of 40 becomes 16, and the -1 of a failed load becomes 1. The lower bound
    // is tested last, so the ratio is at least 1 even if the theme's limit is not.
    loadThemeParameters();
    if (m_magnifyRatio > m_maxMagnify)
        m_magnifyRatio = m_maxMagnify;
    if (m_magnifyRatio < 1)
        m_magnifyRatio = 1;
    m_toolbarHeight = kToolbarHeight;
}

// Writes the keys that loadViewSettings and initMarkerKinds read back; a key renamed here must be
// renamed there. wxVariant keeps integers as long, hence the casts.
void MultiValueGraph::saveViewSettings()
{
    wxVariantHash settings;
    settings["magnifyratio"] = static_cast<long>(m_magnifyRatio);
    settings["resolution"] = static_cast<long>(m_resolution);
    settings["cursoridx"] = static_cast<long>(m_cursorIdx);
    settings["followlive"] = m_followLive;
    settings["refreshgauges"] = m_toolbar->getToolState("refreshgauges");
    settings["showtoolbar"] = m_toolbar->IsShown();
    // Kind 1 is the user marker and kind 2 the static one, numbered as in initMarkerKinds. A kind
    // without a "show" flag is saved as shown.
    settings["showusermarker"] = readFlag(m_markers[1], "show", true);
    settings["showstaticmarker"] = readFlag(m_markers[2], "show", true);
    settings["scrollbarpos"] = static_cast<long>(m_scrollBarPos);
    saveProperties(settings);
}

// Looked up by id at each call instead of being kept, so the graph holds no pointer that could go
// stale when profiles are edited. The result is null without a description manager or its store,
// and callers have to check for that.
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

void MultiValueGraph::loadThemeParameters()
{
    // Stands in when the graph has no theme: its getters have nothing to find and give the
    // fallbacks, so the reads below need no null checks.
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
    // Read as a fraction but cut to whole pixels: 2.7 becomes 2.
    m_cursorWidth = static_cast<int>(theme.getDouble("cursorwidth", F::cursorWidth));
    m_maxMagnify = static_cast<int>(theme.getLong("maxmagnify", F::maxMagnify));
    m_minDataSize = static_cast<int>(theme.getLong("mindatasize", F::minDataSize));
    m_magnifySteps = static_cast<int>(theme.getLong("magnifysteps", F::magnifySteps));
}

// Height in pixels kept free above the columns. With the fallback sizes and a hidden toolbar it is
// 24 + 20 = 44; a shown toolbar adds its own height, so showing or hiding it moves the graph area.
int MultiValueGraph::topReserve() const
{
    const bool toolbarShown = m_toolbar != nullptr && m_toolbar->IsShown();
    return m_captionSize + m_timeRulerBarSize + (toolbarShown ? m_toolbarHeight : 0);
}

// Height kept free below the columns: 40 + 20 = 60 with the fallback sizes, or 76 when the scroll
// bar stands at the bottom. For other values of m_scrollBarPos the bar sits in the caption strip
// and takes no room here.
int MultiValueGraph::bottomReserve() const
{
    return m_summaryBarSize + m_statusBarSize + (m_scrollBarPos == 1 ? m_scrollBarSize : 0);
}

// The theme's mindatasize is a floor for the zoom: at ratio 1 and a floor of 3 a column is 3
// pixels wide.
int MultiValueGraph::columnWidth() const
{
    return std::max(m_magnifyRatio, m_minDataSize);
}

// Once m_recordCount holds a count the history is no longer asked, even if it has grown since, so
// that drawing steps work with one number.
int MultiValueGraph::recordCount() const
{
    if (m_logHistory == nullptr)
        return 0;
    if (m_recordCount >= 0)
        return m_recordCount;
    return m_logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME);
}

wxBitmap* MultiValueGraph::getLayerBitmap(int layer) const
{
    // A lookup with find, because the subscript would add a null slot for an unknown layer and is
    // not possible in a const method. The bitmap still belongs to the graph.
    const auto found = m_layerBitmaps.find(layer);
    return found != m_layerBitmaps.end() ? found->second : nullptr;
}

// Takes over the bitmap and deletes the one it replaces. Passing null empties the layer.
void MultiValueGraph::setLayerBitmap(int layer, wxBitmap* bitmap)
{
    wxBitmap*& slot = m_layerBitmaps[layer];
    // Setting the bitmap the layer already has must not delete it, or the slot would point to
    // freed memory.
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

void MultiValueGraph::buildHelpText()
{
    // The rows are collected once and reused until the reload listener clears the flag. The layout
    // below runs on each call, because the window may have another size by now.
    if (!m_helpBuilt)
    {
        m_helpBuilt = true;
        m_helpRows.clear();
        HotKeyPairArray pairs;
        m_hotKeyManager->LoadHotKeys(pairs, nullptr);
        // The keys the window takes for itself never reach the graph: the card names the others.
        const std::set<wxString> taken = wxHotKeyManager::globalKeys(this);
        // One row a command, its keys side by side; the pairs come ordered by their titles.
        for (const HotKeyPair& pair : pairs)
        {
            if (pair.keystring.empty() || taken.count(pair.keystring) != 0)
                continue;
            // Comparing with the last row is enough, since pairs with equal titles follow one
            // another. "Zoom in" with "+" and then "Zoom in" with "I" become one row whose keys
            // read "+, I".
            if (!m_helpRows.empty() && m_helpRows.back().first == pair.title)
                m_helpRows.back().second += ", " + pair.keystring;
            else
                m_helpRows.emplace_back(pair.title, pair.keystring);
        }
    }
    layoutHelpCard();
}

// The rows stand in as many columns as the graph's height asks for, at the largest text size
// that lets the whole card stand inside the graph: one long column ran past its top and bottom.
void MultiValueGraph::layoutHelpCard()
{
    m_helpLabel->setPropertyDouble(bcLabel::PROP_CORNER_RADIUS, 3.0, false);
    m_helpLabel->setPropertyDouble(bcLabel::PROP_BORDER_WIDTH, 2.0, false);
    // The card takes the size of its texts when it draws: the texts are put in to measure it.
    const auto place = [this](const std::vector<TextItem>& items) {
        // Levels are uint8_t numbers, so 0 to 255 covers them. The texts of the layout tried
        // before are blanked first; otherwise those of a layout with more columns would stay and
        // falsify the measured size.
        for (int level = 0; level <= 255; ++level)
            if (m_helpLabel->hasTextItem(static_cast<uint8_t>(level)))
            {
                TextItem gone;
                gone.m_level = static_cast<uint8_t>(level);
                m_helpLabel->putTextItem(gone);
            }
        for (const TextItem& item : items)
            m_helpLabel->putTextItem(item);
        // Rounded up, so that a part of a pixel counts as a whole one when the card is compared
        // with the room.
        const wxRealSize size = m_helpLabel->fitToText();
        return wxSize(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
    };
    const wxColour black(0, 0, 0, 255);
    const wxSize client = GetClientSize();
    const wxSize room(client.GetWidth() - 2 * kHelpCardMargin, client.GetHeight() - 2 * kHelpCardMargin);
    const int rows = static_cast<int>(m_helpRows.size());
    // A text of two columns per group of rows: the commands, then their keys.
    struct Layout
    {
        std::vector<TextItem> items;
        wxSize size;
    };
    const auto layOut = [&](double height, int columns) {
        Layout layout;
        // Division rounded up: 10 rows in 3 columns give (10 + 2) / 3 = 4 a column, so 4, 4 and 2.
        // Without rows the step is 0, but then the loop does not start.
        const int perColumn = (rows + columns - 1) / std::max(columns, 1);
        int x = 0;
        for (int first = 0; first < rows; first += perColumn)
        {
            wxString titles;
            wxString keys;
            for (int row = first; row < std::min(rows, first + perColumn); ++row)
            {
                titles += (row > first ? "\n" : "") + m_helpRows[row].first;
                keys += (row > first ? "\n" : "") + m_helpRows[row].second;
            }
            if (x > 0)
                x += kHelpCardColumnGap;
            // A group uses two levels, its commands and its keys: the first takes 0 and 1, the
            // second 2 and 3. A level used twice would let one text replace the other.
            const auto level = static_cast<uint8_t>(layout.items.size());
            TextItem left(titles, level, 0, height, wxRealPoint(x, 0), black, 0.0, 0.0, "arial.ttf", 0);
            // The commands are measured before the keys are placed, since the keys begin 5 pixels
            // right of the widest command of their group.
            const wxRect leftRect = m_helpLabel->getTextItemRect(left);
            TextItem right(keys, static_cast<uint8_t>(level + 1), 0, height,
                           wxRealPoint(x + leftRect.GetWidth() + 5, 0), black, 0.0, 0.0, "arial.ttf", 0);
            const wxRect rightRect = m_helpLabel->getTextItemRect(right);
            x += leftRect.GetWidth() + 5 + rightRect.GetWidth();
            layout.items.push_back(left);
            layout.items.push_back(right);
        }
        layout.size = place(layout.items);
        return layout;
    };
    Layout chosen;
    bool fits = false;
    // Larger text goes first, and for each size the columns grow in number until the card is low
    // enough. That is the narrowest card possible at this size, so if it is still too wide the
    // next smaller size gets its turn.
    for (double height : {13.0, 12.0, 11.0, 10.0})
    {
        for (int columns = 1; columns <= std::max(rows, 1) && !fits; ++columns)
        {
            Layout layout = layOut(height, columns);
            // Should none fit: the narrowest layout of the smallest size that stands low enough.
            if (chosen.items.empty() || layout.size.y <= room.y || chosen.size.y > room.y)
                chosen = layout;
            if (layout.size.y > room.y)
                continue;
            // More columns only make the card wider.
            if (layout.size.x <= room.x)
            {
                chosen = layout;
                fits = true;
            }
            break;
        }
        if (fits)
            break;
    }
    // The label holds the layout that was measured last, which need not be the chosen one, so the
    // chosen texts are put in again before the card is placed.
    place(chosen.items);
    m_helpLabel->setPosition((client.GetWidth() - chosen.size.GetWidth()) / 2,
                             (client.GetHeight() - chosen.size.GetHeight()) / 2);
}

// "secl" is added whatever the profile holds, so the list has at least this one name even without
// a profile.
wxArrayString MultiValueGraph::profileSymbolNames() const
{
    wxArrayString names;
    if (MultiGraphProfile* profile = getProfile())
        profile->getSymbolNames(names);
    names.Add("secl");
    return names;
}

// Safe to call repeatedly: names are requested once, until resetProfileSymbols clears the flag.
// Without a manager the flag stays false, so a later call can still do the work.
void MultiValueGraph::registerSymbols()
{
    if (m_symbolsRequested || m_manager == nullptr)
        return;
    // Kept as a list, because releaseProfileSymbols has to give back exactly the names that were
    // requested.
    m_requestedSymbols = profileSymbolNames();
    for (const wxString& name : m_requestedSymbols)
        m_manager->requestSymbol(name);
    m_symbolsRequested = true;
}

// Stores the view as well, so the settings are saved when the graph is unregistered and not just
// when it is deleted.
void MultiValueGraph::unregisterViewer()
{
    if (m_toolbar != nullptr)
        saveViewSettings();
    QuorWidgetBase::unregisterViewer();
}

void MultiValueGraph::releaseProfileSymbols()
{
    if (m_manager == nullptr)
        return;
    // The names requested, not those of the profile now: an editor may have changed it since.
    for (const wxString& name : m_requestedSymbols)
        m_manager->releaseSymbol(name);
    // Emptied so that a second call releases nothing, which keeps requests and releases paired.
    m_requestedSymbols.Clear();
}

// Gives the old names back and clears the flag; the next registerSymbols then requests those of
// the profile as it is by then.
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

wxString MultiValueGraph::previousSymbol() const
{
    return neighbourSymbol(false);
}

wxString MultiValueGraph::nextSymbol() const
{
    return neighbourSymbol(true);
}

// Lists the names in the order of the profile's nodes, reversed for a step back, and returns the
// one that follows the selected symbol. With A, B and C, a step forward from C finds nothing after
// it and wraps to A, and a step back from A wraps to C. Without a selection, or with one the
// profile no longer holds, it also returns the wrapped end.
wxString MultiValueGraph::neighbourSymbol(bool forward) const
{
    MultiGraphProfile* profile = getProfile();
    if (profile == nullptr || profile->nodes.empty())
        return wxString();
    const wxString wrapped = forward ? profile->getFirstSymbolName() : profile->getLastSymbolName();
    if (m_selectedSymbol.empty())
        return wrapped;
    std::vector<wxString> names;
    for (size_t n = 0; n < profile->nodes.size(); ++n)
    {
        const MultiGraphNode& node = profile->nodes[n];
        for (size_t s = 0; s < node.symbols.size(); ++s)
            names.push_back(readText(node.symbols[s], "name"));
    }
    if (!forward)
        std::reverse(names.begin(), names.end());
    bool seen = false;
    for (const wxString& name : names)
    {
        if (seen)
            return name;
        if (name == m_selectedSymbol)
            seen = true;
    }
    return wrapped;
}

// A description id stored with the symbol takes precedence; without one the description is
// searched by the symbol's name. Callers get a null variant when there is no description manager.
wxVariant MultiValueGraph::descriptorField(const wxVariantHash& symbol, const wxString& field) const
{
    if (m_descManager == nullptr)
        return wxVariant();
    const auto desc = symbol.find("gaugedesc_id");
    if (desc != symbol.end() && !desc->second.IsNull())
        return m_descManager->GetGaugeDescFieldByAnyField("id", wxVariant(readLong(symbol, "gaugedesc_id", 0)), field);
    return m_descManager->GetGaugeDescFieldBySymbolName(readText(symbol, "name"), field);
}

// The graph owns the boxes through plain pointers. Pointers taken from the map before this call
// are invalid after it.
void MultiValueGraph::clearValueBoxes()
{
    for (auto& entry : m_valueBoxes)
        delete entry.second;
    m_valueBoxes.clear();
}

// Colours and widths are stored as names of theme keys, not as values, so a change of theme needs
// no new marker kinds: buildMarkerBitmaps looks the keys up each time.
void MultiValueGraph::initMarkerKinds()
{
    wxVariantHash stored;
    stored["showusermarker"] = true;
    stored["showstaticmarker"] = true;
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

// Draws for each kind a filled strip as high as the graph area, so it has to run again when the
// window, the toolbar or the theme changes. In a window 600 pixels high, with fallback sizes, a
// hidden toolbar and the scroll bar in the caption, the strip is 600 - 44 - 60 = 496 high.
void MultiValueGraph::buildMarkerBitmaps()
{
    const MultiGraphTheme empty;
    const MultiGraphTheme* held = getTheme();
    const MultiGraphTheme& theme = held != nullptr ? *held : empty;
    const int height = GetClientSize().GetHeight() - topReserve() - bottomReserve();
    for (auto& kind : m_markers)
    {
        wxVariantHash& settings = kind.second;
        // Rounded up, so a line of 0.5 still gets one pixel; a width of 0 stays 0 and yields no
        // bitmap.
        const int width = static_cast<int>(
            std::ceil(theme.getDouble(readText(settings, "graphwidth"), kFallbackLineWidth)));
        const wxColour colour = theme.getColour(readText(settings, "graphcolor"), wxNullColour);
        // Removed before the size check: a kind that cannot be drawn now then has no bitmap,
        // instead of one of an outdated height.
        settings.erase("bmp");
        if (width <= 0 || height <= 0)
            continue;
        wxAgg canvas(width, height);
        canvas.setBrushColour(colour);
        canvas.fillRect(0, 0, width, height);
        // The canvas hands over a bitmap that is deleted here. The variant keeps a wxBitmap of its
        // own, which shares the pixels by reference count, so they outlive the pointer.
        std::unique_ptr<wxBitmap> drawn(canvas.getBitmap());
        wxVariant bitmap;
        bitmap << *drawn;
        settings["bmp"] = bitmap;
    }
}

// Position 1 puts the bar across the full width just above the status bar; other positions squeeze
// it into the caption strip, between the toolbar button and the time box.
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
    // GetRight is the last pixel inside a wxRect, hence the 1 before the gap of 4: a button 80
    // wide at x = 100 ends at 179, and the bar starts at 184.
    const int left = button.GetRight() + 1 + 4;
    const int right = timeBox.GetLeft() - 5;
    // In a window too narrow for the gap right lies left of left; the bar then keeps a width of 1
    // instead of a negative one, which wxWidgets could read as a default size.
    m_scrollBar->SetSize(left, (m_captionSize - m_scrollBarSize) / 2, std::max(1, right - left), m_scrollBarSize);
}

void MultiValueGraph::layoutChildren()
{
    const wxSize client = GetClientSize();
    const int top = topReserve();
    m_graphRect = wxRect(0, top, client.GetWidth(), client.GetHeight() - bottomReserve() - top - m_cellSeparator);
    const wxRealSize timeSize = m_timeBox->getSize();
    m_timeBox->setPosition(client.GetWidth() - timeSize.width, (m_captionSize - timeSize.height) / 2);
    const int buttonHeight = static_cast<int>(std::ceil(m_toolbarButton->getSize().height));
    // The button follows the caption text, so it moves when the caption gets longer or shorter.
    m_toolbarButton->setPosition(m_captionTextWidth + 20, (m_captionSize - buttonHeight) / 2);
    // Comes after the time box and the button are placed, because a bar in the caption strip takes
    // its ends from their rectangles.
    layoutScrollBar();
    m_toolbar->SetSize(0, m_captionSize, client.GetWidth(), m_toolbarHeight);
    placeStatusBar();
}

void MultiValueGraph::updateScrollBar()
{
    // While a hold exists the request is only noted; the end of the outermost hold makes up for it
    // with a single update.
    if (m_scrollBarHolds > 0)
    {
        m_scrollBarHeld = true;
        return;
    }
    // The bar counts in records, not pixels or columns. Columns from record 200 to 700 in a log of
    // 1000 give position 200, thumb and page 500 and range 1000. Without columns the position is
    // -1 and the thumb 0.
    const int first = m_columns.empty() ? -1 : m_columns.front()->recordIndex;
    const int last = m_columns.empty() ? -1 : m_columns.back()->recordIndex;
    const int count = recordCount();
    // The bar keeps what it shows when it shows these already.
    if (m_scrollBar->GetThumbPosition() == first && m_scrollBar->GetThumbSize() == last - first &&
        m_scrollBar->GetRange() == count && m_scrollBar->GetPageSize() == last - first)
        return;
    ScrollBarInPlace::set(m_scrollBar, first, last - first, count, last - first);
}

// Holds may be nested, so they are counted; the bar moves again once the last one is gone.
MultiValueGraph::ScrollBarHold::ScrollBarHold(MultiValueGraph& graph) : m_graph(graph)
{
    ++m_graph.m_scrollBarHolds;
}

MultiValueGraph::ScrollBarHold::~ScrollBarHold()
{
    if (--m_graph.m_scrollBarHolds > 0 || !m_graph.m_scrollBarHeld)
        return;
    m_graph.m_scrollBarHeld = false;
    // The count is down to 0 by now, so this call reaches the bar instead of being noted again.
    m_graph.updateScrollBar();
}

// Works in two stages. The frame, meaning status bar, caption, scroll bar and ruler, is set up for
// a log of whatever length; the columns, the keys and the repaint timer follow only with enough
// records. After an early return m_initialized has not been set here, and a later call with more
// records has to build the view.
void MultiValueGraph::InitGauge()
{
    if (m_logHistory == nullptr)
        return;
    // Fixes the count that recordCount() reports from here on, so it has to precede the steps that
    // lay out by it.
    m_recordCount = m_logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME);
    m_liveIndexKnown = false;
    m_livePaused = false;
    // A log shown: the live session after it is a new one, which a view built for it follows.
    if (!m_logHistory->getFileName().empty())
        m_followLive = true;
    initStatusBar();
    drawBackdrop(wxString());
    layoutChildren();
    makeCursorBitmap();
    m_scrollBar->Show();
    updateScrollBar();
    drawTimeRuler();
    updateSelectionInfo();
    loadMarkerRecords();
    // An empty file name stands for a live session, here as in initView.
    if (m_logHistory->getFileName().empty())
        m_toolbar->setToolState("enable_refresh_button", wxVariant(false));
    // Must run before buildMarkerBitmaps, which goes through the kinds entered here.
    initMarkerKinds();
    if (m_manager != nullptr)
        m_manager->purgeViewers();
    if (recordCount() < m_minRecordCount)
        return;
    initView();
    // Values withdrawn before the graph had a view: the cursor it starts at is none the user
    // chose, and stands for them as the newest record does.
    if (m_liveWithdrawn)
        m_withdrawnAt = m_cursorIdx;
    // The view has columns only now: their ruler and read-out follow them.
    drawTimeRuler();
    updateSelectionInfo();
    refreshValueBoxes(false, false);
    initToolTipStyle();
    buildMarkerBitmaps();
    drawSummaryBar(-1);
    // Set before the request: without it requestRedraw notes the change but starts no timer, and
    // the first picture would have to wait for another cause.
    m_repaintTicks = true;
    requestRedraw();
    m_initialized = true;
    enableKeys(true);
    // The first records may come seconds after the window shows: a user typing in another of
    // the program's windows by then keeps the keys, which would bring this window over it. A
    // graph on a page behind another keeps out too.
    if (!anotherWindowIsActive() && !onAPageBehind())
        SetFocus();
    Logger::logMessage(0, "initgauge end");
}

// Replaces the stored record numbers of a kind only if they differ, and reports whether one did,
// so a caller can leave out a redraw. The history must exist.
bool MultiValueGraph::loadMarkerRecords()
{
    bool changed = false;
    for (int kind : {1, 2})
    {
        std::vector<int> records;
        m_logHistory->getEventRecords(records, kind);
        wxArrayInt& stored = m_markerRecords[kind];
        // The sizes are compared first because this form of std::equal reads as many elements from
        // the second list as the first one has, and would run past a shorter one.
        if (stored.size() == records.size() && std::equal(records.begin(), records.end(), stored.begin()))
            continue;
        changed = true;
        stored.Clear();
        for (int index : records)
            stored.Add(index);
    }
    return changed;
}

// Looks at this program's own top-level windows alone; the one that holds the graph is passed
// over, since its being active is no reason to stay out.
bool MultiValueGraph::anotherWindowIsActive() const
{
    const wxWindow* own = wxGetTopLevelParent(const_cast<MultiValueGraph*>(this));
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top != nullptr && top != own && top->IsShown() && top->IsActive())
            return true;
    }
    return false;
}

// Climbs from the graph to its top-level window and compares, wherever the parent is a book, the
// child it came from with the page shown. With books inside books, one hidden level is enough.
bool MultiValueGraph::onAPageBehind() const
{
    for (const wxWindow* page = this; page != nullptr && !page->IsTopLevel(); page = page->GetParent())
    {
        // The docking notebook is one of the toolkit's books too.
        const auto* book = dynamic_cast<const wxBookCtrlBase*>(page->GetParent());
        if (book != nullptr && book->GetCurrentPage() != page)
            return true;
    }
    return false;
}

// Restores the stored zoom if there is one; otherwise it chooses a step that spreads the whole log
// over the window and puts the cursor in the middle.
void MultiValueGraph::initView()
{
    const int count = recordCount();
    if (m_logHistory == nullptr || count < m_minRecordCount)
        return;
    // A stored view (a resolution of 0 counts as none), centred on the stored cursor; a live
    // view that followed the ECU ends at the newest record instead, at the zoom it had.
    if (m_resolution >= 1 && m_magnifyRatio >= 1)
    {
        if (m_followLive && m_logHistory->getFileName().empty())
            m_cursorIdx = count - 1;
        setMagnifyZoom(m_magnifyRatio, m_resolution, true);
        // Stored for a wider log or a narrower window, it may not fill this one.
        fillWidthWithShortLog();
        return;
    }
    // The step is the number of records from one column to the next. With 10000 records and 499
    // visible columns it is 10000 / 500 = 20. With 100 records it would be 0, so the columns are
    // widened instead: 500 / 100 gives a ratio of 5 at a minimum size of 1, and each record gets a
    // column.
    const int visible = visibleColumnCount();
    int step = count / (visible + 1);
    if (step < 1)
    {
        // Rounded up: the log fills the width, and what the widened columns push out on the
        // left is a scroll away.
        const double ratio = std::ceil(static_cast<double>(visible + 1) / count * std::max(m_minDataSize, 1));
        m_magnifyRatio = std::min(std::max(static_cast<int>(ratio), 1), std::max(m_maxMagnify, 1));
        step = 1;
    }
    // The first record is a column of its own too, drawn from itself.
    std::vector<int> indexes = {0};
    for (int index = 0; index < count; index += step)
        indexes.push_back(index);
    LogRecordMaps records;
    m_logHistory->getRecordsAt(indexes, records);
    // Tested before the old columns are deleted, so a read that brings too little leaves them in
    // place.
    if (records.size() < 2)
        return;
    m_resolution = step;
    for (GraphColumn* column : m_columns)
        delete column;
    m_columns.clear();
    renderColumns(records, nullptr);
    composeColumnLayer(true);
    // The middle record may lie between two columns: with 1010 records and a step of 20 it is 505,
    // while the columns stand at 500 and 520. The cursor is therefore moved to a record that has
    // one.
    m_cursorIdx = count / 2;
    snapCursorToColumn();
    if (m_statusBar != nullptr)
        m_statusBar->setItemText("magnify", magnifyText());
    updateScrollBar();
}

// The thorough rebuild: unlike updateLayout it reads the theme again and makes the columns anew,
// which a change of theme or profile needs and a change of size does not.
void MultiValueGraph::resetView()
{
    ++m_viewResets;
    m_hoverSymbol.clear();
    m_symbolTitleRegions.clear();
    // Comes before the layout and the drawing, which take their sizes from these members.
    loadThemeParameters();
    placeStatusBar();
    layoutChildren();
    clearValueBoxes();
    m_symbolExtras.clear();
    rebuildColumns();
    composeColumnLayer(true);
    drawBackdrop(wxString());
    makeCursorBitmap();
    buildMarkerBitmaps();
    refreshValueBoxes(true, true);
    drawSummaryBar(-1);
    placeStatusBar();
    drawTimeRuler();
    buildSelectionBand();
    requestRedraw();
    updateScrollBar();
}

// Runs for each size event. Those that arrive before InitGauge has built a view are ignored, as
// there are no columns to fit and InitGauge lays the children out itself.
void MultiValueGraph::updateLayout()
{
    if (recordCount() < m_minRecordCount || !m_initialized)
        return;
    // Dropped because they were made for the old size; refreshValueBoxes below fills them in for
    // the new one.
    clearValueBoxes();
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
    if (m_helpLabel->IsShown())
        layoutHelpCard();
    layoutChildren();
    requestRedraw();
    initZoomBox();
    updateZoomBox();
    m_lastClientWidth = client.GetWidth();
    m_lastClientHeight = client.GetHeight();
    const int top = topReserve();
    m_graphRect = wxRect(0, top, client.GetWidth(), client.GetHeight() - bottomReserve() - top - m_cellSeparator);
    buildSelectionBand();
}

// A negative id restores the default cursor. Others are cast unchecked, so they have to be
// wxStockCursor values.
void MultiValueGraph::showCursorById(int id)
{
    if (id < 0)
        SetCursor(wxNullCursor);
    else
        SetCursor(wxCursor(static_cast<wxStockCursor>(id)));
}

void MultiValueGraph::enableKeys(bool enable)
{
    // A flag, not Unbind/Bind: redraws come from inside the graph's own handlers, and
    // re-binding there leaves unbound slots the toolkit compacts under the running dispatch.
    m_keysEnabled = enable;
}

// The toolbar's height is part of topReserve, so showing it makes the graph area shorter. The
// children are laid out first, and then what depends on that height is drawn again; columns and
// value boxes join in only once a view exists.
void MultiValueGraph::toggleToolbar()
{
    const bool show = !m_toolbar->IsShown();
    m_toolbar->Show(show);
    m_toolbarButton->setLabel(show ? "Close toolbar" : "Open toolbar");
    layoutChildren();
    drawBackdrop(wxString());
    makeCursorBitmap();
    buildMarkerBitmaps();
    if (m_initialized)
    {
        rebuildColumns();
        composeColumnLayer(true);
        refreshValueBoxes(true, true);
        buildSelectionBand();
    }
    requestRedraw();
}

// Empty, yet not without effect: as it does not call Skip, wxWidgets takes the event as handled
// and looks for no further handler.
void MultiValueGraph::OnUpdateViewer(UpdateViewerEvent& /*event*/) {}

void MultiValueGraph::OnSize(wxSizeEvent& event)
{
    updateLayout();
    // Passes the event on, so that wxWidgets and the base class can do their own work for the new
    // size.
    event.Skip();
}

// The timer runs once per start, so several changes within one period end in a single refresh
// here. The flag is cleared afterwards, and the next change starts the timer again.
void MultiValueGraph::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() != ID_REFRESH_TIMER)
        return;
    if (m_needsRedraw)
        refreshAroundToolbar();
    m_needsRedraw = false;
}

void MultiValueGraph::refreshAroundToolbar()
{
    // The tool bar is a window of its own over the graph that draws its own controls when
    // they change: a paint of the graph that took it in would have GTK draw all its buttons again.
    const wxRect bar = m_toolbar->IsShown() ? m_toolbar->GetRect() : wxRect();
    if (bar.IsEmpty())
    {
        Refresh(false);
        return;
    }
    // The bar spans the full width below the caption, so what remains is usually two rectangles,
    // the caption strip above it and the graph below. Each is refreshed without erasing the
    // background.
    wxRegion around(wxRect(wxPoint(0, 0), GetClientSize()));
    around.Subtract(bar);
    for (wxRegionIterator part(around); part; ++part)
        RefreshRect(part.GetRect(), false);
}

void MultiValueGraph::requestRedraw()
{
    m_needsRedraw = true;
    // One tick per change, at most one every period: a graph that shows nothing new is not
    // woken 50 times a second to find that out.
    if (m_repaintTicks && !m_refreshTimer.IsRunning())
        m_refreshTimer.StartOnce(m_refreshPeriod);
}

wxRect MultiValueGraph::getStatusLineRect() const
{
    return m_statusBar != nullptr ? m_statusBar->getRect() : wxRect();
}

// For the margin set below, a bar of 20 pixels gives 0, one of 22 gives 1, and from 24 up it stays
// at 2. A bar lower than 20 would come out negative and is held at 0.
void MultiValueGraph::placeStatusBar()
{
    if (m_statusBar == nullptr)
        return;
    const wxSize client = GetClientSize();
    m_statusBar->setRect(wxRect(0, client.GetHeight() - m_statusBarSize, client.GetWidth(), m_statusBarSize));
    // The items' text is 0.65 of their height: in the themes' 20 px line a margin of 2 left it
    // at 7 px. The margin gives way until the items are 20 px high, where it reads.
    m_statusBar->setMargin(std::max(0, std::min(2, (m_statusBarSize - 20) / 2)));
}

// Without a theme the result is wxNullColour, also the fallback for a key the theme lacks, so
// callers should test the colour with IsOk before drawing.
wxColour MultiValueGraph::themeColour(const wxString& key) const
{
    const MultiGraphTheme* theme = getTheme();
    return theme != nullptr ? theme->getColour(key, wxNullColour) : wxNullColour;
}

// Ignores its argument: the graph is worked by keys, and a window that refuses the focus would not
// get them.
void MultiValueGraph::SetCanFocus(bool /*canFocus*/)
{
    QuorWidgetBase::SetCanFocus(true);
}

void MultiValueGraph::OnSetFocus(wxFocusEvent& /*event*/)
{
    Logger::logMessage(0, "MultiValueGraph::OnSetFocus() in line:%d", __LINE__);
}
