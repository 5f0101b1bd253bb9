/*
 * Draws one live value as a scrolling line graph, with range lines, grid, marker line, texts and a
 * help panel. SetValue clamps a sample, adds it to m_history and has updateColumns turn the last
 * two samples into one narrow bitmap, so a new value costs one line segment and not a whole curve.
 * render puts a cached background, the column bitmaps and the texts together, while a 50 ms timer
 * asks for a repaint when m_needsRepaint is set. Size, history length and key commands change the
 * cached parts through m_bgDirty and updateWidget, which has to set m_historyLength before the
 * columns are rebuilt. Settings are loaded in the constructor and saved in the destructor.
 */
#include "viewers/gauges/QuorGraphWidgetAgg.h"

#include "viewers/gauges/FramedShape.h"
#include "viewers/gauges/GraphFontSizes.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "toolkit/drawing/wxAgg2.h"
#include "viewers/gauges/HotKeyHelpDrawing.h"
#include "foundation/geometry/wxRealRect.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "foundation/platform/wxKeyBind.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/font.h>
#include <wx/numdlg.h>
#include <wx/textdlg.h>
#include <wx/variant.h>

#include <algorithm>
#include <cmath>

// The dynamic class macro creates objects through the default constructor, so that constructor has
// to stay.
wxIMPLEMENT_DYNAMIC_CLASS(QuorGraphWidgetAgg, QuorWidgetBase);

wxBEGIN_EVENT_TABLE(QuorGraphWidgetAgg, QuorWidgetBase)
    EVT_PAINT(QuorGraphWidgetAgg::OnPaint)
    EVT_SIZE(QuorGraphWidgetAgg::OnSize)
    EVT_KEY_DOWN(QuorGraphWidgetAgg::OnKeyDown)
wxEND_EVENT_TABLE()

namespace
{
// A missing, null or unconvertible entry reads as false, so a caller whose default is true can't
// tell "absent" from "off".
bool readBool(wxVariantHash& values, const char* key)
{
    const auto found = values.find(wxString::FromAscii(key));
    bool value = false;
    if (found == values.end() || found->second.IsNull() || !found->second.Convert(&value))
        return false;
    return value;
}

double readDouble(wxVariantHash& values, const char* key)
{
    const auto found = values.find(wxString::FromAscii(key));
    double value = 0.0;
    if (found == values.end() || found->second.IsNull() || !found->second.Convert(&value))
        return 0.0;
    return value;
}

// Serves two kinds of hash: the stored settings and the small property hash of each font size. 0
// stands for missing or unreadable, which callers treat as "no usable size or length".
long readLong(wxVariantHash& values, const wxString& key)
{
    const auto found = values.find(key);
    long value = 0;
    if (found == values.end() || found->second.IsNull() || !found->second.Convert(&value))
        return 0;
    return value;
}
} // namespace

// Binds no timer handler, loads no settings and doesn't set m_fullyConstructed, the flag the
// destructor checks before it saves and frees.
QuorGraphWidgetAgg::QuorGraphWidgetAgg() : m_timer(this, wxNewId()) {}

// The second string of each entry is the command that OnKeyDown compares with, and helpHintText
// looks up TOGGLE_HELP the same way. Renaming a command here without changing those places leaves
// its key without effect.
std::vector<wxHotKeyManager::Binding> QuorGraphWidgetAgg::defaultHotKeys()
{
    const auto keys = [](int keyCode, int modifiers) { return wxHotKeyManager::KeyString(keyCode, modifiers); };
    // Not G: the carrier of a gauge opens its dialog with it.
    return {
        {keys('P', 0), "SET_MARKER_LINE_POS", "Set the marker line position"},
        {keys('L', 0), "TOGGLE_LINES", "Show/hide the grid lines"},
        {keys('V', 0), "TOGGLE_LINEVALUES", "Show/hide the grid line values"},
        {keys('M', 0), "TOGGLE_MARKER", "Show/hide the marker line"},
        {keys('H', 0), "SET_HISTORY_LENGTH", "Set the history length"},
        {keys('F', 0), "SET_FONT_SIZES", "Font sizes"},
        {keys(WXK_F1, 0), "TOGGLE_HELP", "Show/hide help"},
    };
}

QuorGraphWidgetAgg::QuorGraphWidgetAgg(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                       GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
    , m_timer(this, wxNewId())
{
    // wxAutoBufferedPaintDC in OnPaint requires this background style; it also keeps the system
    // from erasing the window before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_hotKeyManager = new wxHotKeyManager(this);
    Bind(wxEVT_TIMER, &QuorGraphWidgetAgg::OnTimer, this, m_timer.GetId());
    // Comes before the timer starts and before the first sample, because the history limit and the
    // column count both derive from the loaded base length.
    loadSettings();
    wxVariantHash style;
    m_helpPanel = renderHotKeyHelpPanel(*m_hotKeyManager, style);
    if (m_helpPanel != nullptr)
        Logger::logMessage(0, "m_helpPanel w=%i h=%i", m_helpPanel->GetWidth(), m_helpPanel->GetHeight());
    // Keys changed in the hot-key editor: the help panel shows the new ones.
    m_hotKeyManager->setReloadListener([this] {
        wxVariantHash panelStyle;
        // The widget owns the panel bitmap, so the old one is freed before the pointer is
        // replaced. The listener captures this and may run only while the widget lives.
        delete m_helpPanel;
        m_helpPanel = renderHotKeyHelpPanel(*m_hotKeyManager, panelStyle);
        Refresh(false);
    });
    // Set once the members that the destructor saves and frees are in place.
    m_fullyConstructed = true;
    // 50 ms limits the timer to about twenty repaint requests a second, however fast values
    // arrive.
    m_timer.Start(50);
}

QuorGraphWidgetAgg::~QuorGraphWidgetAgg()
{
    Unbind(wxEVT_TIMER, &QuorGraphWidgetAgg::OnTimer, this, m_timer.GetId());
    m_timer.Stop();
    // An editor still open must not reach this widget any more.
    for (wxWeakRef<FontSizePanel>& panel : m_fontPanels)
    {
        // The panels hold a pointer to m_fontSizes, which dies with this widget. The weak
        // references turn null for panels already destroyed, hence the check.
        if (panel)
            panel->detach();
    }
    if (!m_fullyConstructed)
        return;
    Logger::logMessage(0, "-----QuorGraphWidgetAgg()::Destructor()");
    // Must run while m_fontSizes and the other settings members are still alive, so it belongs in
    // the destructor body.
    saveSettings();
    delete m_hotKeyManager;
    delete m_background;
    delete m_helpPanel;
    for (wxBitmap* column : m_columns)
        delete column;
    m_columns.clear();
}

// Returns true when there is no descriptor, so callers can use it as their exit test. Finding a
// descriptor clears the logged flag, and a later loss is then logged again.
bool QuorGraphWidgetAgg::reportMissingDescriptor(const char* method)
{
    if (m_gd != nullptr)
    {
        m_missingDescriptorLogged = false;
        return false;
    }
    // Logged once a run: the timer would otherwise repeat the line twenty times a second.
    if (!m_missingDescriptorLogged)
    {
        m_missingDescriptorLogged = true;
        Logger::logMessage(0, "QuorGraphWidgetAgg::%s() - m_gd is NULL!!!", method);
    }
    return true;
}

// Pixels per unit of value between the two range lines, which lie m_margin from the top and
// bottom. With a height of 220, a margin of 10 and a range of 0 to 100 this gives 200 / 100 = 2.
double QuorGraphWidgetAgg::pixelsPerUnit() const
{
    if (m_gd == nullptr)
        return 0.0;
    const double range = m_gd->getHi() - m_gd->getLo();
    // A range of zero makes this infinite or NaN rather than failing, as it is a floating-point
    // division; the next check turns both into 0.
    const double k = (GetSize().GetHeight() - 2.0 * m_margin) / range;
    // An empty range puts every value on the upper range line.
    return std::isfinite(k) ? k : 0.0;
}

// Screen y grows downwards, so the distance is measured from the high end: with height 220, margin
// 10 and range 0 to 100, the value 75 lies at 10 + 25 * 2 = 60.
double QuorGraphWidgetAgg::valueY(double value) const
{
    if (m_gd == nullptr)
        return m_margin;
    return m_margin + (m_gd->getHi() - value) * pixelsPerUnit();
}

wxString QuorGraphWidgetAgg::formatNumber(double value) const
{
    return m_gd != nullptr ? m_gd->formatValue(value) : wxString();
}

// The width of one column in whole pixels, at least 1. It must agree with the width updateColumns
// gives its bitmaps, or the curve would show gaps or overlaps.
unsigned QuorGraphWidgetAgg::stepWidth() const
{
    const unsigned width = static_cast<unsigned>(std::max(0, GetSize().GetWidth()));
    return m_historyLength == 0 ? 1u : std::max(1u, width / m_historyLength);
}

// Aligns the columns to the right edge, so the newest sample ends there and a short history leaves
// the left side empty. At width 450 with 50 columns of 4 pixels the first one starts at 250.
int QuorGraphWidgetAgg::firstStepX() const
{
    return GetSize().GetWidth() - static_cast<int>(stepWidth() * m_columns.size());
}

// Yields just the inner lines, since renderBackground draws the two range lines itself. Height
// 220, margin 10 and 4 divisions give a spacing of 50 and lines at 60.5, 110.5 and 160.5.
std::vector<double> QuorGraphWidgetAgg::gridLineYs() const
{
    std::vector<double> lines;
    if (m_gd == nullptr)
        return lines;
    const int divisions = m_gd->getMajorDiv();
    if (divisions <= 0)
        return lines;
    const double d = (GetSize().GetHeight() - 2.0 * m_margin) / divisions;
    for (int i = 1; i < divisions; ++i)
        lines.push_back(Math::toNearest(m_margin + i * d) + 0.5);
    return lines;
}

// The result isn't limited to the widget: a marker set under one range can lie far outside
// another, so the caller checks it before drawing.
double QuorGraphWidgetAgg::markerLineY() const
{
    if (m_gd == nullptr)
        return m_margin;
    return Math::toNearest(m_margin + (m_gd->getHi() - m_markerValue) * pixelsPerUnit()) + 0.5;
}

// Runs from the high end downwards and leaves out the high value itself; the last label is the low
// value. With a range of 0 to 8000, 4 divisions and a scale of 1000 the numbers are 6, 4, 2 and 0.
std::vector<wxString> QuorGraphWidgetAgg::tickLabels() const
{
    std::vector<wxString> labels;
    if (m_gd == nullptr || m_gd->getMajorDiv() <= 0)
        return labels;
    const int divisions = m_gd->getMajorDiv();
    const double hi = m_gd->getHi();
    const double step = (hi - m_gd->getLo()) / divisions;
    // A scale of 0 would divide by zero; the labels then stand undivided.
    const double scale = m_gd->getScale() != 0 ? m_gd->getScale() : 1.0;
    for (int i = 1; i <= divisions; ++i)
        labels.push_back(formatNumber((hi - i * step) / scale));
    return labels;
}

// Entry i belongs to entry i of tickLabels, so both loops must keep the same bounds and order.
// Each y is where the label's lower edge goes, which lets the text stand on its grid line.
std::vector<double> QuorGraphWidgetAgg::tickLabelBottoms() const
{
    std::vector<double> bottoms;
    if (m_gd == nullptr || m_gd->getMajorDiv() <= 0)
        return bottoms;
    const int divisions = m_gd->getMajorDiv();
    const double step = (m_gd->getHi() - m_gd->getLo()) / divisions;
    for (int i = 1; i <= divisions; ++i)
        bottoms.push_back(m_margin + i * step * pixelsPerUnit());
    return bottoms;
}

// Names the factor that tickLabels divides by, so a scale of 1000 appends " x 1000" to the unit.
// The current, minimum and maximum values are shown undivided.
wxString QuorGraphWidgetAgg::unitText() const
{
    if (m_gd == nullptr)
        return wxString();
    wxString text = m_gd->getUnit();
    if (m_gd->getScale() != 1)
        text += wxString::Format(" x %i", static_cast<int>(m_gd->getScale()));
    return text;
}

// Dashes replace the number while the symbol can't be delivered, so an old sample isn't taken for
// a live one. Otherwise the number is the clamped value, which never lies beyond the range seen by
// SetValue.
wxString QuorGraphWidgetAgg::valueText() const
{
    const wxString symbol = getSymbolName();
    if (symbol.empty() || m_manager == nullptr || !m_manager->isSymbolAvailable(symbol))
        return wxS("---");
    return formatNumber(m_value);
}

wxString QuorGraphWidgetAgg::minText() const
{
    return wxS("min = ") + formatNumber(m_historyMin);
}

wxString QuorGraphWidgetAgg::maxText() const
{
    return wxS("max = ") + formatNumber(m_historyMax);
}

wxString QuorGraphWidgetAgg::helpHintText() const
{
    wxString text = wxS("Toggle help: ");
    if (m_hotKeyManager != nullptr)
        text += m_hotKeyManager->GetKeyStringsBySymbol(wxS("TOGGLE_HELP"));
    return text;
}

// Keeps just the pointer, so the table has to outlive its use here. Null is accepted, and the
// drawing methods then fall back to the built-in theme.
void QuorGraphWidgetAgg::applyTheme(const WidgetThemeTable* theme)
{
    m_theme = theme;
    m_bgDirty = true;
    m_needsRepaint = true;
    Refresh(false);
}

// Stretches the base length so that whole-pixel columns fill the width better. Width 450 and base
// 100 give c = 4 and a length of 100 + 50 / 4 = 112; stepWidth is then 4 and 112 columns cover 448
// pixels, where 100 would cover 400.
void QuorGraphWidgetAgg::updateWidget()
{
    m_bgDirty = true;
    m_needsRepaint = true;
    const unsigned width = static_cast<unsigned>(std::max(0, GetSize().GetWidth()));
    const unsigned base = std::max(1u, m_historyLengthBase);
    const unsigned c = std::max(1u, width / base);
    m_historyLength = base + (width % base) / c;
    // Existing bitmaps have the old width and height, so they are all redrawn from the history,
    // after m_historyLength has its new value.
    updateColumns(true);
}

// Renders the background at once instead of leaving it to the next paint, which is why it clears
// m_bgDirty itself.
void QuorGraphWidgetAgg::RedrawWidget()
{
    renderBackground();
    m_bgDirty = false;
    updateColumns(true);
    Refresh(false);
}

wxRegion QuorGraphWidgetAgg::GetShape()
{
    return framedShape(GetSize());
}

wxRegion QuorGraphWidgetAgg::GetBorderRegion()
{
    return wxRegion();
}

void QuorGraphWidgetAgg::SetValue(double value)
{
    if (reportMissingDescriptor("SetValue"))
    {
        m_value = 0.0;
        return;
    }
    const wxString name = m_gd->getName();
    // Another descriptor name means another quantity. Its samples must not join the old curve or
    // its minimum and maximum, so history and columns are dropped together.
    if (name != m_lastDescName)
    {
        m_history.Clear();
        for (wxBitmap* column : m_columns)
            delete column;
        m_columns.clear();
        m_lastDescName = name;
    }
    const double hi = m_gd->getHi();
    const double lo = m_gd->getLo();
    m_value = value;
    if (m_value > hi)
        m_value = hi;
    if (m_value < lo)
        m_value = lo;
    // m_historyLength stays below twice the base, because updateWidget adds less than one base to
    // it. This limit therefore keeps enough samples to refill the full graph after a resize.
    const size_t limit = 2 * static_cast<size_t>(m_historyLengthBase);
    if (m_history.GetCount() >= limit && limit > 0)
        m_history.RemoveAt(0, m_history.GetCount() - (limit - 1));
    m_history.Add(m_value);
    // Starting from the opposite ends lets the first sample replace both. The scan covers the
    // whole kept history, so the extremes can come from samples that have already scrolled out of
    // view.
    m_historyMax = lo;
    m_historyMin = hi;
    for (size_t i = 0; i < m_history.GetCount(); ++i)
    {
        const double sample = m_history[i];
        if (m_historyMin > sample)
            m_historyMin = sample;
        if (sample > m_historyMax)
            m_historyMax = sample;
    }
    m_needsRepaint = true;
    // Appends one segment; the screen follows on the next timer tick because m_needsRepaint is
    // set.
    updateColumns(false);
}

// With all set, rebuilds the columns from the history; otherwise appends the segment between the
// two newest samples. Each bitmap is one step wide and runs from one sample to the next, so
// neighbours meet at the same y.
void QuorGraphWidgetAgg::updateColumns(bool all)
{
    if (m_gd == nullptr)
        return;
    const wxSize size = GetSize();
    const int height = size.GetHeight();
    const unsigned width = m_historyLength == 0
                               ? 1u
                               : std::max(1u, static_cast<unsigned>(std::trunc(
                                                  std::max(0, size.GetWidth()) / static_cast<double>(m_historyLength))));
    if (height <= 0)
        return;
    wxAgg2 agg(static_cast<int>(width), height, wxColour(0, 0, 0, 0));
    if (m_theme != nullptr)
    {
        wxColour pointer = m_theme->m_facePointer;
        // An m_pointerAA of 0 makes the curve fully opaque, whatever alpha the theme colour
        // carries.
        if (pointer.IsOk() && m_theme->m_pointerAA == 0)
            pointer = wxColour(pointer.Red(), pointer.Green(), pointer.Blue(), 255);
        agg.setPenColour(pointer);
    }
    const long n = static_cast<long>(m_history.GetCount());
    // A segment needs two samples, so the first value after a cleared history draws nothing.
    if (n < 2)
        return;
    long start = 0;
    if (all)
    {
        for (wxBitmap* column : m_columns)
            delete column;
        m_columns.clear();
        // n samples give n - 1 segments. With 150 samples and a length of 112, start is 38 and the
        // loop makes 111 columns, the last one ending at the newest sample.
        start = n - static_cast<long>(m_historyLength);
    }
    else
    {
        start = n - 2;
    }
    if (start < 0)
        start = 0;
    // In the append case a full graph loses its oldest column first, which scrolls the curve left
    // by one step. After a rebuild the list is empty and this doesn't apply.
    if (m_columns.size() == m_historyLength && m_historyLength != 0)
    {
        delete m_columns.front();
        m_columns.pop_front();
    }
    agg.setPenWidth(2.0);
    for (long i = start; i <= n - 2; ++i)
    {
        agg.setBackground(wxColour(0, 0, 0, 0));
        agg.drawLine(0, valueY(m_history[static_cast<size_t>(i)]), width,
                     valueY(m_history[static_cast<size_t>(i + 1)]));
        if (wxBitmap* step = agg.getBitmap(wxDefaultRect))
            m_columns.push_back(step);
    }
}

// Caches what changes seldom: face, range lines, grid, marker and help hint. The curve and the
// remaining texts are drawn on each paint, so a change to one of the cached parts has to set
// m_bgDirty to become visible.
void QuorGraphWidgetAgg::renderBackground()
{
    if (m_gd == nullptr)
        return;
    const wxSize size = GetSize();
    const double width = size.GetWidth();
    const double height = size.GetHeight();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return;
    const WidgetThemeTable* theme = m_theme != nullptr ? m_theme : &builtInTheme();
    wxAgg2 agg(size.GetWidth(), size.GetHeight(), theme->m_faceBackground);
    agg.setPenColour(theme->m_faceDiv);
    agg.setPenWidth(1.0);
    agg.drawLine(0, m_margin, width, m_margin);
    agg.drawLine(0, height - m_margin, width, height - m_margin);
    agg.setPenWidth(0.5);
    if (m_showLines)
    {
        for (double y : gridLineYs())
            agg.drawLine(0, y, width, y);
    }
    if (m_showMarker)
    {
        const double y = markerLineY();
        // Far off the range the line is not seen anyway.
        if (std::fabs(y) < Math::kPixelLimit)
        {
            agg.setPenColour(*wxRED);
            agg.setPenWidth(2.0);
            agg.drawLine(0, y, width, y);
        }
    }
    // The bitmap from agg is owned by the widget, and the old one is freed before the new one is
    // stored.
    delete m_background;
    m_background = nullptr;
    const wxString hint = helpHintText();
    agg.setPenColour(theme->m_textTitle);
    const double hintWidth = wxAgg2::getVectorTextWidth(hint, 8);
    agg.drawVectorText(hint, GetClientSize().GetWidth() - hintWidth - 5, 12, 0, 8, 1);
    m_background = agg.getBitmap(wxDefaultRect);
}

void QuorGraphWidgetAgg::OnSize(wxSizeEvent& event)
{
    updateWidget();
    Refresh(false);
    event.Skip();
}

// A missing descriptor leaves m_needsRepaint set, so the first tick after one appears repaints
// without a new request.
void QuorGraphWidgetAgg::OnTimer(wxTimerEvent& /*event*/)
{
    if (!m_needsRepaint)
        return;
    // Without a descriptor a paint shows nothing new; wait for one.
    if (m_gd == nullptr)
    {
        reportMissingDescriptor("OnTimer");
        return;
    }
    ++m_timerRefreshes;
    Refresh(false);
}

void QuorGraphWidgetAgg::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(this);
    render(dc);
}

// Draws in layers from back to front: background, curve, texts, help panel, then drawBackground.
// Leaving early without a descriptor keeps both dirty flags set, so that work is done by a later
// paint.
void QuorGraphWidgetAgg::render(wxDC& dc)
{
    const WidgetThemeTable* theme = m_theme != nullptr ? m_theme : &builtInTheme();
    dc.SetBackground(wxBrush(theme->m_faceBackground, wxBRUSHSTYLE_SOLID));
    dc.Clear();
    if (reportMissingDescriptor("OnPaint"))
        return;
    if (m_bgDirty)
    {
        renderBackground();
        m_bgDirty = false;
    }
    if (m_background != nullptr && m_background->IsOk())
        dc.DrawBitmap(*m_background, 0, 0, true);
    const int step = static_cast<int>(stepWidth());
    int x = firstStepX();
    for (wxBitmap* column : m_columns)
    {
        if (column != nullptr && column->IsOk())
            dc.DrawBitmap(*column, x, 0, true);
        // Advances for an unusable bitmap as well, so the later columns keep their place in time.
        x += step;
    }
    drawTitle(dc);
    drawValues(dc);
    if (m_showLinesValues)
        drawTickLabels(dc);
    drawUnit(dc);
    if (m_helpShown && m_helpPanel != nullptr && m_helpPanel->IsOk())
    {
        const wxSize client = GetClientSize();
        dc.DrawBitmap(*m_helpPanel, (client.GetWidth() - m_helpPanel->GetWidth()) / 2,
                      (client.GetHeight() - m_helpPanel->GetHeight()) / 2, false);
    }
    drawBackground(dc);
    // Cleared after everything is drawn, which stops the timer from asking again until the next
    // change.
    m_needsRepaint = false;
}

// Changes just the point size of the DC's current font. An unknown key or a size of 0 or less
// leaves the font as it is, so the text then takes the size of the one drawn before it.
void QuorGraphWidgetAgg::setFontSize(wxDC& dc, const wxString& key)
{
    const auto found = m_fontSizes.find(key);
    if (found == m_fontSizes.end())
        return;
    const long size = readLong(found->second, wxS("value"));
    if (size <= 0)
        return;
    wxFont font = dc.GetFont().IsOk() ? dc.GetFont() : *wxNORMAL_FONT;
    font.SetPointSize(static_cast<int>(size));
    dc.SetFont(font);
}

void QuorGraphWidgetAgg::drawTitle(wxDC& dc)
{
    const WidgetThemeTable* theme = m_theme != nullptr ? m_theme : &builtInTheme();
    dc.SetTextForeground(theme->m_textTitle);
    setFontSize(dc, wxS("title"));
    const wxString title = getTitle();
    dc.DrawText(title, GetClientSize().GetWidth() / 2 - dc.GetTextExtent(title).GetWidth() / 2, 0);
}

// Places the current value at the bottom centre, the minimum at the bottom left and the maximum at
// the top left. Each extent is measured after its font size is set, since the bottom alignment
// depends on it.
void QuorGraphWidgetAgg::drawValues(wxDC& dc)
{
    const WidgetThemeTable* theme = m_theme != nullptr ? m_theme : &builtInTheme();
    const wxSize size = GetSize();
    setFontSize(dc, wxS("value"));
    const wxString value = valueText();
    wxSize extent = dc.GetTextExtent(value);
    dc.SetTextForeground(theme->m_textValue);
    dc.DrawText(value, size.GetWidth() / 2 - extent.GetWidth() / 2, size.GetHeight() - extent.GetHeight());
    setFontSize(dc, wxS("minval"));
    const wxString low = minText();
    extent = dc.GetTextExtent(low);
    dc.DrawText(low, 0, size.GetHeight() - extent.GetHeight());
    setFontSize(dc, wxS("maxval"));
    dc.DrawText(maxText(), 0, 0);
}

void QuorGraphWidgetAgg::drawTickLabels(wxDC& dc)
{
    const WidgetThemeTable* theme = m_theme != nullptr ? m_theme : &builtInTheme();
    dc.SetTextForeground(theme->m_textDiv);
    setFontSize(dc, wxS("ticks"));
    const std::vector<wxString> labels = tickLabels();
    const std::vector<double> bottoms = tickLabelBottoms();
    for (size_t i = 0; i < labels.size() && i < bottoms.size(); ++i)
    {
        const double y = bottoms[i] - dc.GetTextExtent(labels[i]).GetHeight();
        // Keeps the conversion to int within its range, as converting a double that doesn't fit is
        // undefined.
        if (std::fabs(y) < Math::kPixelLimit)
            dc.DrawText(labels[i], 0, static_cast<int>(std::trunc(y)));
    }
}

void QuorGraphWidgetAgg::drawUnit(wxDC& dc)
{
    const WidgetThemeTable* theme = m_theme != nullptr ? m_theme : &builtInTheme();
    const wxSize size = GetSize();
    setFontSize(dc, wxS("unit"));
    const wxString unit = unitText();
    const wxSize extent = dc.GetTextExtent(unit);
    dc.SetTextForeground(theme->m_textValue);
    // Centres the unit at three quarters of the width, which keeps it to the right of the centred
    // value: width 450 gives 112 * 3 = 336.
    dc.DrawText(unit, (size.GetWidth() / 4) * 3 - extent.GetWidth() / 2, size.GetHeight() - extent.GetHeight());
}

// Cancelling gives an empty string, which OnKeyDown fails to parse and so leaves the marker where
// it was.
wxString QuorGraphWidgetAgg::askMarkerPosition()
{
    return wxGetTextFromUser(wxString(), wxS("Set marker line position!"), wxString(), this, wxDefaultCoord,
                             wxDefaultCoord, true);
}

// The dialog limits the answer to 10 to 300 and returns -1 on cancel, which the caller's check for
// a positive number filters out.
long QuorGraphWidgetAgg::askHistoryLength()
{
    return wxGetNumberFromUser(wxString(), wxS("Value:"), wxS("Set the lenght of the hystory!"),
                               static_cast<long>(m_historyLengthBase), 10, 300, this);
}

// Keys pass on unhandled in edit mode and when they match no command, so parent windows can still
// use them. Handled commands fall through to one shared repaint at the end.
void QuorGraphWidgetAgg::OnKeyDown(wxKeyEvent& event)
{
    if (m_groupManager != nullptr && m_groupManager->isEditMode())
    {
        event.Skip();
        return;
    }
    const wxString command =
        m_hotKeyManager != nullptr ? m_hotKeyManager->GetKeyEventString(event, wxString()) : wxString();
    if (command == wxS("SET_MARKER_LINE_POS"))
    {
        const wxString answer = askMarkerPosition();
        Logger::logMessage(0, wxS("marker str: ") + answer);
        double value = 0.0;
        // ToCDouble expects a decimal point whatever the locale, so "12,5" is refused. The limits
        // themselves are excluded, as range lines are already drawn there.
        if (m_gd != nullptr && answer.ToCDouble(&value) && value > m_gd->getLo() && value < m_gd->getHi())
        {
            m_markerValue = value;
            Logger::logMessage(0, "marker: %f", value);
        }
        m_bgDirty = true;
    }
    else if (command == wxS("TOGGLE_LINES"))
    {
        m_showLines = !m_showLines;
        m_bgDirty = true;
    }
    else if (command == wxS("TOGGLE_LINEVALUES"))
    {
        m_showLinesValues = !m_showLinesValues;
    }
    else if (command == wxS("TOGGLE_MARKER"))
    {
        m_showMarker = !m_showMarker;
        m_bgDirty = true;
    }
    else if (command == wxS("SET_HISTORY_LENGTH"))
    {
        const long answer = askHistoryLength();
        if (answer > 0)
            m_historyLengthBase = static_cast<unsigned>(answer);
        // Recomputes m_historyLength from the new base and rebuilds the columns to match.
        updateWidget();
    }
    else if (command == wxS("SET_FONT_SIZES"))
    {
        auto* panel = new FontSizePanel(this, &m_fontSizes, static_cast<int>(GraphFontSizes::kDefaultSize));
        // Forgets panels that are already closed and destroyed, so the list doesn't grow with each
        // opening. The remaining entries are what the destructor detaches.
        m_fontPanels.erase(std::remove_if(m_fontPanels.begin(), m_fontPanels.end(),
                                          [](const wxWeakRef<FontSizePanel>& p) { return !p; }),
                           m_fontPanels.end());
        m_fontPanels.emplace_back(panel);
        panel->Show();
    }
    else if (command == wxS("TOGGLE_HELP"))
    {
        m_helpShown = !m_helpShown;
    }
    else
    {
        event.Skip();
        return;
    }
    m_needsRepaint = true;
    Refresh(false);
}

void QuorGraphWidgetAgg::loadSettings()
{
    m_fontSizes.clear();
    // The defaults also decide which font keys exist: the loop below reads stored sizes just for
    // entries already in the map.
    GraphFontSizes::fillDefaults(m_fontSizes);
    wxVariantHash stored;
    const int result = loadProperties(stored);
    // The settings file answers 0 with an empty group, which is nothing stored as well.
    if (result < 0 || stored.empty())
    {
        m_showLines = true;
        m_showLinesValues = true;
        m_showMarker = false;
        m_markerValue = 0.0;
        m_historyLengthBase = 100;
    }
    else
    {
        // Once something is stored, a missing entry reads as false or 0 and not as the default
        // above.
        m_showLines = readBool(stored, "ShowLines");
        m_showLinesValues = readBool(stored, "ShowLinesValues");
        m_showMarker = readBool(stored, "ShowMarker");
        // saveSettings writes this same key; spelling it differently in one place would lose the
        // stored marker position.
        m_markerValue = readDouble(stored, "MakerValue");
        const long base = readLong(stored, wxS("HistoryLengthBase"));
        // Checked as a long before the cast, since a negative number would become a huge unsigned
        // one. 0 marks it unusable, and the check at the end turns it into 100.
        m_historyLengthBase = base > 0 && base <= 100000 ? static_cast<unsigned>(base) : 0;
        for (auto& entry : m_fontSizes)
        {
            const long size = readLong(stored, entry.first);
            if (size > 0)
                entry.second[wxS("value")] = wxVariant(size);
        }
    }
    // Covers both branches: a stored 5 becomes 100, not 10.
    if (m_historyLengthBase < 10)
        m_historyLengthBase = 100;
}

void QuorGraphWidgetAgg::saveSettings()
{
    wxVariantHash values;
    values[wxS("ShowLines")] = wxVariant(m_showLines);
    values[wxS("ShowLinesValues")] = wxVariant(m_showLinesValues);
    values[wxS("ShowMarker")] = wxVariant(m_showMarker);
    values[wxS("MakerValue")] = wxVariant(m_markerValue);
    // Stores the base and not m_historyLength, which is derived from the current width and would
    // change with each resize.
    values[wxS("HistoryLengthBase")] = wxVariant(static_cast<long>(m_historyLengthBase));
    // Font sizes share one flat group with the settings above, so a font key must not equal one of
    // those names.
    for (auto& entry : m_fontSizes)
        values[entry.first] = wxVariant(readLong(entry.second, wxS("value")));
    saveProperties(values);
}
