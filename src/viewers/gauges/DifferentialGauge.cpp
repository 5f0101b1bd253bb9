/*
 * Draws one row per symbol of a profile, each with a marker on a scale shared by all rows, a title
 * and the formatted value. Readings enter through refresh(), are stored by takeValues() on the GUI
 * thread, and lead through markDirty() to a repaint at once or by a one-shot timer, which keeps
 * repaints apart. m_requested records what was asked of the manager, so releases match it even
 * after the profile has changed. Titles, formats and upper limits are looked up while painting and
 * cached per symbol until descriptorChanged() drops them.
 */
#include "viewers/gauges/DifferentialGauge.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDesc.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "foundation/platform/wxKeyBind.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/MultiGaugeDescEditorLauncher.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// Taken once when the program starts, before the event table below is built.
const int s_differentialRefreshTimerId = wxNewId();
}

wxIMPLEMENT_DYNAMIC_CLASS(DifferentialGauge, QuorWidgetBase);

// The menu range needs ID_OPEN_EDITOR to be no greater than ID_EDIT_PROFILE; OnEditorMenu()
// ignores any other id that falls between them.
wxBEGIN_EVENT_TABLE(DifferentialGauge, QuorWidgetBase)
    EVT_PAINT(DifferentialGauge::OnPaint)
    EVT_KEY_DOWN(DifferentialGauge::OnKeyDown)
    EVT_TIMER(s_differentialRefreshTimerId, DifferentialGauge::OnRefreshTimer)
    EVT_MENU_RANGE(DifferentialGauge::ID_OPEN_EDITOR, DifferentialGauge::ID_EDIT_PROFILE, DifferentialGauge::OnEditorMenu)
wxEND_EVENT_TABLE()

namespace
{
// An absolute step in the symbol's own unit, not a percentage: a move from 1.0 to 1.00005 causes
// no repaint.
constexpr double kDifferentialChange = 0.0001;
// Repaints are at least this far apart: a value that changes every frame draws 25 a second.
constexpr long kDifferentialRepaintMs = 40;

// A whole text in base 10; anything else is no number and gives profile 1.
int differentialProfileIdFromText(const wxString& text)
{
    long value = 0;
    // "12" gives 12, while "12a" and an empty text give 1. The range test matters where long is
    // wider than int, as the cast below would otherwise change the number.
    if (!text.ToLong(&value, 10) || value < INT_MIN || value > INT_MAX)
        return 1;
    return static_cast<int>(value);
}

wxColour differentialColour(const wxColour& colour)
{
    return colour.IsOk() ? colour : *wxBLACK;
}

double differentialDouble(const wxVariant& value, double fallback)
{
    double result = fallback;
    if (value.IsNull() || !value.Convert(&result))
        return fallback;
    return result;
}

wxString differentialText(const wxVariantHash& record, const char* key)
{
    const auto found = record.find(key);
    return found == record.end() || found->second.IsNull() ? wxString() : found->second.MakeString();
}
} // namespace

DifferentialGauge::DifferentialGauge()
    : m_refreshTimer(this, s_differentialRefreshTimerId)
{
}

DifferentialGauge::DifferentialGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                     GaugeDescManager* descManager, GaugeProperties& properties)
    : m_refreshTimer(this, s_differentialRefreshTimerId)
{
    // Set before Create(), so that a call back into this class from there already finds the chosen
    // profile.
    m_profileId = differentialProfileIdFromText(properties.descriptor);
    m_dirty = true;
    m_symbolsRequested = false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, groupManager, descManager, properties);
    // Neither a symbol choice nor a descriptor choice: nothing to separate from the themes.
    m_showDataMenu = false;
    m_showDescriptorMenu = false;
    setQuiet(true);
    m_lambdaPosition = false;
    // The first picture comes with the window; the timer takes the mark of what came before.
    m_refreshTimer.StartOnce(kDifferentialRepaintMs);
    m_hotKeys = std::make_unique<wxHotKeyManager>(this);
}

std::vector<wxHotKeyManager::Binding> DifferentialGauge::defaultHotKeys()
{
    // OnKeyDown() compares with this command name, so the two texts must stay the same.
    return {{wxKeyBind::KeyCodeToString('L'), wxS("DF_TOGGLE_LAMBDA_POSITION"), wxS("Toggle lambda position")}};
}

DifferentialGauge::~DifferentialGauge()
{
    // Stopped first, so that no timer event arrives while the gauge is being taken down.
    m_refreshTimer.Stop();
    m_profileMenu.release(this, &DifferentialGauge::OnProfileSelected);
}

// All gauges of this class share the id. Each timer names its own gauge as owner, so the events
// still reach the right one.
int DifferentialGauge::getRefreshTimerId()
{
    return s_differentialRefreshTimerId;
}

MultiSymbolGaugeDescMgr* DifferentialGauge::profileStore() const
{
    return m_descManager != nullptr ? m_descManager->getDiffGaugeDescMgr() : nullptr;
}

// Looked up anew at each call and not kept in a member, since profiles can be edited while the
// gauge lives. The result is null without a descriptor manager or a store, and callers also allow
// for an id that finds no profile.
MultiSymbolGaugeDesc* DifferentialGauge::currentProfile() const
{
    MultiSymbolGaugeDescMgr* store = profileStore();
    return store != nullptr ? store->getDescriptor(m_profileId) : nullptr;
}

const WidgetThemeTable& DifferentialGauge::theme() const
{
    return m_theme != nullptr ? *m_theme : builtInTheme();
}

void DifferentialGauge::applyTheme(const WidgetThemeTable* theme)
{
    QuorWidgetBase::applyTheme(theme);
    markDirty();
}

wxRegion DifferentialGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}

wxRegion DifferentialGauge::GetBorderRegion()
{
    return wxRegion(0, 0, 1, 1);
}

// --- symbols and values ---

void DifferentialGauge::registerSymbols()
{
    if (m_symbolsRequested || m_manager == nullptr)
        return;
    if (const MultiSymbolGaugeDesc* profile = currentProfile())
    {
        for (size_t i = 0; i < profile->symbols.GetCount(); ++i)
        {
            const wxString name = differentialText(profile->symbols[i], "symbol_name");
            // A name the profile lists twice is requested once.
            if (m_requested.find(name) != m_requested.end())
                continue;
            m_manager->requestSymbol(name);
            m_requested[name] = 0.0;
        }
    }
    // Set even when there was no profile to read, so later calls return early until
    // releaseProfileSymbols() clears the flag.
    m_symbolsRequested = true;
}

void DifferentialGauge::unregisterSymbols()
{
    releaseProfileSymbols();
}

void DifferentialGauge::releaseProfileSymbols()
{
    if (!m_symbolsRequested)
        return;
    // What was requested, even when the profile lists other names by now.
    if (m_manager != nullptr)
        for (const auto& entry : m_requested)
            m_manager->releaseSymbol(entry.first);
    m_requested.clear();
    m_symbolsRequested = false;
}

void DifferentialGauge::refresh(DoubleHash* values)
{
    // A worker's values reach the images and the window on the GUI thread.
    m_pending.handOverOutsideEditMode(this, values, [this](const DoubleHash& live) { takeValues(live); });
}

// Stores the readings of the profile's symbols and asks for a repaint if one of them moved far
// enough. For a requested name the baseline moves only with a counted change, so slow drift adds
// up: from 1.0, a reading of 1.00006 is not enough, but 1.00012 after it is, being 0.00012 away
// from 1.0.
void DifferentialGauge::takeValues(const DoubleHash& values)
{
    const MultiSymbolGaugeDesc* profile = currentProfile();
    if (profile == nullptr)
        return;
    bool changed = false;
    for (size_t i = 0; i < profile->symbols.GetCount(); ++i)
    {
        const wxString name = differentialText(profile->symbols[i], "symbol_name");
        const DoubleHash::const_iterator found = values.find(name);
        // A symbol missing from this delivery keeps its last value.
        if (found == values.end())
            continue;
        const double value = LiveReading::settled(found->second);
        double& stored = m_values[name];
        const DoubleHash::iterator requested = m_requested.find(name);
        // A name not requested (yet) is compared with its last value and stays out of the
        // requests, so that releases keep matching them.
        double& baseline = requested != m_requested.end() ? requested->second : stored;
        if (std::fabs(value - baseline) > kDifferentialChange)
        {
            baseline = value;
            changed = true;
        }
        // Written last, because baseline can refer to the same entry; an earlier write would
        // compare the value with itself and find no change.
        stored = value;
    }
    if (changed)
        markDirty();
}

// Both caches go together, since a number format is built from the cached attributes and would
// outlive them. Symbols are requested again only if they were before, so a gauge that had none
// requested stays that way.
void DifferentialGauge::descriptorChanged()
{
    m_symbolAttrs.clear();
    m_formats.clear();
    if (m_symbolsRequested)
    {
        releaseProfileSymbols();
        registerSymbols();
    }
    markDirty();
}

// Keeps repaints at least 40 ms apart without losing the last change. If the last one was 15 ms
// ago, the timer is set to the remaining 25 ms; after 40 ms or more the repaint is immediate.
// Further changes while the timer runs just leave the mark set, and one repaint covers them all.
void DifferentialGauge::markDirty()
{
    m_dirty = true;
    if (m_refreshTimer.IsRunning())
        return;
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                             m_lastRepaint).count();
    // After a quiet spell the change is shown at once; a wake-up of the timer would only delay it.
    if (since >= kDifferentialRepaintMs)
        repaint();
    else
        m_refreshTimer.StartOnce(static_cast<int>(kDifferentialRepaintMs - since));
}

void DifferentialGauge::repaint()
{
    // This only invalidates the window; the drawing follows in OnPaint(), which reads the values
    // stored by then.
    Refresh(false);
    m_dirty = false;
    m_lastRepaint = std::chrono::steady_clock::now();
}

void DifferentialGauge::OnRefreshTimer(wxTimerEvent& /*event*/)
{
    // The timer fires once per start, so a gauge without changes stays idle until markDirty()
    // starts it again.
    if (m_dirty)
        repaint();
}

// --- paint ---

wxVariantHash& DifferentialGauge::symbolAttributes(const wxVariantHash& record, const wxString& name)
{
    // Fills the cached entry of a symbol on first use. A title given in the profile record wins
    // over the descriptor manager's. Without a manager null variants are stored, so the lookup is
    // not tried again at the next paint.
    wxVariantHash& attributes = m_symbolAttrs[name];
    if (attributes.find(wxS("symbol_title")) == attributes.end())
    {
        wxString title = differentialText(record, "custom_symbol_title");
        if (title.empty() && m_descManager != nullptr)
            title = m_descManager->getSymbolTitle(name);
        attributes[wxS("symbol_title")] = title;
    }
    if (attributes.find(wxS("symbol_format")) == attributes.end())
        attributes[wxS("symbol_format")] =
            m_descManager != nullptr ? m_descManager->GetGaugeDescFieldBySymbolName(name, wxS("numformat")) : wxVariant();
    if (attributes.find(wxS("symbol_maxv")) == attributes.end())
        attributes[wxS("symbol_maxv")] =
            m_descManager != nullptr ? m_descManager->GetGaugeDescFieldBySymbolName(name, wxS("Hi")) : wxVariant();
    return attributes;
}

const GaugeNumberFormat& DifferentialGauge::numberFormat(const wxString& name)
{
    // symbolAttributes() must have run for this name before, as it does in rowNames(). Otherwise a
    // format built from a null variant would be cached and used until descriptorChanged().
    auto found = m_formats.find(name);
    if (found == m_formats.end())
    {
        const auto attributes = m_symbolAttrs.find(name);
        wxVariant format;
        if (attributes != m_symbolAttrs.end())
        {
            const auto entry = attributes->second.find(wxS("symbol_format"));
            if (entry != attributes->second.end())
                format = entry->second;
        }
        found = m_formats.emplace(name, GaugeNumberFormat(format, name)).first;
    }
    return found->second;
}

std::vector<wxString> DifferentialGauge::rowNames(wxDC& dc, const MultiSymbolGaugeDesc* profile, bool hasText,
                                                 int& widest)
{
    // Besides collecting the names, this fills the attribute cache that render() relies on for
    // titles and formats. The widest text is measured from each symbol's upper limit and not from
    // its current value, so the scale does not change its width as readings come in. dc must
    // already have the row font.
    std::vector<wxString> names;
    const size_t n = profile != nullptr ? profile->symbols.GetCount() : 0;
    for (size_t i = 0; i < n; ++i)
    {
        const wxVariantHash& record = profile->symbols[i];
        names.push_back(differentialText(record, "symbol_name"));
        const wxVariantHash& attributes = symbolAttributes(record, names.back());
        if (!hasText)
            continue;
        const auto maxEntry = attributes.find(wxS("symbol_maxv"));
        const double largest = maxEntry != attributes.end() ? differentialDouble(maxEntry->second, 0.0) : 0.0;
        widest = std::max(widest, dc.GetTextExtent(numberFormat(names.back()).format(largest)).GetWidth());
    }
    return names;
}

// p is the marker's centre. In the first row the marker is a narrow stem over a full-width block
// that fills the lower half; other rows get a plain rectangle. With a markerWidth of 20 the stem
// reaches 1.5 to each side and the block 10.
void DifferentialGauge::drawMarker(wxDC& dc, int row, double p, const wxColour& fill, int markerWidth, int rowBase,
                                   int rowHeight)
{
    const int half = markerWidth / 2;
    std::vector<wxPoint> points;
    if (row == 0)
    {
        const double stem = markerWidth * 0.15 * 0.5;
        const double middle = rowBase + rowHeight * 0.5;
        const double corners[][2] = {{p - stem, rowBase + 1.0},       {p + stem, rowBase + 1.0},
                                     {p + stem, middle},              {p + half, middle},
                                     {p + half, rowBase + rowHeight - 1.0}, {p - half, rowBase + rowHeight - 1.0},
                                     {p - half, middle},              {p - stem, middle}};
        for (const auto& corner : corners)
            points.emplace_back(Math::pixelCoord(std::ceil(corner[0])), Math::pixelCoord(std::ceil(corner[1])));
    }
    else
    {
        const double top = rowBase + row * rowHeight + 1.0;
        const double bottom = rowBase + (row + 1) * rowHeight - 1.0;
        const double corners[][2] = {{p - half, top}, {p + half, top}, {p + half, bottom}, {p - half, bottom}};
        for (const auto& corner : corners)
            points.emplace_back(Math::pixelCoord(std::ceil(corner[0])), Math::pixelCoord(std::ceil(corner[1])));
    }
    // Without an outline the polygon keeps the size computed above.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxODDEVEN_RULE);
}

void DifferentialGauge::render(wxDC& dc)
{
    const WidgetThemeTable& colours = theme();
    dc.SetBackground(wxBrush(differentialColour(colours.m_faceBackground), wxBRUSHSTYLE_SOLID));
    dc.Clear();

    const MultiSymbolGaugeDesc* profile = currentProfile();
    // Missing or unreadable limits count as 0; if both do, the range is 0 and no markers are
    // drawn, though titles and values still appear.
    const double minValue = profile != nullptr ? differentialDouble(profile->getValue("min_value", wxVariant()), 0.0) : 0.0;
    const double maxValue = profile != nullptr ? differentialDouble(profile->getValue("max_value", wxVariant()), 0.0) : 0.0;
    const size_t n = profile != nullptr ? profile->symbols.GetCount() : 0;
    const wxSize size = GetSize();
    const int width = size.GetWidth();
    const int height = size.GetHeight();
    const wxColour valueColour = differentialColour(colours.m_textValue);

    // A height of 104 with 4 rows gives 100 / 4 * 0.55 = 13.75, cut to 13. The test for n avoids a
    // division by zero.
    const double pointSize = n != 0 ? std::trunc((height - 4) / static_cast<double>(n) * 0.55) : 0.0;
    const bool hasText = pointSize >= 1 && pointSize <= 1000;
    // The window's font is the one a paint context starts with.
    wxFont font = GetFont().IsOk() ? GetFont() : *wxNORMAL_FONT;
    if (hasText)
    {
        font.SetPointSize(static_cast<int>(pointSize));
        dc.SetFont(font);
    }

    int widest = 0;
    // Must follow SetFont(), because the widths are measured with the font set in dc.
    const std::vector<wxString> names = rowNames(dc, profile, hasText, widest);

    const int x0 = 2;
    const int y0 = 2;
    // The scale takes what the widest value leaves: a width of 200 and a text of 34 give 160.
    // Values are drawn from x = 164 to 198, clear of the window's right edge.
    const int W = width - widest - 6;
    const int H = height - 4;
    dc.SetPen(wxPen(valueColour, 2));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(1, 1, W + 2, H + 2);

    // No symbols, or no room for a row: the frame alone.
    if (n == 0 || height < static_cast<int>(n) * 2 + 4 || W < 1)
    {
        drawBackground(dc);
        return;
    }

    // Continuing with a height of 104 and 4 rows, H is 100 and a row is 24 high; with W at 160 a
    // marker is 24 wide and half is 12.
    const int rowHeight = H / static_cast<int>(n) - 1;
    const int markerWidth = static_cast<int>(W * 0.15);
    const int half = markerWidth / 2;
    const int rowBase = y0 + 1;
    const double range = maxValue - minValue;
    // Without an extent the scale places no value.
    const bool scale = std::isfinite(range) && range != 0.0;
    const auto danger = colours.m_colorDefines.find(wxS("danger"));
    // Red where the theme names no colour for it: a pinned marker must still stand out.
    const wxColour dangerColour =
        danger != colours.m_colorDefines.end() && danger->second.IsOk() ? danger->second : wxColour(255, 0, 0);
    wxColour titleColour = differentialColour(colours.m_textTitle);
    // titleColour is a local copy, so the theme's own colour keeps its alpha.
    DrawHelper::setAlpha(titleColour, 128);
    wxFont titleFont = font;
    const double titlePoints = std::trunc(pointSize * 0.7);
    if (titlePoints >= 1)
        titleFont.SetPointSize(static_cast<int>(titlePoints));

    for (size_t j = 0; j < n; ++j)
    {
        const wxString& name = names[j];
        const double value = m_values[name];
        const int row = static_cast<int>(j);
        // A lost channel has no place on the scale: its mark would be pinned as a danger.
        if (scale && !std::isnan(value) && LiveValue::isLive(value))
        {
            // With W 160 and limits 0 and 200, a value of 50 gives 2 + 160 * 50 / 200 = 42. The
            // centre is held between 14 and 149 so that the marker stays inside the frame. Values
            // below 15 or above 183.75 are therefore pinned and take the danger colour, although
            // they may lie within the limits. A maximum below the minimum mirrors the scale.
            double p = x0 + W * (value - minValue) / range;
            wxColour fill = valueColour;
            const double low = half + x0;
            if (low > p)
            {
                p = low;
                fill = dangerColour;
            }
            const double high = W + x0 - 1 - half;
            if (p > high)
            {
                p = high;
                fill = dangerColour;
            }
            drawMarker(dc, row, p, fill, markerWidth, rowBase, rowHeight);
        }

        // With rows 24 high and 13 points, the first text starts at 24 - 19 = 5 and the following
        // ones 24 lower each time.
        const int textY = (row + 1) * rowHeight - static_cast<int>((rowHeight - pointSize) * 1.8);
        dc.SetTextForeground(valueColour);
        dc.SetFont(font);
        dc.DrawText(numberFormat(name).format(value), W + x0 + 2, textY);
        if (titlePoints >= 1)
        {
            dc.SetTextForeground(titleColour);
            dc.SetFont(titleFont);
            const auto title = m_symbolAttrs[name].find(wxS("symbol_title"));
            dc.DrawText(title != m_symbolAttrs[name].end() ? title->second.MakeString() : wxString(), x0 + 10, textY);
        }
    }
    drawBackground(dc);
}

void DifferentialGauge::OnPaint(wxPaintEvent& /*event*/)
{
    // The picture is built off screen and copied in one go, so the clearing in render() does not
    // flicker.
    wxBufferedPaintDC dc(this);
    render(dc);
}

// --- menu, profiles, editor and keys ---

void DifferentialGauge::createWidgetMenu(wxMenu* menu)
{
    if (menu == nullptr)
        return;
    m_profileMenu.build(this, &DifferentialGauge::OnProfileSelected, menu, profileStore(),
                        m_profileId, ID_OPEN_EDITOR, ID_EDIT_PROFILE);
}

void DifferentialGauge::OnProfileSelected(wxCommandEvent& event)
{
    int picked = 0;
    if (!m_profileMenu.profileFor(event.GetId(), picked))
        return;
    // Must come before setViewersChanged(): it also clears m_symbolsRequested, without which
    // registerSymbols() would return early and the new profile's names would not be requested.
    releaseProfileSymbols();
    m_profileId = picked;
    if (m_manager != nullptr)
        m_manager->setViewersChanged();
    // Saved as decimal text, the form that differentialProfileIdFromText() reads.
    storeDescriptorChoice(wxString::Format("%i", m_profileId));
    markDirty();
}

void DifferentialGauge::openEditor(bool showProfileList, int profileId)
{
    MultiGaugeDescEditorLauncher::openFor(this, wxS("Differential gauge descriptor editor"), m_descManager, profileStore(), showProfileList,
                                          profileId);
}

void DifferentialGauge::OnEditorMenu(wxCommandEvent& event)
{
    // Editing the current profile opens the editor without the list; the other entry shows the
    // list and passes -1 in place of a profile id.
    if (event.GetId() == ID_EDIT_PROFILE)
        openEditor(false, m_profileId);
    else if (event.GetId() == ID_OPEN_EDITOR)
        openEditor(true, -1);
}

void DifferentialGauge::OnKeyDown(wxKeyEvent& event)
{
    // A gauge made by the default constructor has no hot key manager, and then no command matches.
    const wxString command = m_hotKeys ? m_hotKeys->GetKeyEventString(event, wxString()) : wxString();
    if (command == wxS("DF_TOGGLE_LAMBDA_POSITION"))
        m_lambdaPosition = !m_lambdaPosition;
    markDirty();
    // Skipped in every case, so that other handlers still receive the key.
    event.Skip();
}
