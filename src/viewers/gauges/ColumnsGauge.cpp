/*
 * Draws a row of vertical columns, one for each symbol in the chosen profile, filled to the height
 * of its reading, with an optional moving average shown as a marker. The work is split in two:
 * rebuild renders whole pictures (frame and titles, full columns, marker, value texts) for the
 * current size, and a paint copies them, cutting a column to its filled part. Readings enter at
 * refresh and go on to takeValues, which updates the per-symbol state, renders changed texts again
 * and asks for a repaint if something visible moved. The pictures and attributes live in tables
 * keyed by symbol name, and SymbolState holds pointers into those tables. createBackgroundBitmap
 * must run before the other pictures are made, because it sets m_columnArea, which gives them
 * their height.
 */
#include "viewers/gauges/ColumnsGauge.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/common/PseudoRandom.h"
#include "foundation/common/StringHelper.h"
#include "foundation/config/ConfigFile.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDesc.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"
#include "foundation/geometry/RealRectArray.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/MultiGaugeDescEditorLauncher.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

// wxWidgets' dynamic creation needs a constructor without arguments, which is why the short one
// below exists beside the full one.
wxIMPLEMENT_DYNAMIC_CLASS(ColumnsGauge, QuorWidgetBase);

// Size events are bound in InitGauge instead of here, so OnGaugeSize is not called before the
// gauge has been initialised.
wxBEGIN_EVENT_TABLE(ColumnsGauge, QuorWidgetBase)
    EVT_PAINT(ColumnsGauge::OnPaint)
    EVT_MENU_RANGE(ColumnsGauge::ID_OPEN_EDITOR, ColumnsGauge::ID_UNUSED_COMMAND, ColumnsGauge::OnMenuCommand)
    EVT_TIMER(ColumnsGauge::ID_TEST_TIMER, ColumnsGauge::OnTestTimer)
wxEND_EVENT_TABLE()

namespace
{
const char* const kColumnsFontFile = "arial.ttf";
const wxString kColumnsSymbolNameKey = wxS("symbol_name");
const wxColour kColumnsTransparent(0, 0, 0, 0);
// Values and averages are printed into buffers this long; a checked format cannot fill them.
constexpr size_t kColumnsTextBuffer = 512;

// The file name is appended as it is, so the directory has to arrive with its closing separator.
wxString columnsFontPath()
{
    return DirHelper::getDir(DirHelper::DIR_FONTS, true) + kColumnsFontFile;
}


wxColour columnsColour(const wxColour& colour)
{
    return colour.IsOk() ? colour : *wxBLACK;
}

// Gives the fallback for a null variant and for one that does not convert to a number, so callers
// can pass on an attribute without testing it first.
double columnsVariantDouble(const wxVariant& value, double fallback)
{
    double result = fallback;
    if (value.IsNull() || !value.Convert(&result))
        return fallback;
    return result;
}

// Tells whether the profile sets a limit shared by its columns. A true result also proves the
// profile is not null, which createBackgroundBitmap relies on when it reads the limit.
bool columnsHasValue(const MultiSymbolGaugeDesc* profile, const char* key)
{
    return profile != nullptr && !profile->getValue(key, wxVariant()).IsNull();
}

// A range that gives every value a place: finite, and the upper limit above the lower.
bool columnsRangeUsable(double upper, double lower)
{
    // The difference is tested as well because two finite limits can overflow it: 1e308 and -1e308
    // are both finite, yet their difference is infinite and would spoil the divisions by the
    // range.
    return std::isfinite(upper) && std::isfinite(lower) && upper > lower && std::isfinite(upper - lower);
}

// getBitmap hands over a heap object that the caller owns. The unique_ptr frees it after the copy,
// and a null result becomes an invalid bitmap that the drawing methods test with IsOk.
wxBitmap columnsTakeImage(wxAgg2& context)
{
    std::unique_ptr<wxBitmap> image(context.getBitmap(wxDefaultRect));
    return image ? *image : wxBitmap();
}
} // namespace

// The timer gets this window as owner and ID_TEST_TIMER as id, which is how the event table routes
// its ticks to OnTestTimer.
ColumnsGauge::ColumnsGauge()
    : m_testTimer(this, ID_TEST_TIMER)
{
    initMembers();
}

ColumnsGauge::ColumnsGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                           GaugeDescManager* descManager, GaugeProperties& properties)
    : m_testTimer(this, ID_TEST_TIMER)
{
    initMembers();
    // These values are set ahead of readSettings, which replaces some of them. They stay in force
    // when there is no settings file.
    m_avgHistoryLength = 16;
    m_margin = 1.0;
    m_gap = 1.0;
    m_lightnessDelta = -0.3;
    m_isUseAgg = true;
    m_useColumnsForAvg = false;
    // The descriptor text starts with the profile's number. OnProfileSelected stores its choice as
    // plain "%i" text, which is read back here.
    m_profileId = StringHelper::leadingInt(properties.descriptor);
    readSettings();
    // Tells wxWidgets not to erase the window before a paint. render covers the whole area through
    // a buffer, so an erase would just add flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, groupManager, descManager, properties);
    // The profile's symbols have no single-symbol descriptor to miss.
    setQuiet(true);
}

// The timer is stopped first, so no tick can arrive while the rest is torn down. The two bitmaps
// are owned through raw pointers and may be null, which delete accepts.
ColumnsGauge::~ColumnsGauge()
{
    m_testTimer.Stop();
    m_profileMenu.release(this, &ColumnsGauge::OnProfileSelected);
    delete m_backgroundBitmap;
    delete m_markerBitmap;
}

void ColumnsGauge::initMembers()
{
    m_symbolAttributes.reserve(101);
    m_coloredAreas.reserve(101);
    m_history.reserve(101);
    // An empty area off the window stands in until createBackgroundBitmap computes the real one.
    m_columnArea = wxRealRect(-1, -1, 0, 0);
}

void ColumnsGauge::readSettings()
{
    if (ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM))
    {
        // Read by full key: setting the group as path would make it in the file.
        m_isUseAgg = settings->read(wxS("/ColumnsGauge/AdvancedGraphics"), 1L) != 0;
        const long length = settings->read(wxS("/ColumnsGauge/AvgHistoryLength"), 16L);
        // The length is read as a long but kept as an int, so it is checked before the cast. A
        // length of -1 becomes 0, and 0 switches off the history, the average and the marker
        // throughout the class.
        if (length < 0 || length > INT_MAX)
        {
            Logger::logMessage(0, "%s in line:%d AvgHistoryLength %ld is no count of values, averaging is off",
                               __PRETTY_FUNCTION__, __LINE__, length);
            m_avgHistoryLength = 0;
        }
        else
            m_avgHistoryLength = static_cast<int>(length);
        m_useColumnsForAvg = settings->read(wxS("/ColumnsGauge/UseColumnsForAvg"), 0L) != 0;
    }
    Logger::logMessage(0, "m_isUseAgg=%i", m_isUseAgg ? 1 : 0);
}

MultiSymbolGaugeDescMgr* ColumnsGauge::profileStore() const
{
    return m_descManager != nullptr ? m_descManager->getColsGaugeDescMgr() : nullptr;
}

// The profile is looked up again on each call and no pointer to it is kept, so a profile replaced
// in the store leaves nothing dangling here. Callers have to handle null.
MultiSymbolGaugeDesc* ColumnsGauge::currentProfile() const
{
    MultiSymbolGaugeDescMgr* store = profileStore();
    return store != nullptr ? store->getDescriptor(m_profileId) : nullptr;
}

// The order of the names is the order of the columns. A record without a name still yields an
// empty string, so the positions and the count match the profile's records. Without a profile the
// list is empty, and loops over it do nothing.
std::vector<wxString> ColumnsGauge::profileSymbolNames() const
{
    std::vector<wxString> names;
    const MultiSymbolGaugeDesc* profile = currentProfile();
    if (profile == nullptr)
        return names;
    names.reserve(profile->symbols.GetCount());
    for (size_t i = 0; i < profile->symbols.GetCount(); ++i)
    {
        const wxVariantHash& record = profile->symbols[i];
        const auto found = record.find(kColumnsSymbolNameKey);
        names.push_back(found == record.end() || found->second.IsNull() ? wxString() : found->second.MakeString());
    }
    return names;
}

const WidgetThemeTable& ColumnsGauge::theme() const
{
    return m_theme != nullptr ? *m_theme : builtInTheme();
}

wxColour ColumnsGauge::namedColour(const wxString& name) const
{
    const ColourDefineHash& named = theme().m_colorDefines;
    const auto found = named.find(name);
    // A name the theme does not define draws as an unset colour does: black.
    return found != named.end() ? columnsColour(found->second) : *wxBLACK;
}

void ColumnsGauge::applyTheme(const WidgetThemeTable* theme)
{
    QuorWidgetBase::applyTheme(theme);
    redraw();
}

// The count goes up per request, not per paint, as wxWidgets may merge several requests into one
// paint. Refresh(false) skips the erase because render clears the area itself.
void ColumnsGauge::redraw()
{
    ++m_repaintRequests;
    Refresh(false);
}

wxRegion ColumnsGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}

wxRegion ColumnsGauge::GetBorderRegion()
{
    return wxRegion(0, 0, 1, 1);
}

// --- symbols and values ---

void ColumnsGauge::registerSymbols()
{
    // Without a manager the flag stays false, so a later call can still register. Once set, the
    // flag keeps a repeated InitGauge from requesting the symbols twice.
    if (m_isRegistered || m_manager == nullptr)
        return;
    for (const wxString& name : profileSymbolNames())
    {
        m_manager->requestSymbol(name);
        // The names are kept as they were requested, since the profile may list others by the time
        // they are released.
        m_requestedNames.push_back(name);
        m_lastValues[name] = 0.0;
    }
    m_isRegistered = true;
}

void ColumnsGauge::unregisterSymbols()
{
    if (!m_isRegistered)
        return;
    // Releases the names in m_requestedNames rather than the profile's present ones, so requests
    // and releases stay paired after the profile was edited or switched.
    if (m_manager != nullptr)
        for (const wxString& name : m_requestedNames)
            m_manager->releaseSymbol(name);
    m_requestedNames.clear();
    // The states point into m_lastValues, which is emptied just below. The pointers are reset
    // first, and takeValues looks them up again with the next reading.
    for (auto& state : m_states)
        state.second.last = nullptr;
    m_lastValues.clear();
    m_isRegistered = false;
}

void ColumnsGauge::refresh(DoubleHash* values)
{
    // A worker's values reach the images and the window on the GUI thread.
    m_pending.handOverOutsideEditMode(this, values, [this](const DoubleHash& live) { takeValues(live); });
}

void ColumnsGauge::takeValues(const DoubleHash& values)
{
    bool anyChanged = false;
    char now[kColumnsTextBuffer];
    for (const wxString& name : profileSymbolNames())
    {
        const DoubleHash::const_iterator found = values.find(name);
        // A symbol absent from this frame keeps its reading, text and flags from the frame before.
        if (found == values.end())
            continue;
        const double value = LiveReading::settled(found->second);
        SymbolState& state = symbolState(name);
        if (state.current == nullptr)
            state.current = &m_currentValues[name];
        // The pointers are looked up once and then kept, which spares a hash lookup by name per
        // frame. Code that empties one of these tables has to reset the matching pointers.
        if (state.last == nullptr)
            state.last = &m_lastValues[name];
        *state.current = value;
        // The text of the last value is the one printed last, unless the maps changed since.
        if (!state.printed || std::memcmp(&state.printedValue, state.last, sizeof(double)) != 0)
        {
            // Registration puts 0.0 in as the last value, so a first reading that prints like 0.0
            // counts as an unchanged text. The stored value is compared by its bytes, so a NaN
            // equals itself and is not printed again each frame.
            state.text.assign(now, state.format.print(*state.last, now, sizeof now));
            state.printedValue = *state.last;
        }
        const size_t length = state.format.print(value, now, sizeof now);
        // A change is judged by the printed text, not by the number. With a one-decimal format,
        // 12.31 followed by 12.34 gives "12.3" twice, and the text picture is left alone.
        const bool textChanged = length != state.text.size() || std::memcmp(now, state.text.data(), length) != 0;
        state.text.assign(now, length);
        state.printedValue = value;
        state.printed = true;
        *state.last = value;
        if (state.attributes == nullptr)
            state.attributes = &m_symbolAttributes[name];
        bool changed = textChanged;
        // A moving average must not hide a changed text, nor a changed text a moving average.
        // A lost channel's mark is no reading for the average.
        if (m_avgHistoryLength != 0 && LiveValue::isLive(value))
        {
            if (state.history == nullptr)
                state.history = &m_history[name];
            changed = addToHistory(state, value) || textChanged;
        }
        // The attribute is written just when the flag flips or has not been written yet, which
        // avoids building a variant per frame. createValueTextBitmaps reads this attribute to
        // choose the texts to render.
        if (!state.hasChanged || state.changed != changed)
        {
            (*state.attributes)[ATTR_CHANGED] = changed;
            state.changed = changed;
            state.hasChanged = true;
        }
        // The column and the marker move by whole pixels, also under an unchanged text or an
        // average that creeps by less than the flag's step each frame.
        const int rows = getVisibleColumnPart(name).height;
        // The fill height and the marker position are computed from m_currentValues and the
        // average, so this step has to follow both updates above. A marker of -1 means none is
        // shown.
        int marker = -1;
        if (m_avgHistoryLength == 0 || !markerTop(name, marker))
            marker = -1;
        const bool moved = rows != state.shownRows || marker != state.shownMarker;
        state.shownRows = rows;
        state.shownMarker = marker;
        anyChanged = anyChanged || changed || moved;
    }
    if (!anyChanged)
        return;
    // Changed texts are rendered before the repaint is requested. In the other mode paintColumns
    // writes the text directly, so there is no picture to renew.
    if (m_isUseAgg)
        createValueTextBitmaps(false);
    redraw();
}

// Adds the value, drops the oldest one beyond the set length and averages the rest. With a length
// of 2 and a history of 10 and 20, adding 40 drops the 10 and moves the average from 15 to 30. The
// result is true when the average moved by more than 0.001.
bool ColumnsGauge::addToHistory(SymbolState& state, double value)
{
    DoubleObjArray& history = *state.history;
    history.Add(value);
    if (history.GetCount() > static_cast<size_t>(m_avgHistoryLength))
        history.RemoveAt(0);
    // The previous average is taken from the attributes once per state and kept as a plain number
    // afterwards. With no average stored the comparison starts from 0.0.
    if (!state.hasAverage)
    {
        const Int2wxVariantHash::iterator held = state.attributes->find(ATTR_AVERAGE);
        state.average = held != state.attributes->end() ? columnsVariantDouble(held->second, 0.0) : 0.0;
        state.hasAverage = true;
    }
    const double old = state.average;
    double sum = 0.0;
    for (size_t i = 0; i < history.GetCount(); ++i)
        sum += history[i];
    const double average = history.GetCount() != 0 ? sum / static_cast<double>(history.GetCount()) : 0.0;
    (*state.attributes)[ATTR_AVERAGE] = wxVariant(average);
    state.average = average;
    return std::fabs(average - old) > 0.001;
}

double ColumnsGauge::attributeDouble(const wxString& name, int key, double fallback) const
{
    return columnsVariantDouble(getAttribute(name, key), fallback);
}

// An unknown symbol and an unknown key both give a null variant. The lookup uses find, so asking
// for an attribute does not add an empty entry to the tables.
wxVariant ColumnsGauge::getAttribute(const wxString& name, int key) const
{
    const auto table = m_symbolAttributes.find(name);
    if (table == m_symbolAttributes.end())
        return wxVariant();
    const auto found = table->second.find(key);
    return found == table->second.end() ? wxVariant() : found->second;
}

const DoubleObjArray* ColumnsGauge::getHistory(const wxString& name) const
{
    const auto found = m_history.find(name);
    return found == m_history.end() ? nullptr : &found->second;
}

const ColoredAreaRefArray* ColumnsGauge::getColoredAreas(const wxString& name) const
{
    const auto found = m_coloredAreas.find(name);
    return found == m_coloredAreas.end() ? nullptr : &found->second;
}

// Gives an invalid bitmap when the symbol has no column picture, for instance because its range is
// unusable. paintColumns then passes over that symbol.
wxBitmap ColumnsGauge::getColumnImage(const wxString& name) const
{
    wxBitmap image;
    const wxVariant value = getAttribute(name, ATTR_COLUMN_IMAGE);
    if (!value.IsNull())
        image << value;
    return image;
}

wxBitmap ColumnsGauge::getTextImage(const wxString& name) const
{
    wxBitmap image;
    const wxVariant value = getAttribute(name, ATTR_TEXT_IMAGE);
    if (!value.IsNull())
        image << value;
    return image;
}

// prepareSymbol normally makes the state. A name it has not handled gets one here on first use,
// with the format found in its attributes and with its table pointers left for takeValues to fill
// in.
ColumnsGauge::SymbolState& ColumnsGauge::symbolState(const wxString& name)
{
    auto found = m_states.find(name);
    if (found == m_states.end())
    {
        SymbolState state;
        state.format = GaugeNumberFormat(getAttribute(name, ATTR_FORMAT), name);
        found = m_states.emplace(name, std::move(state)).first;
    }
    return found->second;
}

const GaugeNumberFormat& ColumnsGauge::numberFormat(const wxString& name)
{
    return symbolState(name).format;
}

// A symbol without a reading yet gets an entry of 0.0 through operator[], so its text shows a
// zero. The space is added even when there is no unit.
wxString ColumnsGauge::valueText(const wxString& name)
{
    const wxVariant unit = getAttribute(name, ATTR_UNIT);
    return numberFormat(name).format(m_currentValues[name]) + wxS(" ") + (unit.IsNull() ? wxString() : unit.MakeString());
}

// The two limits are chosen independently: a profile with just a max_value of 100 gives an upper
// limit of 100 and the symbol's own lower one. Limits missing in both places come out as 0 and 0,
// a range that columnsRangeUsable rejects.
void ColumnsGauge::symbolRange(const wxString& name, double& upper, double& lower) const
{
    const MultiSymbolGaugeDesc* profile = currentProfile();
    upper = columnsHasValue(profile, "max_value") ? columnsVariantDouble(profile->getValue("max_value", wxVariant()), 0.0)
                                                  : attributeDouble(name, ATTR_HI, 0.0);
    lower = columnsHasValue(profile, "min_value") ? columnsVariantDouble(profile->getValue("min_value", wxVariant()), 0.0)
                                                  : attributeDouble(name, ATTR_LO, 0.0);
}

// --- lifecycle ---

void ColumnsGauge::InitGauge()
{
    // The pictures are built even if registration did nothing for lack of a manager, so the gauge
    // can show its frame and columns before readings arrive.
    registerSymbols();
    rebuild();
    // Bound once however often the owner initialises the gauge.
    Unbind(wxEVT_SIZE, &ColumnsGauge::OnGaugeSize, this);
    Bind(wxEVT_SIZE, &ColumnsGauge::OnGaugeSize, this);
}

void ColumnsGauge::OnGaugeSize(wxSizeEvent& event)
{
    updateLayout();
    // Skipping lets other handlers of the size event run too.
    event.Skip();
}

void ColumnsGauge::prepareSymbol(const wxVariantHash& record)
{
    const auto nameEntry = record.find(wxS("symbol_name"));
    const wxString name = nameEntry == record.end() || nameEntry->second.IsNull() ? wxString() : nameEntry->second.MakeString();
    Int2wxVariantHash& attributes = m_symbolAttributes[name];
    if (m_descManager != nullptr)
    {
        const struct
        {
            int key;
            const char* field;
        } fields[] = {{ATTR_HI, "Hi"}, {ATTR_LO, "Lo"}, {ATTR_FORMAT, "numformat"}, {ATTR_UNIT, "unit"}};
        // Fields already present are left alone, so a second record with the same symbol name does
        // not ask the descriptor manager again.
        for (const auto& field : fields)
            if (attributes.find(field.key) == attributes.end())
                attributes[field.key] = m_descManager->GetGaugeDescFieldBySymbolName(name, field.field);
    }
    // The title from the profile's record wins. An empty or absent one falls back to the
    // descriptor manager's title for the symbol.
    if (attributes.find(ATTR_TITLE) == attributes.end())
    {
        const auto custom = record.find(wxS("custom_symbol_title"));
        wxString title = custom == record.end() || custom->second.IsNull() ? wxString() : custom->second.MakeString();
        if (title.empty() && m_descManager != nullptr)
            title = m_descManager->getSymbolTitle(name);
        attributes[ATTR_TITLE] = title;
    }
    if (m_coloredAreas.find(name) == m_coloredAreas.end())
    {
        ColoredAreaRefArray& areas = m_coloredAreas[name];
        if (m_descManager != nullptr)
            m_descManager->GetColoredAreasBySymbolName(name, areas);
    }
    // A fresh state replaces the old one, so the text, the flags and the average start over. It
    // keeps a pointer to this symbol's attributes, so that entry has to stay in place for as long
    // as the state lives.
    SymbolState state;
    state.format = GaugeNumberFormat(attributes[ATTR_FORMAT], name);
    state.attributes = &attributes;
    m_states[name] = std::move(state);
}

void ColumnsGauge::rebuild()
{
    // The images go with their tables: they are held by value.
    m_states.clear();
    // The states were dropped first because they hold pointers into these tables.
    m_symbolAttributes.clear();
    if (const MultiSymbolGaugeDesc* profile = currentProfile())
        for (size_t i = 0; i < profile->symbols.GetCount(); ++i)
            prepareSymbol(profile->symbols[i]);
    // This comes before the other pictures because it computes m_columnArea, from which
    // columnContext takes the height of the column and text pictures.
    createBackgroundBitmap();
    createColumnBitmaps();
    delete m_markerBitmap;
    m_markerBitmap = nullptr;
    if (m_avgHistoryLength != 0)
        createMarkerBitmap();
    // Every text, not only the changed ones: the tables were made anew.
    createValueTextBitmaps(true);
    redraw();
}

void ColumnsGauge::descriptorChanged()
{
    // The profile may list other symbols now; they are requested in place of the old ones.
    if (m_isRegistered)
    {
        unregisterSymbols();
        registerSymbols();
    }
    rebuild();
}

// --- layout and images ---

double ColumnsGauge::columnWidth(double clientWidth, size_t count, double margin, double gap)
{
    if (count == 0)
        return 0.0;
    const double n = static_cast<double>(count);
    // What remains after both margins and n + 1 gaps is shared equally. A client width of 200 with
    // 4 columns, margin 1 and gap 1 gives (200 - 2 - 5) / 4 = 48.25. The result is negative when
    // the window is narrower than its margins and gaps, so callers test it.
    return (clientWidth - 2 * margin - (n + 1) * gap) / n;
}

// With the width of 48.25 from that example the columns start at 2, 51.25, 100.5 and 149.75. The
// last one ends at 198, leaving one gap and one margin at the right.
double ColumnsGauge::columnLeft(size_t index, double width, double margin, double gap)
{
    return margin + gap + static_cast<double>(index) * (width + gap);
}

double ColumnsGauge::titleFontSize(double width)
{
    // A column 48.25 wide gives 28.95. Below a size of 1, which includes negative widths, a fixed
    // 10 keeps the font valid.
    const double size = 0.6 * width;
    return size < 1 ? 10.0 : size;
}

// Finds the largest size at which each symbol's upper limit fits the column, taking text width as
// proportional to font size. A text measuring 60 at size 30 in a column 48 wide allows 48 / 60 *
// 30 = 24. The smallest such size wins, capped at 200. The context needs its font set beforehand,
// since the measuring uses it.
double ColumnsGauge::fitValueFontSize(double width, wxAgg2& context)
{
    double result = 200.0;
    for (const wxString& name : profileSymbolNames())
    {
        const wxString text = numberFormat(name).format(attributeDouble(name, ATTR_HI, 0.0));
        const wxRealRect extent = context.getTextExtent(text, 0, 0, 0);
        // A text that takes no room sets no limit.
        if (!(extent.width > 0.0))
            continue;
        result = std::min(result, width / extent.width * context.getFontSize());
    }
    return result;
}

void ColumnsGauge::createBackgroundBitmap()
{
    const MultiSymbolGaugeDesc* profile = currentProfile();
    const bool commonMax = columnsHasValue(profile, "max_value");
    const bool commonMin = columnsHasValue(profile, "min_value");
    const wxSize client = GetClientSize();
    const double W = client.GetWidth();
    const double H = client.GetHeight();
    const std::vector<wxString> names = profileSymbolNames();
    const double cw = columnWidth(W, names.size(), m_margin, m_gap);
    const double titleSize = titleFontSize(cw);
    // The picture starts out transparent because paintColumns lays it over the columns, which have
    // to show through between the lines and texts.
    wxAgg2 context(client.GetWidth(), client.GetHeight(), kColumnsTransparent);
    const bool font = context.setFont(columnsFontPath(), titleSize, 0.0, 0.0);
    const double valueSize = cw > 1 && font ? fitValueFontSize(cw, context) : 15.0;
    // One band above and one below the columns hold the limit texts. With a height of 100, margin
    // 1 and a value size of 23.4, the band is 24 and the area runs from 24.5 to 75.5.
    const double band = std::ceil(valueSize);
    m_columnArea.Set(m_margin / 2, band + m_margin / 2, W - m_margin, H - m_margin - 2 * band);
    // The area has been set by now, so it matches the current size even when no picture can be
    // drawn. The old picture is dropped instead of being shown at the wrong size.
    if (!context.isValid())
    {
        delete m_backgroundBitmap;
        m_backgroundBitmap = nullptr;
        return;
    }
    const WidgetThemeTable& colours = theme();
    const double areaBottom = m_columnArea.y + m_columnArea.height;

    context.setPenColour(columnsColour(colours.m_faceBorder));
    context.drawRect(m_columnArea.x, m_columnArea.y, m_columnArea.width, m_columnArea.height);

    const wxColour div = columnsColour(colours.m_faceDiv);
    wxColour faintDiv = div;
    DrawHelper::setAlpha(faintDiv, 180);
    // Too narrow for a column: the frame alone.
    for (size_t i = 0; cw > 0 && i < names.size(); ++i)
    {
        const wxString& name = names[i];
        const double left = columnLeft(i, cw, m_margin, m_gap);
        const GaugeNumberFormat& format = numberFormat(name);

        context.setPenColour(faintDiv);
        context.setFontSize(titleSize);
        const wxVariant titleValue = getAttribute(name, ATTR_TITLE);
        const wxString title = titleValue.IsNull() ? wxString() : titleValue.MakeString();
        const wxRealRect titleExtent = context.getTextExtent(title, 270, 0, 0);
        // The title runs upwards, so x marks the right side of its strip: in a column 48 wide, a
        // title 28 thick starts at left + 38 and leaves 10 on either side. fabs is applied because
        // the extents of a turned text may be negative.
        context.drawText(left + cw - (cw - std::fabs(titleExtent.width)) / 2,
                         std::fabs(titleExtent.height) + m_gap + m_columnArea.y + m_margin + 5, title, 270);

        context.setPenColour(div);
        context.setFontSize(valueSize);
        double upper = 0.0;
        double lower = 0.0;
        symbolRange(name, upper, lower);
        // A limit is written per column just when the profile has no common one. A common limit is
        // written once, centred across the gauge, after this loop.
        if (!commonMax)
        {
            const wxString text = format.format(upper);
            const wxRealRect extent = context.getTextExtent(text, 0, 0, 0);
            context.drawText(left + (cw - extent.width) / 2, valueSize - 1, text, 0);
        }
        if (!commonMin)
        {
            const wxString text = format.format(lower);
            const wxRealRect extent = context.getTextExtent(text, 0, 0, 0);
            context.drawText(left + (cw - extent.width) / 2, areaBottom + valueSize - 1, text, 0);
        }
    }

    context.setPenColour(div);
    context.setFontSize(valueSize);
    if (commonMax)
    {
        const wxString text = wxString::Format("%.2f", columnsVariantDouble(profile->getValue("max_value", wxVariant()), 0.0));
        const wxRealRect extent = context.getTextExtent(text, 0, 0, 0);
        context.drawText(m_margin + (W - extent.width) / 2, valueSize - 1, text, 0);
    }
    if (commonMin)
    {
        const wxString text = wxString::Format("%.2f", columnsVariantDouble(profile->getValue("min_value", wxVariant()), 0.0));
        const wxRealRect extent = context.getTextExtent(text, 0, 0, 0);
        context.drawText(m_margin + (W - extent.width) / 2, areaBottom + valueSize - 1, text, 0);
    }

    delete m_backgroundBitmap;
    m_backgroundBitmap = context.getBitmap(wxDefaultRect);
}

// Makes one drawing surface of a column's size for its caller to reuse from symbol to symbol. A
// null result means there is nothing to draw. With no columns cw is left untouched, so callers
// give it a starting value.
std::unique_ptr<wxAgg2> ColumnsGauge::columnContext(size_t columns, double& cw) const
{
    if (columns == 0)
        return nullptr;
    cw = columnWidth(GetClientSize().GetWidth(), columns, m_margin, m_gap);
    // Sizes are rounded up to whole pixels, so a column 48.25 wide gets a picture 49 wide. The
    // negated tests below also turn away NaN, and the upper bound keeps the casts to int in range.
    const double width = std::ceil(cw);
    const double height = std::ceil(m_columnArea.height - 2 * m_gap);
    // Negative or empty sizes: a window too small for the columns shows the frame alone.
    if (!(width > 0) || !(height > 0) || width > 1e5 || height > 1e5)
        return nullptr;
    auto context = std::make_unique<wxAgg2>(static_cast<int>(width), static_cast<int>(height), kColumnsTransparent);
    context->setFont(columnsFontPath(), 0.6 * cw, 0.0, 0.0);
    return context;
}

void ColumnsGauge::createColumnBitmaps()
{
    const std::vector<wxString> names = profileSymbolNames();
    double cw = 0.0;
    const std::unique_ptr<wxAgg2> context = columnContext(names.size(), cw);
    if (!context)
        return;
    for (size_t i = 0; i < names.size(); ++i)
        createColumnBitmap(names[i], *context, cw, i);
}

// Paints the column at full height, as if its value stood at the upper limit. getVisibleColumnPart
// later picks the rows to show, so a new reading needs no new column picture.
void ColumnsGauge::createColumnBitmap(const wxString& name, wxAgg2& context, double width, size_t index)
{
    context.setBackground(kColumnsTransparent);
    const double ch = context.getHeight();
    double upper = 0.0;
    double lower = 0.0;
    symbolRange(name, upper, lower);
    Int2wxVariantHash& attributes = m_symbolAttributes[name];
    // The left edge is rounded down to a whole pixel, 51.25 becoming 51, and kept for the column,
    // its text and its marker, so that the three line up.
    attributes[ATTR_LEFT] = static_cast<long>(std::floor(m_gap + m_margin + static_cast<double>(index) * (width + m_gap)));
    // A range without extent gives no value a place: no column.
    if (!columnsRangeUsable(upper, lower))
        return;
    const double range = upper - lower;

    context.setTransparentPen();
    wxAggBrush brush(*wxBLACK, wxAggBrush::STYLE_GRADIENT);
    brush.setGradientAngle(0);
    RealRectArray painted;
    if (const ColoredAreaRefArray* areas = getColoredAreas(name))
    {
        for (size_t i = 0; i < areas->GetCount(); ++i)
        {
            const ColoredArea& area = (*areas)[i];
            // Parts beyond the range are cut off, where they would have no pixels anyway.
            const double top = std::clamp(ch - ch * (area.max - lower) / range, 0.0, ch);
            // Rows count downwards, so the area's maximum gives the top. With 200 rows and a range
            // of 0 to 8000, an area from 6000 to 9000 comes out at -25 to 50 and is cut to rows 0
            // to 50.
            const double bottom = std::clamp(ch - ch * (area.min - lower) / range, 0.0, ch);
            // An area wholly outside the range collapses to equal edges and is skipped, as is one
            // with swapped limits. NaN passes through clamp unchanged, hence the explicit test.
            if (std::isnan(top) || std::isnan(bottom) || !(bottom > top))
                continue;
            const wxColour colour = namedColour(area.colorname);
            brush.setColour(colour);
            brush.setColour2(DrawHelper::adjustLightness(colour, m_lightnessDelta));
            context.setBrush(brush);
            context.drawRect(0, top, width, bottom - top);
            painted.Add(wxRealRect(0, top, width, bottom - top));
        }
    }
    context.setClip(wxDefaultRect);
    const wxColour normal = namedColour(wxS("normal"));
    brush.setColour(normal);
    brush.setColour2(DrawHelper::adjustLightness(normal, m_lightnessDelta));
    context.setBrush(brush);
    if (painted.IsEmpty())
        context.drawRect(0, 0, width, ch);
    else
    {
        // The normal colour goes just into the parts no area has covered, because drawing it over
        // the full height at this point would hide the areas.
        const RealRectArray rest = wxRealRect(0, 0, width, ch).Subtract(painted, true);
        for (size_t i = 0; i < rest.GetCount(); ++i)
            context.drawRect(rest[i].x, rest[i].y, rest[i].width, rest[i].height);
    }
    wxVariant image;
    image << columnsTakeImage(context);
    attributes[ATTR_COLUMN_IMAGE] = image;
}

void ColumnsGauge::createMarkerBitmap()
{
    delete m_markerBitmap;
    m_markerBitmap = nullptr;
    const std::vector<wxString> names = profileSymbolNames();
    if (names.empty())
        return;
    const double cw = columnWidth(GetClientSize().GetWidth(), names.size(), m_margin, m_gap);
    const double width = std::ceil(cw);
    if (!(width > 0) || width > 1e5)
        return;
    wxAgg2 context(static_cast<int>(width), 4, kColumnsTransparent);
    // When the columns show the average, the marker stands for the live reading and is drawn
    // mostly transparent. Otherwise it marks the average and is opaque.
    const uint8_t alpha = m_useColumnsForAvg ? 90 : 255;
    context.setPenColour(wxColour(255, 255, 255, alpha));
    wxColour fill = namedColour(wxS("normal"));
    DrawHelper::setAlpha(fill, alpha);
    wxColour second = DrawHelper::adjustLightness(fill, m_lightnessDelta);
    // The alpha is set again on the second colour, so both ends of the gradient are equally
    // transparent whatever adjustLightness does with it.
    DrawHelper::setAlpha(second, alpha);
    wxAggBrush brush(fill, wxAggBrush::STYLE_GRADIENT);
    brush.setColour2(second);
    brush.setGradientAngle(0);
    context.setBrush(brush);
    context.drawRect(0.5, 0.5, cw - 1, 3);
    m_markerBitmap = context.getBitmap(wxDefaultRect);
}

// With all set, each text is rendered. Otherwise just the symbols whose ATTR_CHANGED flag is true
// are, and a missing flag counts as unchanged.
void ColumnsGauge::createValueTextBitmaps(bool all)
{
    const std::vector<wxString> names = profileSymbolNames();
    double cw = 0.0;
    const std::unique_ptr<wxAgg2> context = columnContext(names.size(), cw);
    if (!context)
        return;
    for (const wxString& name : names)
    {
        const wxVariant changed = getAttribute(name, ATTR_CHANGED);
        if (all || (!changed.IsNull() && changed.GetBool()))
            createValueTextBitmap(name, *context, cw);
    }
}

void ColumnsGauge::createValueTextBitmap(const wxString& name, wxAgg2& context, double width)
{
    context.setBackground(kColumnsTransparent);
    context.getPen()->setStyle(wxAggPen::STYLE_SOLID);
    const double ch = context.getHeight();
    const double fontSize = context.getFontSize();
    const wxString text = valueText(name);
    const wxRealRect extent = context.getTextExtent(text, 270, 0, 0);
    // The shadow's offset grows with the font but stays between 1 and 4 pixels: size 28.95 gives
    // 2, and size 60 is held at 4. It is drawn first, so the white text lies on top.
    const double shadow = std::clamp(std::floor(fontSize / 10), 1.0, 4.0);
    const double x = width - (width - std::fabs(extent.width)) / 2;
    const double y = ch - 5;
    context.setPenColour(wxColour(0, 0, 0, 250));
    context.drawText(x + shadow, y + shadow, text, 270);
    context.setPenColour(wxColour(255, 255, 255, 255));
    context.drawText(x, y, text, 270);
    wxVariant image;
    image << columnsTakeImage(context);
    m_symbolAttributes[name][ATTR_TEXT_IMAGE] = image;
}

// --- paint ---

wxRect ColumnsGauge::getVisibleColumnPart(const wxString& name)
{
    const wxBitmap image = getColumnImage(name);
    if (!image.IsOk())
        return wxRect();
    const int bw = image.GetWidth();
    const int bh = image.GetHeight();
    // The fill follows either the average or the live reading, and markerTop takes the opposite
    // one, so the two do not show the same quantity. The choices in both methods have to change
    // together.
    const double value = m_useColumnsForAvg ? attributeDouble(name, ATTR_AVERAGE, 0.0) : m_currentValues[name];
    double upper = 0.0;
    double lower = 0.0;
    symbolRange(name, upper, lower);
    if (!columnsRangeUsable(upper, lower))
        return wxRect();
    // Rounding up gives a value just above the lower limit at least one row. With 200 rows and a
    // range of 0 to 8000, a value of 2010 gives 50.25, so 51 rows are shown, starting at row 149.
    const double rows = std::ceil(bh * (value - lower) / (upper - lower));
    // A value beyond the range fills the whole column or none of it.
    const int h = std::isnan(rows) ? 0 : static_cast<int>(std::clamp(rows, 0.0, static_cast<double>(bh)));
    return wxRect(0, bh - h, bw, h);
}

bool ColumnsGauge::markerTop(const wxString& name, int& top)
{
    const double value = m_useColumnsForAvg ? m_currentValues[name] : attributeDouble(name, ATTR_AVERAGE, 0.0);
    // The marker's height is needed below to keep it inside the area, so a missing picture is made
    // here on demand.
    if (m_markerBitmap == nullptr)
        createMarkerBitmap();
    if (m_markerBitmap == nullptr || !m_markerBitmap->IsOk())
        return false;
    double upper = 0.0;
    double lower = 0.0;
    symbolRange(name, upper, lower);
    if (!columnsRangeUsable(upper, lower))
        return false;
    double y = std::ceil(m_columnArea.y + m_gap +
                         (m_columnArea.height - 2 * m_gap) * (1 - (value - lower) / (upper - lower)));
    // NaN is sorted out before the limits are applied, because min and max would not reliably
    // remove it. Infinite results are fine, as they end up at an edge.
    if (std::isnan(y))
        return false;
    // Keeps the whole marker inside the column area. With the area from 24.5 to 75.5 and a marker
    // 4 high, the lower limit gives 75 and is moved up to 71. The top edge is applied last, so it
    // wins if the area is shorter than the marker.
    y = std::min(y, std::trunc(m_columnArea.y + m_columnArea.height - m_markerBitmap->GetHeight()));
    y = std::max(y, std::trunc(m_columnArea.y));
    top = Math::pixelCoord(y);
    return true;
}

void ColumnsGauge::drawMarker(const wxString& name, wxDC& dc)
{
    int top = 0;
    if (!markerTop(name, top))
        return;
    const int left = Math::pixelCoord(columnsVariantDouble(getAttribute(name, ATTR_LEFT), 0.0));
    dc.DrawBitmap(*m_markerBitmap, left, top, false);
}

void ColumnsGauge::drawValueTextBitmap(const wxString& name, wxDC& dc)
{
    const wxBitmap image = getTextImage(name);
    if (!image.IsOk())
        return;
    const int left = Math::pixelCoord(columnsVariantDouble(getAttribute(name, ATTR_LEFT), 0.0));
    dc.DrawBitmap(image, left,
                  Math::pixelCoord(std::ceil(m_columnArea.y + m_columnArea.height - image.GetHeight())), false);
}

// Writes the text straight onto the DC when the prepared text pictures are not in use. The angle
// is 90 here because wxDC counts counterclockwise, while the picture's 270 gives the same upward
// text.
void ColumnsGauge::drawValueText(const wxString& name, wxDC& dc, double width)
{
    const double points = std::trunc(0.6 * width);
    // A width of 48.25 gives 28 points. Columns too narrow for one point, negative widths and NaN
    // show no text.
    if (!(points >= 1) || points > 1000)
        return;
    wxFont font = dc.GetFont().IsOk() ? dc.GetFont() : GetFont();
    font.SetPointSize(static_cast<int>(points));
    dc.SetFont(font);
    const int shadow = static_cast<int>(std::clamp(std::floor(points / 10), 1.0, 4.0));
    const int x = Math::pixelCoord(columnsVariantDouble(getAttribute(name, ATTR_LEFT), 0.0));
    const int y = Math::pixelCoord(std::ceil(m_columnArea.y + m_columnArea.height - 5));
    const wxString text = valueText(name);
    dc.SetTextForeground(wxColour(0, 0, 0, 255));
    dc.DrawRotatedText(text, x + shadow, y + shadow, 90);
    dc.SetTextForeground(wxColour(255, 255, 255, 255));
    dc.DrawRotatedText(text, x, y, 90);
}

void ColumnsGauge::paintColumns(wxDC& dc, bool alwaysTextImages)
{
    const std::vector<wxString> names = profileSymbolNames();
    const double cw = columnWidth(GetClientSize().GetWidth(), names.size(), m_margin, m_gap);
    for (const wxString& name : names)
    {
        // A symbol without a column picture is left out whole, with its text and marker.
        const wxBitmap column = getColumnImage(name);
        if (!column.IsOk())
            continue;
        const wxRect part = getVisibleColumnPart(name);
        const int left = Math::pixelCoord(columnsVariantDouble(getAttribute(name, ATTR_LEFT), 0.0));
        // GetSubBitmap needs a rectangle that is not empty and lies inside the bitmap, so a column
        // at or below its lower limit is not drawn. Its text and marker still are.
        if (part.height > 0 && part.width > 0)
            dc.DrawBitmap(column.GetSubBitmap(part), left, Math::pixelCoord(std::ceil(part.y + m_columnArea.y)), false);
        if (m_isUseAgg || alwaysTextImages)
            drawValueTextBitmap(name, dc);
        else
            drawValueText(name, dc, cw);
        if (m_avgHistoryLength != 0)
            drawMarker(name, dc);
    }
    // The frame, titles and limits go on last, over the columns, which would cover the titles if
    // drawn later.
    if (m_backgroundBitmap != nullptr && m_backgroundBitmap->IsOk())
        dc.DrawBitmap(*m_backgroundBitmap, 0, 0, false);
}

void ColumnsGauge::render(wxDC& dc)
{
    // The whole area has to be cleared here, since the window is not erased and the shrinking part
    // of a column would otherwise leave its old pixels behind.
    dc.SetBackground(wxBrush(columnsColour(theme().m_faceBackground), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    paintColumns(dc);
    drawBackground(dc);
}

void ColumnsGauge::OnPaint(wxPaintEvent& /*event*/)
{
    // wxWidgets requires a paint DC in a paint handler. The buffer reaches the window when dc goes
    // out of scope, so a half-drawn gauge is not seen.
    wxBufferedPaintDC dc(this);
    render(dc);
}

void ColumnsGauge::Benchmark()
{
    Logger::logMessage(0, "ColumnsGauge::Benchmark start");
    wxStopWatch watch;
    for (int i = 0; i < 100; ++i)
    {
        wxClientDC client(this);
        // The buffer is declared after the client DC and so destroyed before it, while its target
        // still exists. That copy to the window is part of the measured time.
        wxBufferedDC dc(&client, GetClientSize());
        paintColumnsWithBitmaps(dc);
    }
    // Turns the total in microseconds into milliseconds per round: 250000 for 100 rounds prints as
    // 2.500.
    Logger::logMessage(0, "ColumnsGauge::Benchmark time: %.3f ms", static_cast<double>(watch.TimeInMicro().GetValue()) / 1000.0 / 100.0);
}

// --- menu, profiles and test feed ---

void ColumnsGauge::createWidgetMenu(wxMenu* menu)
{
    if (menu == nullptr)
        return;
    m_profileMenu.build(this, &ColumnsGauge::OnProfileSelected, menu, profileStore(), m_profileId,
                        ID_OPEN_EDITOR, ID_EDIT_PROFILE);
    menu->AppendSeparator();
    menu->Append(ID_TEST_FEED, wxS("Test1"));
}

void ColumnsGauge::OnProfileSelected(wxCommandEvent& event)
{
    int picked = 0;
    // A command that belongs to no profile entry changes nothing.
    if (!m_profileMenu.profileFor(event.GetId(), picked))
        return;
    unregisterSymbols();
    m_profileId = picked;
    if (m_manager != nullptr)
        m_manager->setViewersChanged();
    storeDescriptorChoice(wxString::Format("%i", m_profileId));
    // The tables still describe the symbols of the previous profile, so they and the pictures are
    // made anew for the one picked.
    rebuild();
}

void ColumnsGauge::openEditor(bool showProfileList, int profileId)
{
    MultiGaugeDescEditorLauncher::openFor(this, wxS("Columns gauge descriptor editor"), m_descManager, profileStore(), showProfileList,
                                          profileId);
}

void ColumnsGauge::OnMenuCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_OPEN_EDITOR:
        openEditor(true, -1);
        break;
    case ID_EDIT_PROFILE:
        openEditor(false, m_profileId);
        break;
    case ID_TEST_FEED:
        // Every start and stop begins the sequence again.
        PseudoRandom::seed(42);
        // The same menu entry switches the feed on and off. While on, it ticks ten times a second.
        if (m_testTimer.IsRunning())
            m_testTimer.Stop();
        else
            m_testTimer.Start(100, wxTIMER_CONTINUOUS);
        break;
    default:
        break;
    }
}

void ColumnsGauge::OnTestTimer(wxTimerEvent& /*event*/)
{
    // The two numbers are drawn in separate statements, which fixes their order, so the same seed
    // gives the same pairs of readings.
    const int first = PseudoRandom::next();
    const int second = PseudoRandom::next();
    DoubleHash values;
    // Integer division comes before the offset: a draw of 700 gives 1100. takeValues looks up just
    // the profile's own names, so a profile without these two symbols shows no effect.
    values[wxS("rpm")] = first / 7 + 1000;
    values[wxS("throttle")] = second / 8;
    refresh(&values);
}
