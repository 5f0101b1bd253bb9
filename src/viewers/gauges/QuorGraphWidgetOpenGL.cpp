/*
 * Keeps a bounded history of one live value and paints it as a right-to-left curve between the
 * descriptor's Lo and Hi. SetValue clamps and stores a sample, then asks the owner to refresh; the
 * resulting paint enters render, which reads Hi and Lo first because the geometry helpers divide
 * by their difference. Key and size handlers likewise change state and request a refresh instead
 * of drawing. Settings are loaded in the constructor and saved in the destructor through the
 * owner, so the owner must outlive the graph. Without an owner of the expected type the graph
 * stays uninitialised, and its entry points do nothing or hand the event on.
 */
#include "viewers/gauges/QuorGraphWidgetOpenGL.h"

#include "viewers/gauges/FramedShape.h"
#include "viewers/gauges/GraphFontSizes.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/common/SignatureName.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "viewers/gauges/HotKeyHelpDrawing.h"
#include "viewers/gauges/QuorGraphWidgetAgg.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "toolkit/opengl/OpenGLDrawer.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/QUORGaugeDesc.h"

#include <wx/bitmap.h>
#include <wx/numdlg.h>
#include <wx/textdlg.h>
#include <wx/variant.h>

#include <cmath>

namespace
{
// The numbers of the trace lines are part of their text, which log readers look for.
const int kNoDescriptorLine = 149;
const int kRedrawLine = 257;

// Hands back a reference, either to the argument or to wx's stock black, so the argument must
// outlive the use of the result. A theme colour that was never set therefore paints as black.
const wxColour& orBlack(const wxColour& colour)
{
    return colour.IsOk() ? colour : *wxBLACK;
}
} // namespace

QuorGraphWidgetOpenGL::QuorGraphWidgetOpenGL(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                             long style)
    : OpenGLWidgetBase2D(parent, id, pos, size, style, "GLCanvas2D")
{
    // The canvas is its own native window and receives the mouse events over the gauge, so each
    // kind is caught here and passed to the owner by OnMouseEvent.
    Bind(wxEVT_LEFT_DOWN, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_LEFT_UP, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_LEFT_DCLICK, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_MIDDLE_DOWN, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_MIDDLE_UP, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_MIDDLE_DCLICK, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_RIGHT_DOWN, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_RIGHT_UP, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_RIGHT_DCLICK, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_MOTION, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_LEAVE_WINDOW, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_ENTER_WINDOW, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_MOUSEWHEEL, &QuorGraphWidgetOpenGL::OnMouseEvent, this);
    Bind(wxEVT_KEY_DOWN, &QuorGraphWidgetOpenGL::OnKeyDown, this);
    // The char hook reaches the handler before the key-down. A command that is recognised leaves
    // the event unskipped, which suppresses the key-down that would follow, so a toggle runs once
    // per key press.
    Bind(wxEVT_CHAR_HOOK, &QuorGraphWidgetOpenGL::OnKeyDown, this);

    // The adapter creates the canvas in its own constructor body, where its dynamic type is
    // already Owner, so the cast succeeds. Any other parent gives null and leaves m_initialised
    // false.
    m_owner = dynamic_cast<Owner*>(parent);
    if (m_owner == nullptr)
    {
        m_helpShown = false;
        return;
    }
    m_helpShown = false;
    m_historyLength = 100;
    m_historyLengthBase = 100;
    m_margin = 20;
    m_lastDescName.clear();
    m_historyMax = 0.0;
    m_historyMin = 0.0;
    m_showLines = true;
    m_showLinesValues = true;
    m_showMarker = false;
    m_markerValue = 0.0;
    loadSettings();
    // Key-down events do not propagate between windows, so this second binding catches keys while
    // the adapter itself has the focus. The destructor has to undo it, because the owner lives on
    // after the graph.
    m_owner->Bind(wxEVT_KEY_DOWN, &QuorGraphWidgetOpenGL::OnKeyDown, this);
    // The drawer sets GL state as it is made, and wx 3.2 gives the canvas a context only once
    // it is shown: it is made at the first paint (createDrawer), with the context current.
    // The Agg graph's profile serves this graph too.
    m_hotKeyManager = new wxHotKeyManager(wxString("QuorGraphWidgetAgg"));
    // Set last, and only with an owner found: methods that test this flag may use m_owner without
    // a null check of their own.
    m_initialised = true;
}

// Runs from the adapter's DestroyChildren, while the adapter is still a complete Owner; both the
// Unbind and the saving of the settings depend on that.
QuorGraphWidgetOpenGL::~QuorGraphWidgetOpenGL()
{
    delete m_drawer;
    m_drawer = nullptr;
    if (m_owner != nullptr)
        m_owner->Unbind(wxEVT_KEY_DOWN, &QuorGraphWidgetOpenGL::OnKeyDown, this);
    // The panel was given a pointer to m_fontSizes, which dies with this object. The weak
    // reference is null if the panel window has already been destroyed.
    if (m_fontPanel)
        m_fontPanel->detach();
    if (m_initialised)
    {
        saveSettings();
        delete m_hotKeyManager;
        m_hotKeyManager = nullptr;
    }
}

// Needs m_owner. Defaults are laid down first and stored values are applied over them, so a failed
// load still leaves a complete font table.
void QuorGraphWidgetOpenGL::loadSettings()
{
    m_fontSizes.clear();
    GraphFontSizes::fillDefaults(m_fontSizes);
    // The defaults go in typed, so that the store knows what each key holds; a key missing
    // from it keeps its default.
    wxVariantHash stored;
    stored["ShowLines"] = true;
    stored["ShowLinesValues"] = true;
    stored["ShowMarker"] = false;
    stored["MakerValue"] = 0.0;
    stored["HistoryLengthBase"] = 100L;
    for (const char* key : GraphFontSizes::keys())
        stored[key] = GraphFontSizes::kDefaultSize;
    if (m_owner->loadProperties(stored) < 0)
    {
        m_showLines = true;
        m_showLinesValues = true;
        m_showMarker = false;
        m_markerValue = 0.0;
        m_historyLengthBase = 100;
    }
    else
    {
        // A value that is null or cannot be converted reads as false, not as the default put in
        // above.
        auto readBool = [&stored](const char* key) {
            bool value = false;
            const wxVariant& v = stored[key];
            return !v.IsNull() && v.Convert(&value) && value;
        };
        // Zero stands for an unreadable number; the callers below treat it as unusable and fall
        // back to a default.
        auto readLong = [&stored](const wxString& key) {
            long value = 0;
            const wxVariant& v = stored[key];
            if (v.IsNull() || !v.Convert(&value))
                value = 0;
            return value;
        };
        m_showLines = readBool("ShowLines");
        m_showLinesValues = readBool("ShowLinesValues");
        m_showMarker = readBool("ShowMarker");
        double marker = 0.0;
        const wxVariant& markerValue = stored["MakerValue"];
        m_markerValue = (!markerValue.IsNull() && markerValue.Convert(&marker)) ? marker : 0.0;
        const long base = readLong("HistoryLengthBase");
        // A negative number would wrap to a huge unsigned one, so it becomes 0 here and then 100
        // through the check at the end.
        m_historyLengthBase = base > 0 ? static_cast<unsigned>(base) : 0u;
        for (auto& entry : m_fontSizes)
        {
            // Only keys already in the table are read. A size of zero or less is ignored and the
            // default from fillDefaults stays.
            const long size = readLong(entry.first);
            if (size > 0)
                entry.second["value"] = size;
        }
    }
    // updateWidget divides by the base length, so it must never be zero. Ten is also the least the
    // history length dialog accepts: a stored 5 becomes 100, a stored 10 stays.
    if (m_historyLengthBase < 10)
        m_historyLengthBase = 100;
}

// Key names and value types must match those in loadSettings, including the spelling "MakerValue";
// a key renamed on one side only would no longer be read back.
void QuorGraphWidgetOpenGL::saveSettings()
{
    wxVariantHash settings;
    settings["ShowLines"] = m_showLines;
    settings["ShowLinesValues"] = m_showLinesValues;
    settings["ShowMarker"] = m_showMarker;
    settings["MakerValue"] = m_markerValue;
    settings["HistoryLengthBase"] = static_cast<long>(m_historyLengthBase);
    for (auto& entry : m_fontSizes)
    {
        long size = GraphFontSizes::kDefaultSize;
        const wxVariant& value = entry.second["value"];
        // A font entry without a usable number is stored with the default size, so each key in the
        // table gets a value.
        if (value.IsNull() || !value.Convert(&size))
            size = GraphFontSizes::kDefaultSize;
        settings[entry.first] = size;
    }
    m_owner->saveProperties(settings);
}

// The owner's Refresh also refreshes the canvas, so this one call repaints both windows.
void QuorGraphWidgetOpenGL::refreshOwner()
{
    if (m_owner != nullptr)
        m_owner->Refresh(false);
}

wxRegion QuorGraphWidgetOpenGL::GetShape()
{
    if (!m_initialised)
        return wxRegion();
    return framedShape(m_owner->GetSize());
}

wxRegion QuorGraphWidgetOpenGL::GetBorderRegion()
{
    return wxRegion();
}

// Spreads the width left over by the base length across extra samples, so that the curve fills the
// widget. At width 450 and base 100 a step is 4 pixels, the remainder 50 gives 12 more steps, and
// the length becomes 112. Must run again whenever the width or the base length changes.
void QuorGraphWidgetOpenGL::updateWidget()
{
    if (!m_initialised)
        return;
    const unsigned width = static_cast<unsigned>(std::max(0, GetSize().GetWidth()));
    unsigned perStep = width / m_historyLengthBase;
    // Below one pixel per sample the quotient is 0, and the division by it in the next statement
    // would fail.
    if (perStep < 1)
        perStep = 1;
    m_historyLength = m_historyLengthBase + (width % m_historyLengthBase) / perStep;
    refreshOwner();
}

void QuorGraphWidgetOpenGL::refreshView()
{
    if (m_initialised)
        refreshOwner();
}

// Stores one sample and rescans the history for its extremes. Without a descriptor there is no
// range to clamp to: the owner's value becomes 0 and the history stays as it was.
void QuorGraphWidgetOpenGL::SetValue(double value)
{
    if (!m_initialised)
        return;
    QUORGaugeDesc* gd = m_owner->getDescriptor();
    if (gd == nullptr)
    {
        m_owner->setCurrentValue(0.0);
        return;
    }
    const wxString name = gd->getName();
    // A different descriptor name means a different quantity, so the old samples are dropped
    // instead of being joined to the new ones in one curve.
    if (name != m_lastDescName)
    {
        m_history.clear();
        m_lastDescName = name;
    }
    const double hi = gd->getHi();
    const double lo = gd->getLo();
    double shown = value;
    if (shown > hi)
        shown = hi;
    if (shown < lo)
        shown = lo;
    // The owner receives the clamped value, which drawValues later reads back. With a range of 0
    // to 100, an input of 120 is shown and stored as 100.
    m_owner->setCurrentValue(shown);
    // updateWidget adds fewer than base extra samples, so twice the base always covers the drawn
    // length. The erase leaves room for one: at base 100 a full history of 200 drops 1 and returns
    // to 200. After the base falls from 300 to 100, a history of 600 drops 401 at once.
    const size_t bound = 2 * static_cast<size_t>(m_historyLengthBase);
    if (m_history.size() >= bound)
        m_history.erase(m_history.begin(), m_history.begin() + static_cast<long>(m_history.size() - (bound - 1)));
    m_history.push_back(shown);
    // The extremes start at the opposite ends of the range. The sample just added lies within it,
    // so both end on real samples: 30 and 70 in a range of 0 to 100 give minimum 30 and maximum
    // 70. The scan takes in kept samples that are too old to be drawn.
    m_historyMax = lo;
    m_historyMin = hi;
    for (double sample : m_history)
    {
        if (m_historyMin > sample)
            m_historyMin = sample;
        if (sample > m_historyMax)
            m_historyMax = sample;
    }
    refreshOwner();
}

void QuorGraphWidgetOpenGL::RedrawWidget()
{
    if (!m_initialised)
        return;
    Logger::logMessage(0, "%s in line:%d ", signatureName(__PRETTY_FUNCTION__), kRedrawLine);
    refreshOwner();
}

// Called on each paint but builds the drawer and loads its font only once. The background colour
// given here is just the initial one; renderBackground sets it again on each paint, so a later
// theme takes effect.
void QuorGraphWidgetOpenGL::createDrawer()
{
    if (m_drawer != nullptr)
        return;
    const WidgetThemeTable* theme = m_owner->getCurrentTheme();
    m_drawer = new OpenGLDrawer(this, theme != nullptr ? orBlack(theme->m_faceBackground) : *wxBLACK);
    m_drawer->loadTTFFont(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf", 10, OpenGLDrawer::FONT_POLYGON);
}

// Maps the range onto the height between the two margins. It uses m_hi and m_lo as render last
// read them, so it belongs inside a paint. Height 240, margin 20 and a range of 0 to 100 give 2
// pixels per unit.
double QuorGraphWidgetOpenGL::pixelsPerUnit(double height) const
{
    return (height - 2.0 * m_margin) / (m_hi - m_lo);
}

// Y grows downwards, so Hi lands on the top margin and Lo on the bottom one. With height 240,
// margin 20 and a range of 0 to 100, the value 75 lies at 20 + 25 * 2 = 70.
double QuorGraphWidgetOpenGL::valueY(double value, double height) const
{
    return m_margin + (m_hi - value) * pixelsPerUnit(height);
}

// Measures at the drawer's current font size, so setFontSize has to come first.
wxSize QuorGraphWidgetOpenGL::textSize(const wxString& text) const
{
    const wxRealSize extent = m_drawer->getTextExtent(text);
    return wxSize(static_cast<int>(std::ceil(extent.width)), static_cast<int>(std::ceil(extent.height)));
}

// The size stays in force in the drawer until the next change. An unknown key or an unusable value
// leaves the previous size as it is.
void QuorGraphWidgetOpenGL::setFontSize(const wxString& key)
{
    const auto found = m_fontSizes.find(key);
    if (found == m_fontSizes.end())
        return;
    long size = GraphFontSizes::kDefaultSize;
    const wxVariant& value = found->second["value"];
    if (!value.IsNull() && value.Convert(&size))
        m_drawer->setFontSize(static_cast<double>(size));
}

// Draws back to front: the background clears the canvas, the curve covers the grid, the texts
// follow, and the help panel and selection shape come last so that nothing hides them. The drawing
// methods use the descriptor without checking it and rely on the null test here.
void QuorGraphWidgetOpenGL::render()
{
    if (!m_initialised)
        return;
    QUORGaugeDesc* gd = m_owner->getDescriptor();
    if (gd == nullptr)
    {
        Logger::logMessage(0, "%s in line:%d No gd", signatureName(__PRETTY_FUNCTION__), kNoDescriptorLine);
        return;
    }
    m_hi = gd->getHi();
    m_lo = gd->getLo();
    // Comes after the descriptor test, so a paint without a descriptor neither creates nor touches
    // the drawer.
    createDrawer();
    m_drawer->resetState();
    renderBackground();
    drawCurve();
    drawTitle();
    drawValues();
    if (m_showLinesValues)
        drawTickLabels();
    drawUnit();
    const wxSize client = GetClientSize();
    // Drawn anew on every paint: the panel follows the profile as it is now.
    if (m_helpShown && m_hotKeyManager != nullptr)
    {
        wxVariantHash style;
        drawHotKeyHelpPanel(*m_drawer, client.GetWidth() / 2.0, client.GetHeight() / 2.0, *m_hotKeyManager, style);
    }
    if (m_owner->isSelected() && m_owner->getSelectionShape() != nullptr && m_owner->getSelectionShape()->IsOk())
        m_drawer->drawBitmap(*m_owner->getSelectionShape(), wxPoint(0, 0));
}

// Must be the first drawing step, since it clears everything. It draws the two range lines, the
// inner grid, the marker and the help hint.
void QuorGraphWidgetOpenGL::renderBackground()
{
    const WidgetThemeTable* theme = m_owner->getCurrentTheme();
    const wxSize size = GetSize();
    const double w = size.GetWidth();
    const double h = size.GetHeight();
    m_drawer->setClearColour(theme != nullptr ? orBlack(theme->m_faceBackground) : *wxBLACK);
    m_drawer->clear();
    m_drawer->setColour(theme != nullptr ? orBlack(theme->m_faceDiv) : *wxWHITE);
    m_drawer->setLineWidth(2.0f);
    m_drawer->drawLine(0.0, double(m_margin), w, double(m_margin));
    m_drawer->drawLine(0.0, h - m_margin, w, h - m_margin);
    m_drawer->setLineWidth(0.5f);
    QUORGaugeDesc* gd = m_owner->getDescriptor();
    const int32_t majorDiv = gd->getMajorDiv();
    if (m_showLines && majorDiv > 0)
    {
        // Only inner lines are drawn here, as the range lines already mark both ends. With height
        // 240, margin 20 and 4 divisions the spacing is 50, and the lines lie at 70.5, 120.5 and
        // 170.5.
        const double d = (h - 2.0 * m_margin) / majorDiv;
        for (int32_t i = 1; i < majorDiv; ++i)
        {
            const double y = Math::toNearest(m_margin + i * d) + 0.5;
            m_drawer->drawLine(0.0, y, w, y);
        }
    }
    if (m_showMarker)
    {
        m_drawer->setColour(*wxRED);
        m_drawer->setLineWidth(2.0f);
        // The same mapping as valueY, but rounded and shifted by half a pixel like the grid lines,
        // so a marker on a grid value coincides with its line.
        const double y = Math::toNearest(m_margin + (m_hi - m_markerValue) * pixelsPerUnit(h)) + 0.5;
        m_drawer->drawLine(0.0, y, w, y);
    }
    wxString hint = "Toggle help: ";
    if (m_hotKeyManager != nullptr)
        hint += m_hotKeyManager->GetKeyStringsBySymbol("TOGGLE_HELP");
    m_drawer->setColour(theme != nullptr ? orBlack(theme->m_textTitle) : *wxWHITE);
    const wxSize hintSize = textSize(hint);
    m_drawer->drawText(hint, double(GetClientSize().GetWidth() - hintSize.GetWidth() - 5), 12.0, 0);
}

// Walks the history from its newest sample at the right edge towards older ones. A line needs two
// points, so a single sample draws nothing.
void QuorGraphWidgetOpenGL::drawCurve()
{
    if (m_history.size() < 2)
        return;
    const WidgetThemeTable* theme = m_owner->getCurrentTheme();
    wxColour colour = theme != nullptr ? orBlack(theme->m_facePointer) : *wxWHITE;
    // The theme's alpha is kept only when m_pointerAA is set; otherwise the curve is made fully
    // opaque.
    if (theme == nullptr || theme->m_pointerAA == 0)
        colour = wxColour(colour.Red(), colour.Green(), colour.Blue(), 255);
    m_drawer->setColour(colour);
    const wxSize size = GetSize();
    const double h = size.GetHeight();
    // A whole number of pixels per sample keeps the spacing even. Width 450 and length 112 give 4,
    // so the newest points lie at x = 450, 446 and 442. A narrow widget still moves one pixel per
    // sample.
    int step = static_cast<int>(std::trunc(double(size.GetWidth()) / m_historyLength));
    if (step < 1)
        step = 1;
    m_drawer->setLineWidth(2.0f);
    const size_t count = std::min<size_t>(m_history.size(), m_historyLength);
    RealPointArray points;
    double x = size.GetWidth();
    for (size_t i = 0; i < count; ++i, x -= step)
        points.Add(wxRealPoint(x, valueY(m_history[m_history.size() - 1 - i], h)));
    m_drawer->drawLines(points);
}

void QuorGraphWidgetOpenGL::drawTitle()
{
    const WidgetThemeTable* theme = m_owner->getCurrentTheme();
    m_drawer->setColour(theme != nullptr ? orBlack(theme->m_textTitle) : *wxWHITE);
    setFontSize("title");
    const wxString title = m_owner->getTitle();
    const wxSize size = textSize(title);
    m_drawer->drawText(title, double(GetClientSize().GetWidth() / 2 - size.GetWidth() / 2),
                       std::trunc(m_drawer->getFontLineHeight()), 0);
}

// Each text sets its font size before it is measured, because both the extent and the line height
// depend on it. The minimum and maximum reuse the colour set for the value.
void QuorGraphWidgetOpenGL::drawValues()
{
    QUORGaugeDesc* gd = m_owner->getDescriptor();
    const WidgetThemeTable* theme = m_owner->getCurrentTheme();
    const wxSize size = GetSize();
    const double h = size.GetHeight();
    setFontSize("value");
    const wxString symbol = m_owner->getSymbolName();
    // Dashes tell a symbol that is not being delivered apart from a real reading of 0.
    RTDataMgrBase* manager = m_owner->m_manager;
    // The manager's value map holds exactly the symbols the selected input delivers.
    if (symbol.empty() || manager == nullptr || manager->getValueMap()->count(symbol) == 0)
        m_shownValue = "---";
    else
        m_shownValue = gd->formatValue(m_owner->getValue());
    m_drawer->setColour(theme != nullptr ? orBlack(theme->m_textValue) : *wxWHITE);
    wxSize extent = textSize(m_shownValue);
    double lineHeight = m_drawer->getFontLineHeight();
    m_drawer->drawText(m_shownValue, double(size.GetWidth() / 2 - extent.GetWidth() / 2),
                       std::trunc(h - extent.GetHeight() + lineHeight / 2), 0);

    setFontSize("minval");
    m_shownMin = "min = " + gd->formatValue(m_historyMin);
    extent = textSize(m_shownMin);
    lineHeight = m_drawer->getFontLineHeight();
    m_drawer->drawText(m_shownMin, 0.0, std::trunc(h - extent.GetHeight() + lineHeight / 2), 0);

    setFontSize("maxval");
    m_shownMax = "max = " + gd->formatValue(m_historyMax);
    m_drawer->drawText(m_shownMax, 0.0, m_drawer->getFontLineHeight(), 0);
}

// Labels the lower end of each division, so Lo gets a label and Hi does not.
void QuorGraphWidgetOpenGL::drawTickLabels()
{
    QUORGaugeDesc* gd = m_owner->getDescriptor();
    const WidgetThemeTable* theme = m_owner->getCurrentTheme();
    const int32_t majorDiv = gd->getMajorDiv();
    if (majorDiv <= 0)
        return;
    m_drawer->setColour(theme != nullptr ? orBlack(theme->m_textDiv) : *wxWHITE);
    setFontSize("ticks");
    const double h = GetSize().GetHeight();
    const double k = pixelsPerUnit(h);
    const double step = (m_hi - m_lo) / majorDiv;
    const double scale = gd->getScale();
    const int halfLine = static_cast<int>(std::trunc(m_drawer->getFontLineHeight())) / 2;
    for (int32_t i = 1; i <= majorDiv; ++i)
    {
        // Labels are divided by the scale, which drawUnit shows beside the unit. A range of 0 to
        // 8000 with 4 divisions and scale 1000 gives 6, 4, 2 and 0 from top to bottom.
        const wxString label = gd->formatValue((m_hi - i * step) / scale);
        const double y = std::trunc(m_margin + i * step * k) - halfLine;
        m_drawer->drawText(label, 0.0, y, 0);
    }
}

// Centres the unit at three quarters of the width, clear of the value in the middle. A scale other
// than 1 is appended, so a scale of 1000 adds " x 1000" and the reader can undo the division in
// the tick labels.
void QuorGraphWidgetOpenGL::drawUnit()
{
    QUORGaugeDesc* gd = m_owner->getDescriptor();
    const WidgetThemeTable* theme = m_owner->getCurrentTheme();
    setFontSize("unit");
    wxString unit = gd->getUnit();
    if (gd->getScale() != 1)
        unit += wxString::Format(" x %i", static_cast<int>(gd->getScale()));
    m_drawer->setColour(theme != nullptr ? orBlack(theme->m_textValue) : *wxWHITE);
    const wxSize size = GetSize();
    const wxSize extent = textSize(unit);
    m_drawer->drawText(unit, double((size.GetWidth() / 4) * 3 - extent.GetWidth() / 2),
                       std::trunc(size.GetHeight() - extent.GetHeight() + m_drawer->getFontLineHeight() / 2), 0);
}

void QuorGraphWidgetOpenGL::OnSize(wxSizeEvent& event)
{
    GLCanvasBase::OnSize(event);
    // The base skips it for wx's own handling; the graph's layout is complete here.
    event.Skip(false);
    // The number of drawn samples depends on the width, so it is worked out again before the next
    // paint.
    updateWidget();
}

// Replays the event on the owner as if it had happened there. The coordinates need no conversion
// because the canvas covers the owner from its origin.
void QuorGraphWidgetOpenGL::OnMouseEvent(wxMouseEvent& event)
{
    if (!m_initialised)
        return;
    wxMouseEvent copy(event);
    copy.SetEventObject(m_owner);
    copy.SetId(m_owner->GetId());
    // Going through GetEventHandler lets handlers pushed onto the owner see the event too.
    m_owner->GetEventHandler()->ProcessEvent(copy);
    // Repainted after the owner has handled the press, so the paint uses the selection state as it
    // is then.
    if (event.GetEventType() == wxEVT_LEFT_DOWN)
        refreshOwner();
}

// Translates the key into a command name through the bindings and runs it. Keys without a command,
// and all keys in edit mode, are skipped so that other handlers can have them.
void QuorGraphWidgetOpenGL::OnKeyDown(wxKeyEvent& event)
{
    if (!m_initialised)
    {
        event.Skip();
        return;
    }
    GaugeGroupManagerIF* groups = m_owner->getGroupManager();
    if (groups != nullptr && groups->isEditMode())
    {
        event.Skip();
        return;
    }
    const wxString command =
        m_hotKeyManager != nullptr ? m_hotKeyManager->GetKeyEventString(event, wxString()) : wxString();
    QUORGaugeDesc* gd = m_owner->getDescriptor();
    if (command == "SET_MARKER_LINE_POS")
    {
        const wxString answer = wxGetTextFromUser(wxString(), "Set marker line position!", wxString(), this,
                                                  wxDefaultCoord, wxDefaultCoord, true);
        double value = 0.0;
        // Cancelling returns an empty text, which does not convert, so the marker stays where it
        // was. Both limits are excluded: with a range of 0 to 100, 50 is accepted but 0 and 100
        // are not.
        if (gd != nullptr && answer.ToDouble(&value) && gd->getLo() < value && value < gd->getHi())
        {
            m_markerValue = value;
            refreshOwner();
        }
    }
    else if (command == "TOGGLE_LINES")
    {
        m_showLines = !m_showLines;
        refreshOwner();
    }
    else if (command == "TOGGLE_LINEVALUES")
    {
        m_showLinesValues = !m_showLinesValues;
        refreshOwner();
    }
    else if (command == "TOGGLE_MARKER")
    {
        m_showMarker = !m_showMarker;
        refreshOwner();
    }
    else if (command == "SET_HISTORY_LENGTH")
    {
        const long answer = wxGetNumberFromUser(wxString(), "Value:", "Set the lenght of the hystory!",
                                                static_cast<long>(m_historyLengthBase), 10, 300, this);
        // Cancelling returns -1 and keeps the old base length. The dialog's lower limit of 10
        // keeps the divisor in updateWidget above zero.
        if (answer > 0)
            m_historyLengthBase = static_cast<unsigned>(answer);
        updateWidget();
    }
    else if (command == "SET_FONT_SIZES")
    {
        // The panel works on m_fontSizes itself through the pointer, so a changed size is used by
        // the next paint and saved with the other settings.
        auto* panel = new FontSizePanel(m_owner, &m_fontSizes, static_cast<int>(GraphFontSizes::kDefaultSize));
        m_fontPanel = panel;
        panel->Show();
    }
    else if (command == "TOGGLE_HELP")
    {
        m_helpShown = !m_helpShown;
        refreshOwner();
    }
    else
    {
        event.Skip();
    }
}
