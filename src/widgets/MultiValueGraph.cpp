#include "widgets/MultiValueGraph.h"

#include "bitmapcanvas/AggToolTip.h"
#include "bitmapcanvas/TextItem.h"
#include "bitmapcanvas/bcButton.h"
#include "bitmapcanvas/bcLabel.h"
#include "common/Logger.h"
#include "common/UpdateViewerEvent.h"
#include "drawing/DrawHelper.h"
#include "drawing/wxAgg.h"
#include "realtime/RTDataMgrBase.h"
#include "widgets/GaugeDescManager.h"
#include "widgets/GaugeProperties.h"
#include "widgets/GraphColumn.h"
#include "widgets/MVG_ToolbarPanel.h"
#include "widgets/MultiGraphDescManager.h"
#include "widgets/MultiGraphProfile.h"
#include "widgets/MultiGraphTheme.h"
#include "widgets/NumValueBoxes.h"
#include "widgets/wxHotKeyManager.h"

#include <wx/dcbuffer.h>
#include <wx/scrolbar.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(MultiValueGraph, QuorWidgetBase);

wxBEGIN_EVENT_TABLE(MultiValueGraph, QuorWidgetBase)
    EVT_SIZE(MultiValueGraph::OnSize)
    EVT_PAINT(MultiValueGraph::OnPaint)
    EVT_TIMER(MultiValueGraph::ID_REFRESH_TIMER, MultiValueGraph::OnTimer)
    EVT_BUTTON(MultiValueGraph::ID_TOOLBAR_BUTTON, MultiValueGraph::OnToolbarButton)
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
    static constexpr double lineWidth = 1.0;
};

bool readDouble(const wxVariantHash& map, const char* key, double& out)
{
    const auto found = map.find(key);
    if (found == map.end() || found->second.IsNull())
        return false;
    return found->second.Convert(&out);
}

long readLong(const wxVariantHash& map, const char* key, long fallback)
{
    const auto found = map.find(key);
    long value = fallback;
    if (found == map.end() || found->second.IsNull() || !found->second.Convert(&value))
        return fallback;
    return value;
}

bool readFlag(const wxVariantHash& map, const char* key, bool fallback)
{
    const auto found = map.find(key);
    bool value = fallback;
    if (found == map.end() || found->second.IsNull() || !found->second.Convert(&value))
        return fallback;
    return value;
}

wxString readText(const wxVariantHash& map, const char* key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->second.IsNull())
        return wxString();
    return found->second.MakeString();
}

wxColour colourOf(const wxVariantHash& map, const char* key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->second.IsNull())
        return wxColour();
    if (found->second.GetType() == "wxColour")
    {
        wxColour colour;
        colour << found->second;
        return colour;
    }
    return DrawHelper::parseRgba(found->second.MakeString());
}

int decimalOr1(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) ? static_cast<int>(value) : 1;
}

struct Point
{
    double x;
    double y;
};

// The point of the line through a and b at height y.
Point crossingAt(const Point& a, const Point& b, double y)
{
    if (b.y == a.y)
        return {a.x, y};
    return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
}
} // namespace

// What a rendering pass reads of the profile, the theme and the cache, taken once per pass.
struct MultiValueGraph::ColumnPlan
{
    struct Symbol
    {
        wxString name;
        bool flag = false;
        // Value symbols only.
        bool hasRange = false;
        double minValue = 0.0;
        double maxValue = 0.0;
        double scale = 1.0;
        bool hasLimitMin = false;
        double limitMin = 0.0;
        bool hasLimitMax = false;
        double limitMax = 0.0;
        wxColour colour;
        wxColour overLimit;
        int shift = 0;
    };
    struct Lane
    {
        double flagRatio = 0.0;
        std::vector<Symbol> symbols;
    };
    int columnWidth = 1;
    int lanesHeight = 0;
    unsigned laneHeight = 0;
    double lineWidth = 1.0;
    double flagWidth = 1.0;
    std::vector<Lane> lanes;
};

MultiValueGraph::MultiValueGraph() : m_refreshTimer(this, ID_REFRESH_TIMER)
{
    for (int layer = 1; layer <= 10; ++layer)
        m_layerBitmaps[layer] = nullptr;
}

MultiValueGraph::MultiValueGraph(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                 GaugeDescManager* descManager, GaugeProperties& properties, LogHistoryBase* logHistory)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties), m_refreshTimer(this, ID_REFRESH_TIMER)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    BitmapCanvasParentBase::init(this);
    Bind(wxEVT_UPDATE_VIEWER, &MultiValueGraph::OnUpdateViewer, this);
    m_sizeCursorWidth = 22;
    setQuiet(true);
    Logger::logMessage(0, "MultiValueGraph::MultiValueGraph() in line:%d m_sizeCursorWidth=%i", __LINE__,
                       m_sizeCursorWidth);
    m_profileId = decimalOr1(properties.descriptor);
    m_themeId = decimalOr1(properties.theme);
    m_cursorId = -1;
    for (int layer = 1; layer <= 10; ++layer)
        m_layerBitmaps[layer] = nullptr;
    // The graph has its own popup menu.
    m_showDescriptorMenu = false;
    m_showThemeMenu = false;
    m_logHistory = logHistory;
    m_initialized = false;
    m_minRecordCount = 4;
    m_hoverSummaryMarker = -1;
    m_recordCount = -1;
    m_scrollBarPos = 0;

    m_hotKeyManager = new wxHotKeyManager(this);
    m_graphToolTip = new AggToolTip();
    m_symbolsRequested = false;
    m_locked = true;
    m_keyZoomPending = false;
    m_pointerState = 0;
    m_selectionIdx = -1;
    m_cursorIdx = -1;

    m_toolbar = new MVG_ToolbarPanel(this);
    m_scrollBar = new wxScrollBar(this, ID_SCROLLBAR, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_scrollBar->Hide();
    m_toolbarButton = new bcButton(this, ID_TOOLBAR_BUTTON, "Open toolbar", wxPoint(10, 50), wxDefaultSize, 1029);
    m_toolbarButton->setPropertyVariant(2003, wxColour(0, 0, 0, 255), false);
    m_refreshPeriod = 20;
    m_needsRedraw = false;

    loadViewSettings();

    m_helpLabel = new bcLabel(this, -1, wxString(), wxPoint(20, properties.height + 20), wxSize(10, 10), 17);
    m_helpLabel->Hide();
    m_helpLabel->setPropertyVariant(bcLabel::PROP_FILL, wxColour(255, 255, 255, 240), false);
    m_timeBox = new bcLabel(this, -1, wxString(), wxDefaultPosition, wxDefaultSize, 13);
    buildHelpText();
}

MultiValueGraph::~MultiValueGraph()
{
    m_refreshTimer.Stop();
    connectKeys(false);
    if (m_toolbar != nullptr)
        saveViewSettings();
    for (GraphColumn* column : m_columns)
        delete column;
    m_columns.clear();
    m_symbolExtras.clear();
    delete m_graphToolTip;
    m_graphToolTip = nullptr;
    delete m_hotKeyManager;
    m_hotKeyManager = nullptr;
    for (int layer = 1; layer <= 10; ++layer)
    {
        delete m_layerBitmaps[layer];
        m_layerBitmaps[layer] = nullptr;
    }
    clearValueBoxes();
}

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
    const bool showToolbar = readFlag(settings, "showtoolbar", true);
    m_toolbar->Show(showToolbar);
    m_toolbar->setToolState("refreshgauges", wxVariant(readFlag(settings, "refreshgauges", true)));
    m_scrollBarPos = static_cast<int>(readLong(settings, "scrollbarpos", 0));
    m_toolbarButton->setLabel(showToolbar ? "Close toolbar" : "Open toolbar");
    loadThemeParameters();
    if (m_magnifyRatio > m_maxMagnify)
        m_magnifyRatio = m_maxMagnify;
    if (m_magnifyRatio < 1)
        m_magnifyRatio = 1;
    m_toolbarHeight = kToolbarHeight;
}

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

int MultiValueGraph::topReserve() const
{
    const bool toolbarShown = m_toolbar != nullptr && m_toolbar->IsShown();
    return m_captionSize + m_timeRulerBarSize + (toolbarShown ? m_toolbarHeight : 0);
}

int MultiValueGraph::bottomReserve() const
{
    return m_summaryBarSize + m_statusBarSize + (m_scrollBarPos == 1 ? m_scrollBarSize : 0);
}

int MultiValueGraph::columnWidth() const
{
    return std::max(m_magnifyRatio, m_minDataSize);
}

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
    const auto found = m_layerBitmaps.find(layer);
    return found != m_layerBitmaps.end() ? found->second : nullptr;
}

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
    if (titles.EndsWith("\n"))
        titles.RemoveLast();
    if (keys.EndsWith("\n"))
        keys.RemoveLast();
    const wxColour black(0, 0, 0, 255);
    TextItem left(titles, 0, 0, 13.0, wxRealPoint(0, 0), black, 0.0, 0.0, "arial.ttf", 0);
    m_helpLabel->updateTextItem(left);
    const wxRect leftRect = m_helpLabel->getTextRect(0);
    TextItem right(keys, 1, 0, 13.0, wxRealPoint(leftRect.GetWidth() + 5, 0), black, 0.0, 0.0, "arial.ttf", 0);
    m_helpLabel->updateTextItem(right);
    const wxRect rightRect = m_helpLabel->getTextRect(1);
    m_helpLabel->setSize(wxSize(leftRect.GetWidth() + rightRect.GetWidth() + 15, leftRect.GetHeight() + 5));
    const wxSize client = GetClientSize();
    const wxRealSize size = m_helpLabel->getSize();
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    m_helpLabel->setPosition((client.GetWidth() - width) / 2, (client.GetHeight() - height) / 2);
}

wxArrayString MultiValueGraph::profileSymbolNames() const
{
    wxArrayString names;
    if (MultiGraphProfile* profile = getProfile())
        profile->getSymbolNames(names);
    names.Add("secl");
    return names;
}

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
    m_requestedSymbols.Clear();
}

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
    MultiGraphProfile* profile = getProfile();
    if (profile == nullptr || profile->nodes.empty())
        return wxString();
    const wxString last = profile->getLastSymbolName();
    if (m_selectedSymbol.empty())
        return last;
    bool seen = false;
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

void MultiValueGraph::clearValueBoxes()
{
    for (auto& entry : m_valueBoxes)
        delete entry.second;
    m_valueBoxes.clear();
}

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

void MultiValueGraph::buildMarkerBitmaps()
{
    const MultiGraphTheme empty;
    const MultiGraphTheme* held = getTheme();
    const MultiGraphTheme& theme = held != nullptr ? *held : empty;
    const int height = GetClientSize().GetHeight() - topReserve() - bottomReserve();
    for (auto& kind : m_markers)
    {
        wxVariantHash& settings = kind.second;
        const int width = static_cast<int>(
            std::ceil(theme.getDouble(readText(settings, "graphwidth"), ThemeSizeFallbacks::lineWidth)));
        const wxColour colour = theme.getColour(readText(settings, "graphcolor"), wxNullColour);
        settings.erase("bmp");
        if (width <= 0 || height <= 0)
            continue;
        wxAgg canvas(width, height);
        canvas.setBrushColour(colour);
        canvas.fillRect(0, 0, width, height);
        std::unique_ptr<wxBitmap> drawn(canvas.getBitmap());
        wxVariant bitmap;
        bitmap << *drawn;
        settings["bmp"] = bitmap;
    }
}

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
    const int left = button.GetRight() + 1 + 4;
    const int right = timeBox.GetLeft() - 5;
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
    m_toolbarButton->setPosition(m_captionTextWidth + 20, (m_captionSize - buttonHeight) / 2);
    layoutScrollBar();
    m_toolbar->SetSize(0, m_captionSize, client.GetWidth(), m_toolbarHeight);
    m_statusLineRect = wxRect(0, client.GetHeight() - m_statusBarSize, client.GetWidth(), m_statusBarSize);
    m_statusLineMargin = 2;
}

void MultiValueGraph::updateScrollBar()
{
    const int first = m_columns.empty() ? -1 : m_columns.front()->recordIndex;
    const int last = m_columns.empty() ? -1 : m_columns.back()->recordIndex;
    m_scrollBar->SetScrollbar(first, last - first, recordCount(), last - first, true);
}

void MultiValueGraph::InitGauge()
{
    if (m_logHistory == nullptr)
        return;
    m_recordCount = m_logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME);
    m_statusLineRect = wxRect(0, GetClientSize().GetHeight() - m_statusBarSize, GetClientSize().GetWidth(),
                              m_statusBarSize);
    layoutChildren();
    m_scrollBar->Show();
    updateScrollBar();
    for (int kind : {1, 2})
    {
        std::vector<int> records;
        m_logHistory->getEventRecords(records, kind);
        wxArrayInt& stored = m_markerRecords[kind];
        stored.Clear();
        for (int index : records)
            stored.Add(index);
    }
    if (m_logHistory->getFileName().empty())
        m_toolbar->setToolState("enable_refresh_button", wxVariant(false));
    initMarkerKinds();
    if (m_manager != nullptr)
        m_manager->purgeViewers();
    if (recordCount() < m_minRecordCount)
        return;
    initView();
    buildMarkerBitmaps();
    m_refreshTimer.Start(m_refreshPeriod, wxTIMER_CONTINUOUS);
    m_initialized = true;
    connectKeys(true);
    SetFocus();
    Logger::logMessage(0, "initgauge end");
}

void MultiValueGraph::initView()
{
    const int count = recordCount();
    if (m_logHistory == nullptr || count < m_minRecordCount)
        return;
    const int width = GetClientSize().GetWidth();
    std::vector<int> indexes;
    // A stored view (a resolution of 0 counts as none): centred on the stored cursor.
    const bool stored = m_resolution >= 1 && m_magnifyRatio >= 1;
    if (stored)
    {
        const int span = (width / columnWidth() + 1) * m_resolution;
        int end = static_cast<int>(span * 0.5) + m_cursorIdx;
        int first = end - span;
        const int last = count - 1;
        if (first < m_resolution)
        {
            first = m_resolution;
            end = m_resolution + span;
        }
        if (end > last)
        {
            first = last - span;
            end = last;
        }
        first = std::max(std::min(first, last), m_resolution);
        end = std::max(std::min(end, last), first);
        for (int index = first - m_resolution; index <= end; index += m_resolution)
            indexes.push_back(index);
    }
    else
    {
        const int visible = width / columnWidth();
        int step = count / (visible + 1);
        if (step < 1)
        {
            // Rounded down: a wider column would push the first records out of view.
            const double ratio = std::floor(static_cast<double>(visible + 1) / count * m_minDataSize);
            m_magnifyRatio = std::min(std::max(static_cast<int>(ratio), 1), std::max(m_maxMagnify, 1));
            step = 1;
        }
        for (int index = 0; index < count; index += step)
            indexes.push_back(index);
        m_resolution = step;
    }
    LogRecordMaps records;
    m_logHistory->getRecordsAt(indexes, records);
    if (records.size() < 2)
        return;
    for (GraphColumn* column : m_columns)
        delete column;
    m_columns.clear();
    renderColumns(records, nullptr);
    composeColumnLayer(true);
    if (!stored)
        m_cursorIdx = count / 2;
    updateScrollBar();
}

void MultiValueGraph::resetView()
{
    m_hoverSymbol.clear();
    m_symbolTitleRegions.clear();
    loadThemeParameters();
    const wxSize client = GetClientSize();
    m_statusLineRect = wxRect(0, client.GetHeight() - m_statusBarSize, client.GetWidth(), m_statusBarSize);
    m_statusLineMargin = 2;
    layoutChildren();
    clearValueBoxes();
    m_symbolExtras.clear();
    rebuildColumns();
    composeColumnLayer(true);
    buildMarkerBitmaps();
    m_needsRedraw = true;
    updateScrollBar();
}

void MultiValueGraph::updateLayout()
{
    if (recordCount() < m_minRecordCount || !m_initialized)
        return;
    clearValueBoxes();
    m_symbolExtras.clear();
    buildMarkerBitmaps();
    const wxSize client = GetClientSize();
    m_statusLineRect = wxRect(0, client.GetHeight() - m_statusBarSize, client.GetWidth(), m_statusBarSize);
    composeColumnLayer(true);
    updateScrollBar();
    const wxRealSize help = m_helpLabel->getSize();
    m_helpLabel->setPosition((client.GetWidth() - static_cast<int>(std::ceil(help.width))) / 2,
                             (client.GetHeight() - static_cast<int>(std::ceil(help.height))) / 2);
    layoutChildren();
    m_needsRedraw = true;
    m_lastClientWidth = client.GetWidth();
    m_lastClientHeight = client.GetHeight();
    const int top = topReserve();
    m_graphRect = wxRect(0, top, client.GetWidth(), client.GetHeight() - bottomReserve() - top - m_cellSeparator);
}

void MultiValueGraph::rebuildColumns()
{
    const int first = m_columns.empty() ? -1 : m_columns.front()->recordIndex;
    const int last = m_columns.empty() ? -1 : m_columns.back()->recordIndex;
    std::vector<int> indexes;
    if (recordCount() >= m_minRecordCount)
    {
        if (m_resolution < 1)
            m_resolution = 1;
        for (int index = first - m_resolution; index <= last; index += m_resolution)
            indexes.push_back(index);
    }
    LogRecordMaps records;
    if (m_logHistory != nullptr && !indexes.empty())
        m_logHistory->getRecordsAt(indexes, records);
    for (GraphColumn* column : m_columns)
        delete column;
    m_columns.clear();
    renderColumns(records, nullptr);
}

void MultiValueGraph::showCursorById(int id)
{
    if (id < 0)
        SetCursor(wxNullCursor);
    else
        SetCursor(wxCursor(static_cast<wxStockCursor>(id)));
}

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

void MultiValueGraph::OnKeyDown(wxKeyEvent& event)
{
    // The key commands come with the graph's navigation.
    event.Skip();
}

void MultiValueGraph::renderColumns(LogRecordMaps& records, std::vector<GraphColumn*>* target)
{
    if (recordCount() < m_minRecordCount)
        return;
    const int rememberedCursor = m_cursorId;
    m_cursorId = wxCURSOR_WAIT;
    showCursorById(m_cursorId);
    const bool keysWereConnected = m_keysConnected;
    connectKeys(false);

    const std::unique_ptr<ColumnPlan> plan = makeColumnPlan();
    if (plan->lanesHeight > 9)
    {
        // A clipped strip is never taller than its lane plus a row, so one lane's height
        // serves every strip and keeps the per-strip clearing short.
        const int flagHeight = static_cast<int>(std::ceil(plan->flagWidth + 2));
        const int canvasHeight = std::max(static_cast<int>(plan->laneHeight) + 2, flagHeight);
        wxAgg canvas(plan->columnWidth, std::min(canvasHeight, plan->lanesHeight));
        std::vector<GraphColumn*>& into = target != nullptr ? *target : m_columns;
        // Each record is drawn against the one before it, whoever owns that one by now.
        const DoubleHash* previous = records.empty() ? nullptr : records[0].get();
        for (size_t i = 1; i < records.size(); ++i)
        {
            DoubleHash* current = records[i].get();
            GraphColumn* column =
                current != nullptr && previous != nullptr ? renderPlannedColumn(*plan, canvas, current, *previous)
                                                          : nullptr;
            previous = current;
            if (column == nullptr)
                continue;
            records[i].release();
            into.push_back(column);
        }
    }

    m_cursorId = rememberedCursor;
    showCursorById(m_cursorId);
    connectKeys(keysWereConnected);
}

void MultiValueGraph::symbolRange(const wxVariantHash& symbol, double& minValue, double& maxValue)
{
    const long id = readLong(symbol, "id", 0);
    wxVariantHash& extras = m_symbolExtras[id];
    if (extras.find("e_symbolmaxvalue") == extras.end())
    {
        wxVariant hi;
        wxVariant lo;
        if (m_descManager != nullptr)
        {
            const auto desc = symbol.find("gaugedesc_id");
            if (desc != symbol.end() && !desc->second.IsNull())
            {
                const wxVariant key(readLong(symbol, "gaugedesc_id", 0));
                hi = m_descManager->GetGaugeDescFieldByAnyField("id", key, "Hi");
                lo = m_descManager->GetGaugeDescFieldByAnyField("id", key, "Lo");
            }
            else
            {
                const wxString name = readText(symbol, "name");
                hi = m_descManager->GetGaugeDescFieldBySymbolName(name, "Hi");
                lo = m_descManager->GetGaugeDescFieldBySymbolName(name, "Lo");
            }
        }
        double high = 0.0;
        double low = 0.0;
        if (hi.IsNull() || !hi.Convert(&high))
            high = 0.0;
        if (lo.IsNull() || !lo.Convert(&low))
            low = 0.0;
        extras["e_symbolmaxvalue"] = high;
        extras["e_symbolminvalue"] = low;
    }
    maxValue = extras["e_symbolmaxvalue"].GetDouble();
    minValue = extras["e_symbolminvalue"].GetDouble();
}

std::unique_ptr<MultiValueGraph::ColumnPlan> MultiValueGraph::makeColumnPlan()
{
    auto plan = std::make_unique<ColumnPlan>();
    const MultiGraphTheme empty;
    const MultiGraphTheme* held = getTheme();
    const MultiGraphTheme& theme = held != nullptr ? *held : empty;
    plan->columnWidth = columnWidth();
    plan->lanesHeight = GetClientSize().GetHeight() - topReserve() - bottomReserve() - m_cellSeparator;
    plan->lineWidth = theme.getDouble("linewidth", ThemeSizeFallbacks::lineWidth);
    plan->flagWidth = theme.getDouble("flaglinewidth", ThemeSizeFallbacks::lineWidth);
    MultiGraphProfile* profile = getProfile();
    const size_t nodeCount = profile != nullptr ? profile->nodes.size() : 0;
    if (nodeCount == 0 || plan->lanesHeight <= 9)
        return plan;
    plan->laneHeight = static_cast<unsigned>(plan->lanesHeight) / static_cast<unsigned>(nodeCount);
    for (size_t n = 0; n < nodeCount; ++n)
    {
        const MultiGraphNode& node = profile->nodes[n];
        ColumnPlan::Lane lane;
        readDouble(node.properties, "flagdisplayratio", lane.flagRatio);
        for (size_t i = 0; i < node.symbols.size(); ++i)
        {
            const wxVariantHash& symbol = node.symbols[i];
            ColumnPlan::Symbol entry;
            entry.name = readText(symbol, "name");
            entry.flag = readText(symbol, "type") == "flag";
            entry.colour = getSymbolColour(symbol);
            entry.overLimit = getOverLimitColour(symbol);
            const auto shift = m_symbolShifts.find(entry.name);
            entry.shift = shift != m_symbolShifts.end() ? shift->second : 0;
            if (!entry.flag)
            {
                symbolRange(symbol, entry.minValue, entry.maxValue);
                // Without a range there is nothing to map the values to.
                entry.hasRange = entry.maxValue != entry.minValue && std::isfinite(entry.maxValue - entry.minValue);
                readDouble(symbol, "scale", entry.scale);
                entry.hasLimitMin = readDouble(symbol, "limit_min", entry.limitMin);
                entry.hasLimitMax = readDouble(symbol, "limit_max", entry.limitMax);
            }
            lane.symbols.push_back(entry);
        }
        plan->lanes.push_back(lane);
    }
    return plan;
}

GraphColumn* MultiValueGraph::renderColumn(wxAgg& canvas, DoubleHash* record, const DoubleHash& previous)
{
    if (recordCount() < m_minRecordCount || record == nullptr)
        return nullptr;
    const std::unique_ptr<ColumnPlan> plan = makeColumnPlan();
    return renderPlannedColumn(*plan, canvas, record, previous);
}

GraphColumn* MultiValueGraph::renderPlannedColumn(const ColumnPlan& plan, wxAgg& canvas, DoubleHash* record,
                                                  const DoubleHash& previous)
{
    if (plan.lanesHeight <= 9)
        return nullptr;
    const int cw = plan.columnWidth;
    const auto rtidx = record->find("rtidx");
    const int recordIndex = rtidx != record->end() ? static_cast<int>(std::trunc(rtidx->second)) : 0;
    auto* column = new GraphColumn(record, recordIndex, cw, 0);
    const double lineWidth = plan.lineWidth;
    const double flagWidth = plan.flagWidth;
    for (size_t laneIndex = 0; laneIndex < plan.lanes.size(); ++laneIndex)
    {
        const ColumnPlan::Lane& lane = plan.lanes[laneIndex];
        const double laneTop = static_cast<double>(laneIndex * plan.laneHeight);
        const double laneBottom = static_cast<double>((laneIndex + 1) * plan.laneHeight) - m_cellSeparator - 1;
        int flagCount = 0;
        for (const ColumnPlan::Symbol& symbol : lane.symbols)
        {
            const auto curFound = record->find(symbol.name);
            if (curFound == record->end())
                continue;
            const auto prevFound = previous.find(symbol.name);
            if (prevFound == previous.end())
                continue;
            const double cur = curFound->second;
            const double prev = prevFound->second;
            const double x0 = 0.0;
            const double x1 = cw;

            if (symbol.flag)
            {
                ++flagCount;
                if (std::trunc(cur) == 0.0)
                    continue;
                const double start = std::trunc(prev) == 0.0 ? x1 : x0;
                const double base = laneBottom - (laneBottom - laneTop) * lane.flagRatio;
                const double yFlag = base - (flagWidth + 2) * flagCount;
                const int stripHeight = static_cast<int>(std::ceil(flagWidth + 2));
                if (stripHeight <= 0)
                    continue;
                canvas.clear(wxColour(0, 0, 0, 0));
                canvas.setPenColour(symbol.colour);
                if (start < x1)
                {
                    canvas.drawLine(start, stripHeight * 0.5, x1, stripHeight * 0.5, flagWidth, 2);
                }
                else
                {
                    // A line without length leaves no trace: its round cap is drawn instead.
                    canvas.setBrushColour(symbol.colour);
                    canvas.fillCircle(x1, stripHeight * 0.5, flagWidth * 0.5);
                }
                column->setStrip(symbol.name, canvas.getImage(wxRect(0, 0, cw, stripHeight)),
                                 static_cast<int>(std::trunc(yFlag)) + symbol.shift);
                continue;
            }

            if (!symbol.hasRange)
                continue;
            const double minValue = symbol.minValue;
            const double maxValue = symbol.maxValue;
            const double scale = symbol.scale;
            const double cv = cur * scale;
            const double pv = prev * scale;
            auto yOf = [&](double v) { return laneBottom - (laneBottom - laneTop) * (v - minValue) / (maxValue - minValue); };
            const double yc = yOf(cv);
            const double yp = yOf(pv);
            if ((yc < laneTop && yp < laneTop) || (yc > laneBottom && yp > laneBottom))
                continue;
            const Point lowPoint = cv > pv ? Point{x0, yp} : Point{x1, yc};
            const Point highPoint = cv > pv ? Point{x1, yc} : Point{x0, yp};
            const double low = std::min(cv, pv);
            const double high = std::max(cv, pv);

            const int top = static_cast<int>(std::floor(highPoint.y - lineWidth));
            const int bottom = static_cast<int>(std::ceil(lowPoint.y + lineWidth));
            wxRect strip(0, 0, cw, bottom - top + 1);
            const int nt = static_cast<int>(std::round(laneTop));
            const int nb = static_cast<int>(std::round(laneBottom));
            if (laneTop > top)
            {
                strip.y = nt - top;
                strip.height = bottom - nt + 1;
            }
            if (bottom > laneBottom)
                strip.height = std::min(bottom, nb) - std::max(nt, top) + 1;
            if (strip.height <= 0)
                continue;
            // The canvas row 0 is the clipped strip's top, so a segment reaching far out of the
            // lane keeps its visible part however tall its band is.
            const double dy = -(top + strip.y);
            canvas.clear(wxColour(0, 0, 0, 0));
            Point segStart = lowPoint;
            Point segEnd = highPoint;
            auto draw = [&](const Point& a, const Point& b) { canvas.drawLine(a.x, a.y + dy, b.x, b.y + dy, lineWidth, 1); };
            if (symbol.hasLimitMin)
            {
                const double lmin = symbol.limitMin * scale;
                if (lmin > low)
                {
                    canvas.setPenColour(symbol.overLimit);
                    const Point crossing = lmin > high ? highPoint : crossingAt(lowPoint, highPoint, yOf(lmin));
                    draw(segStart, crossing);
                    segStart = crossing;
                }
            }
            if (symbol.hasLimitMax)
            {
                const double lmax = symbol.limitMax * scale;
                if (high > lmax)
                {
                    canvas.setPenColour(symbol.overLimit);
                    const Point crossing = low > lmax ? lowPoint : crossingAt(lowPoint, highPoint, yOf(lmax));
                    draw(crossing, highPoint);
                    segEnd = crossing;
                }
            }
            canvas.setPenColour(symbol.colour);
            draw(segStart, segEnd);
            column->setStrip(symbol.name, canvas.getImage(wxRect(0, 0, cw, strip.height)),
                             top + m_cellSeparator + symbol.shift + strip.y);
        }
    }
    return column;
}

wxColour MultiValueGraph::getSymbolColour(const wxVariantHash& symbol)
{
    const wxColour colour = colourOf(symbol, "color");
    return colour.IsOk() ? colour : wxColour(0, 0, 0, 255);
}

wxColour MultiValueGraph::getOverLimitColour(const wxVariantHash& symbol)
{
    const wxColour colour = colourOf(symbol, "overlimitcolor");
    if (colour.IsOk())
        return colour;
    const wxColour base = getSymbolColour(symbol);
    return wxColour(255 - base.Red(), 255 - base.Green(), 255 - base.Blue(), base.Alpha());
}

void MultiValueGraph::layoutColumns()
{
    const int cw = columnWidth();
    const int width = GetClientSize().GetWidth();
    const int n = static_cast<int>(m_columns.size());
    for (int i = n - 1; i >= 0; --i)
    {
        const int x = width - (n - i) * cw;
        if (x > -cw)
        {
            m_columns[i]->x = x;
            continue;
        }
        delete m_columns[i];
        m_columns.erase(m_columns.begin() + i);
    }
}

void MultiValueGraph::dropColumnsLeftOfView()
{
    const int cw = columnWidth();
    const int width = GetClientSize().GetWidth();
    const int n = static_cast<int>(m_columns.size());
    int hidden = 0;
    while (hidden < n && width - (n - hidden) * cw <= -cw)
        ++hidden;
    for (int i = 0; i < hidden; ++i)
        delete m_columns[i];
    m_columns.erase(m_columns.begin(), m_columns.begin() + hidden);
}

void MultiValueGraph::composeColumnLayer(bool relayout)
{
    if (relayout)
        layoutColumns();
    const wxSize client = GetClientSize();
    if (client.GetWidth() <= 0 || client.GetHeight() <= 0)
    {
        setLayerBitmap(LAYER_COLUMNS, nullptr);
        return;
    }
    // One image kept between passes: only its pixels are cleared again.
    wxImage& image = m_columnImage;
    if (!image.IsOk() || image.GetSize() != client)
    {
        image.Create(client.GetWidth(), client.GetHeight(), false);
        image.SetAlpha();
    }
    const size_t pixels = static_cast<size_t>(client.GetWidth()) * client.GetHeight();
    std::memset(image.GetData(), 0, pixels * 3);
    std::memset(image.GetAlpha(), 0, pixels);
    for (GraphColumn* column : m_columns)
        column->compositeInto(image);
    setLayerBitmap(LAYER_COLUMNS, new wxBitmap(image, 32));
}

void MultiValueGraph::shiftSelectedSymbol(int steps)
{
    if (recordCount() < m_minRecordCount)
        return;
    int16_t& shift = m_symbolShifts[m_selectedSymbol];
    shift = static_cast<int16_t>(shift + steps * 10);
    rebuildColumns();
    composeColumnLayer(true);
    m_needsRedraw = true;
}

void MultiValueGraph::toggleToolbar()
{
    const bool show = !m_toolbar->IsShown();
    m_toolbar->Show(show);
    m_toolbarButton->setLabel(show ? "Close toolbar" : "Open toolbar");
    layoutChildren();
    buildMarkerBitmaps();
    if (m_initialized)
    {
        rebuildColumns();
        composeColumnLayer(true);
    }
    m_needsRedraw = true;
}

void MultiValueGraph::onToolbarCommand(const wxString& command, const wxString& /*value*/)
{
    if (command == "refreshlockedlen" && m_logHistory != nullptr)
    {
        m_recordCount = m_logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME);
        resetView();
        return;
    }
    Logger::logMessage(0, "MultiValueGraph: tool bar command %s not handled", command);
}

void MultiValueGraph::OnToolbarButton(wxCommandEvent& /*event*/)
{
    toggleToolbar();
}

void MultiValueGraph::OnUpdateViewer(UpdateViewerEvent& /*event*/) {}

void MultiValueGraph::OnSize(wxSizeEvent& event)
{
    updateLayout();
    event.Skip();
}

void MultiValueGraph::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() != ID_REFRESH_TIMER)
        return;
    if (m_needsRedraw)
        Refresh(false);
    m_needsRedraw = false;
}

void MultiValueGraph::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(this);
    const MultiGraphTheme* theme = getTheme();
    const wxColour background = theme != nullptr ? theme->getColour("bgcolor", *wxBLACK) : *wxBLACK;
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    if (wxBitmap* lanes = getLayerBitmap(LAYER_BACKDROP))
        dc.DrawBitmap(*lanes, 0, 0, true);
    if (wxBitmap* curves = getLayerBitmap(LAYER_COLUMNS))
        dc.DrawBitmap(*curves, GetClientSize().GetWidth() - curves->GetWidth(), topReserve(), true);
    paint(dc);
}
