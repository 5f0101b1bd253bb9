/*
 * Draws a gauge from three cached bitmaps (plate, title band and value text) and composes the text
 * from live symbol values. A change of size, theme or settings rebuilds the bitmaps, and OnPaint
 * copies them; a new reading rebuilds the value bitmap alone, and then just if the text differs.
 * Values come in through refresh(), where a worker's call is parked in m_pending and repeated on
 * the GUI thread. Settings live in m_properties; the gauge text is parsed from there into
 * m_format, whose symbol names are requested from the manager and recorded in m_requested.
 */
#include "viewers/gauges/CustomValueGauge.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "formats/description/MTConfigHelper.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"
#include "foundation/events/GeneralEvent.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/variant.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(CustomValueGauge, QuorWidgetBase);

wxBEGIN_EVENT_TABLE(CustomValueGauge, QuorWidgetBase)
    EVT_PAINT(CustomValueGauge::OnPaint)
wxEND_EVENT_TABLE()

namespace
{
const int kCustomValueMinFont = 8;
const char* const kCustomValueFontFile = "arial.ttf";

CustomValueGauge::SettingsRunner& customValueSettingsRunner()
{
    static CustomValueGauge::SettingsRunner runner;
    return runner;
}

const wxColour& customValueClear()
{
    static const wxColour colour(0, 0, 0, 0);
    return colour;
}

wxString customValueFontPath()
{
    return DirHelper::getDir(DirHelper::DIR_FONTS, true) + kCustomValueFontFile;
}
}

CustomValueGauge::CustomValueGauge() = default;

CustomValueGauge::CustomValueGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                   GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
    // wxAutoBufferedPaintDC in OnPaint() requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_stopWatch.Start();
    m_borderWidth = 1.0;

    m_menuId = wxNewId();
    Connect(m_menuId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(CustomValueGauge::OnChangeSettings));
    Bind(wxEVT_GENERAL, &CustomValueGauge::OnGeneralEvent, this);

    // The order matters: the defaults take the text colour from the theme, and the title and value
    // bitmaps below read sizes, positions and colours from m_properties.
    initTheme(properties);
    setDefaultProperties();
    m_symbolList = MTConfigHelper::getSymbolNames();

    m_showDescriptorMenu = false;
    m_showDataMenu = false;

    createPlateBitmap(properties.width, properties.height);
    createTitleBitmap(properties.width, properties.height);
    createValueBitmap(properties.width, properties.height);

    Connect(wxEVT_SIZE, wxSizeEventHandler(CustomValueGauge::OnSize));

    unregisterSymbols();
    // The text must be parsed before the manager hears of a change, because registerSymbols() then
    // takes the names from m_format.
    parseGaugeText();
    if (m_manager != nullptr)
        m_manager->setViewersChanged();
    m_stopWatch.Start();
}

CustomValueGauge::~CustomValueGauge()
{
    Disconnect(wxEVT_SIZE, wxSizeEventHandler(CustomValueGauge::OnSize));
    if (m_menuId != -1)
        Disconnect(m_menuId, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(CustomValueGauge::OnChangeSettings));
    delete m_plateBitmap;
    delete m_titleBitmap;
    delete m_valueBitmap;
    m_plateBitmap = m_titleBitmap = m_valueBitmap = nullptr;
    // A manager that took the gauge off its list released the names itself and may be gone.
    if (m_manager != nullptr && m_registered)
    {
        unregisterSymbols();
        m_manager->setViewersChanged();
    }
}

void CustomValueGauge::setSettingsRunner(SettingsRunner runner)
{
    customValueSettingsRunner() = std::move(runner);
}

bool CustomValueGauge::hasSettingsRunner()
{
    return static_cast<bool>(customValueSettingsRunner());
}

// Brings a setting stored as text, double or another type to a long. Text must be a whole number
// once blanks are trimmed: " 12 " gives 12, while "12px" and an empty text give the fallback. A
// double loses its fraction, so 12.9 gives 12; NaN, infinity and magnitudes from 1e9 up give the
// fallback.
long CustomValueGauge::propertyLong(const wxVariantHash& properties, const wxString& key, long fallback)
{
    const wxVariantHash::const_iterator found = properties.find(key);
    if (found == properties.end() || found->second.IsNull())
        return fallback;
    const wxVariant& value = found->second;
    long number = fallback;
    if (value.GetType() == wxS("string"))
    {
        wxString text = value.GetString();
        // ToLong can change number even when it reports failure, so its return value decides.
        return text.Trim(true).Trim(false).ToLong(&number) ? number : fallback;
    }
    if (value.GetType() == wxS("double"))
    {
        const double real = value.GetDouble();
        return std::isfinite(real) && std::fabs(real) < 1e9 ? static_cast<long>(real) : fallback;
    }
    return value.Convert(&number) ? number : fallback;
}

wxString CustomValueGauge::propertyText(const wxVariantHash& properties, const wxString& key, const wxString& fallback)
{
    const wxVariantHash::const_iterator found = properties.find(key);
    if (found == properties.end() || found->second.IsNull())
        return fallback;
    return found->second.MakeString();
}

// Accepts a stored wxColour or a text that wxColour::Set understands, such as "#ff0000". Other
// types, and text that names no colour, leave the local colour unset and end at the fallback.
wxColour CustomValueGauge::propertyColour(const wxVariantHash& properties, const wxString& key, const wxColour& fallback)
{
    const wxVariantHash::const_iterator found = properties.find(key);
    if (found == properties.end() || found->second.IsNull())
        return fallback;
    wxColour colour;
    if (found->second.GetType() == wxS("wxColour"))
        colour << found->second;
    else if (found->second.GetType() == wxS("string"))
        colour.Set(found->second.GetString());
    return colour.IsOk() ? colour : fallback;
}

void CustomValueGauge::setPropertyColour(wxVariantHash& properties, const wxString& key, const wxColour& colour)
{
    wxVariant value;
    value << colour;
    properties[key] = value;
}

const WidgetThemeTable& CustomValueGauge::theme() const
{
    return m_theme != nullptr ? *m_theme : builtInTheme();
}

wxColour CustomValueGauge::getThemeTextColour() const
{
    // An unset theme colour draws black.
    const wxColour& value = theme().m_textValue;
    return value.IsOk() ? value : *wxBLACK;
}

// Loads the stored settings and fills the gaps. Afterwards title, text, sizes, title position and
// text colour are present, with the numbers held as long and the colour as wxColour, whatever type
// the store gave.
void CustomValueGauge::setDefaultProperties()
{
    loadProperties(m_properties);
    auto absent = [this](const char* key) {
        const wxVariantHash::const_iterator found = m_properties.find(key);
        return found == m_properties.end() || found->second.IsNull();
    };
    if (absent("gaugetitle"))
        m_properties[wxS("gaugetitle")] = wxString::Format(wxS("unknown-%d"), getGroupProperties().id);
    if (absent("gaugetext"))
        m_properties[wxS("gaugetext")] = wxString(wxS("\"Dummy\""));
    // Sizes below the minimum are raised to it: 7 becomes 8, 8 stays, and a text "12" is stored
    // back as the number 12.
    for (const char* key : {"fontsize", "titlesize"})
    {
        const long size = propertyLong(m_properties, key, kCustomValueMinFont);
        m_properties[key] = size <= kCustomValueMinFont - 1 ? static_cast<long>(kCustomValueMinFont) : size;
    }
    const long titleSize = propertyLong(m_properties, wxS("titlesize"), kCustomValueMinFont);
    for (const char* key : {"titlexpos", "titleypos"})
        m_properties[key] = propertyLong(m_properties, key, titleSize);
    setPropertyColour(m_properties, wxS("textcolor"),
                      propertyColour(m_properties, wxS("textcolor"), getThemeTextColour()));
}

// Refills m_format and shows at most one message. The box is modal, so the caller goes on after
// the user has closed it. Requests at the manager are not touched here: callers release the old
// names before and announce the change afterwards.
void CustomValueGauge::parseGaugeText()
{
    m_format.parse(propertyText(m_properties, wxS("gaugetext"), wxString()));
    switch (m_format.getMessageKind())
    {
    case CustomValueTextFormat::MESSAGE_ERROR:
        wxMessageBox(m_format.getMessage(), wxS("Error"), wxOK | wxICON_ERROR, nullptr);
        break;
    case CustomValueTextFormat::MESSAGE_WARNING:
        wxMessageBox(m_format.getMessage(), wxS("Warning"), wxOK | wxICON_WARNING, nullptr);
        break;
    case CustomValueTextFormat::MESSAGE_NONE:
        break;
    }
}

void CustomValueGauge::applyTheme(const WidgetThemeTable* theme)
{
    if (theme != nullptr)
        m_theme = theme;
    updateLayout();
}

void CustomValueGauge::updateLayout()
{
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    m_aspectRatio = -1.0;
    createPlateBitmap(width, height);
    createTitleBitmap(width, height);
    createValueBitmap(width, height);
    Refresh(false);
}

// At 300 by 150 f is 5: the border is 5 wide, and the rectangle starts at 2.5 and measures 295 by
// 145. The stroke is centred on that outline, so its outer edge meets the bitmap's edge and is not
// cut off. f is kept in m_borderWidth, by which OnPaint() lowers the title.
void CustomValueGauge::createPlateBitmap(int width, int height)
{
    delete m_plateBitmap;
    m_plateBitmap = nullptr;
    const double f = std::min(width, height) / 30.0;
    m_borderWidth = f;
    wxAgg2 context(width, height, customValueClear());
    if (!context.isValid())
        return;
    context.setPen(wxAggPen(theme().m_faceBorder, f, wxAggPen::STYLE_SOLID));
    context.setBrush(wxAggBrush(theme().m_faceBackground, wxAggBrush::STYLE_SOLID));
    context.drawRoundedRect(f / 2, f / 2, width - f, height - f, 3 * f);
    m_plateBitmap = context.getBitmap(wxDefaultRect);
}

// The bitmap has the full height, but the drawing is clipped to the upper fifth. At 300 by 150 the
// image is 295 wide and the band 30 high, which limits the title size and its y position to 27.
void CustomValueGauge::createTitleBitmap(int width, int height)
{
    delete m_titleBitmap;
    m_titleBitmap = nullptr;
    const double f = std::min(width, height) / 30.0;
    const int bandWidth = static_cast<int>(width - f);
    wxAgg2 context(bandWidth, height, customValueClear());
    if (!context.isValid())
        return;
    wxAggBrush brush(theme().m_faceBorderB, wxAggBrush::STYLE_GRADIENT);
    brush.setColour2(theme().m_faceBorderE);
    brush.setGradientAngle(270.0);
    context.setBrush(brush);
    context.setPen(wxAggPen(*wxBLACK, f, wxAggPen::STYLE_TRANSPARENT));

    const double band = 0.2 * height;
    const long limit = static_cast<long>(0.9 * band);
    long titleSize = propertyLong(m_properties, wxS("titlesize"), kCustomValueMinFont);
    if (titleSize > 0.9 * band)
        titleSize = limit;
    m_properties[wxS("titlesize")] = titleSize;

    context.setClip(wxRect(0, 0, bandWidth, static_cast<int>(band)));
    context.applyClip();
    // Only the top of the rounded rectangle shows: a band with two curved upper corners.
    context.drawRoundedRect(f / 2, 0, bandWidth - f, height - f, 2 * f);

    context.getPen()->setStyle(wxAggPen::STYLE_SOLID);
    const long x = propertyLong(m_properties, wxS("titlexpos"), titleSize);
    long y = propertyLong(m_properties, wxS("titleypos"), titleSize);
    if (y > 0.9 * band)
        y = limit;
    m_properties[wxS("titleypos")] = y;
    // A band too low for any text keeps its colour alone.
    if (titleSize >= 1 && context.setFont(customValueFontPath(), titleSize, 1.0, titleSize))
    {
        context.setPenColour(theme().m_textTitle);
        context.drawText(x, y, propertyText(m_properties, wxS("gaugetitle"), wxString()), 0);
    }
    context.setClip(wxDefaultRect);
    context.applyClip();
    m_titleBitmap = context.getBitmap(wxDefaultRect);
}

// Draws m_displayedText into a context kept between calls, so refresh() need not set up a surface
// and a font for a new text. At 300 by 150 the image is 290 by 120.
void CustomValueGauge::createValueBitmap(int width, int height)
{
    delete m_valueBitmap;
    m_valueBitmap = nullptr;
    const double f = std::min(width, height) / 30.0;
    const wxSize size(static_cast<int>(width - 2 * f), static_cast<int>(0.8 * height));
    if (!m_valueContext)
        m_valueContext = std::make_unique<wxAgg2>(size, customValueClear());
    else if (!m_valueContext->isValid())
        m_valueContext->create(size, customValueClear());
    else
        m_valueContext->resize(size, customValueClear());
    // A size without pixels keeps the old buffer: it must not show the last text.
    if (!m_valueContext->isValid() || size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return;
    const long fontSize = propertyLong(m_properties, wxS("fontsize"), kCustomValueMinFont);
    wxAggFont* font = m_valueContext->getFont();
    if (font == nullptr || !font->isLoaded())
        m_valueContext->setFont(customValueFontPath(), fontSize, 0.0, fontSize);
    m_valueContext->setFontSize(fontSize);
    m_valueContext->setPen(
        wxAggPen(propertyColour(m_properties, wxS("textcolor"), getThemeTextColour()), 1.0, wxAggPen::STYLE_SOLID));
    m_valueContext->drawText(0, fontSize, m_displayedText, 0);
    m_valueBitmap = m_valueContext->getBitmap(wxDefaultRect);
}

void CustomValueGauge::OnPaint(wxPaintEvent& /*event*/)
{
    // The order plate, title, value matters, as later bitmaps cover earlier ones. A bitmap that
    // could not be made is null and is skipped.
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    const wxSize size = GetSize();
    if (m_plateBitmap != nullptr)
        dc.DrawBitmap(*m_plateBitmap, 0, 0, true);
    if (m_titleBitmap != nullptr)
        dc.DrawBitmap(*m_titleBitmap, (size.GetWidth() - m_titleBitmap->GetWidth()) / 2,
                      static_cast<int>(m_borderWidth), true);
    if (m_valueBitmap != nullptr)
        dc.DrawBitmap(*m_valueBitmap, (size.GetWidth() - m_valueBitmap->GetWidth()) / 2,
                      static_cast<int>(0.22 * size.GetHeight()), true);
    drawBackground(dc);
}

void CustomValueGauge::OnSize(wxSizeEvent& event)
{
    updateLayout();
    event.Skip();
}

void CustomValueGauge::registerSymbols()
{
    if (m_manager == nullptr)
        return;
    // The manager asks after every change of its viewers: each name is requested once.
    for (const wxString& name : m_format.getSymbolNames())
    {
        if (m_requested.insert(name).second)
            m_manager->requestSymbol(name);
    }
}

// Works from m_requested and not from m_format, so requests and releases stay in balance even when
// a text with other names has been parsed in between.
void CustomValueGauge::unregisterSymbols()
{
    if (m_manager == nullptr)
        return;
    for (const wxString& name : m_requested)
        m_manager->releaseSymbol(name);
    m_requested.clear();
}

void CustomValueGauge::refresh(DoubleHash* values)
{
    if (values == nullptr)
        return;
    if (!wxThread::IsMain())
    {
        // A worker must not touch the window: the newest values wait for the GUI thread.
        if (m_pending.add(*values))
            CallAfter(&CustomValueGauge::takePendingValues);
        return;
    }
    if (m_stopWatch.Time() <= 49)
        return;
    ++m_composeCount;
    const wxString text = m_format.compose(*values);
    // An unchanged text costs the composing again at the next call, but no drawing.
    if (text.empty() || text == m_displayedText)
        return;
    // Must be set before createValueBitmap(), which draws this member. An empty composed text does
    // not get here, so the last picture stays.
    m_displayedText = text;
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    createValueBitmap(width, height);
    Refresh(false);
    // Restarted after a redraw but not after a compose that changed nothing, so the next different
    // text need not wait again.
    m_stopWatch.Start();
}

// Runs on the GUI thread through CallAfter(), so refresh() now passes its thread check, and its 50
// ms limit applies as for a direct call.
void CustomValueGauge::takePendingValues()
{
    DoubleHash values = m_pending.take();
    refresh(&values);
}

void CustomValueGauge::createWidgetMenu(wxMenu* menu)
{
    if (menu != nullptr)
        menu->Append(m_menuId, wxS("Change gauge text and format"), wxEmptyString);
}

// Builds the region from the pixels of the plate bitmap. Neighbouring rows with the same runs are
// collected in open and added together: 100 equal rows of one run cost one union, not 100.
wxRegion CustomValueGauge::GetShape()
{
    if (m_plateBitmap == nullptr || !m_plateBitmap->IsOk())
        return wxRegion();
    const wxImage image = m_plateBitmap->ConvertToImage();
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    // Runs of kept pixels per row; rows alike join into one rectangle.
    std::vector<std::pair<int, int>> runs;
    std::vector<std::pair<int, int>> open;
    int openTop = 0;
    wxRegion region;
    // Run ends and bottom are exclusive: a run (1, 4) open from row 0 with bottom 10 gives a
    // rectangle 3 wide and 10 high.
    auto flush = [&](int bottom) {
        for (const auto& run : open)
            region.Union(wxRect(run.first, openTop, run.second - run.first, bottom - openTop));
    };
    for (int y = 0; y < height; ++y)
    {
        runs.clear();
        int start = -1;
        // Goes one step past the last column, where kept is false without reading the pixel, so a
        // run that reaches the right edge is closed too.
        for (int x = 0; x <= width; ++x)
        {
            const unsigned char* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
            const bool kept = x < width && !(p[0] == 100 && p[1] == 0 && p[2] == 0);
            if (kept && start < 0)
                start = x;
            else if (!kept && start >= 0)
            {
                runs.emplace_back(start, x);
                start = -1;
            }
        }
        if (runs != open)
        {
            flush(y);
            open = runs;
            openTop = y;
        }
    }
    // The last block has no differing row after it to trigger its flush.
    flush(height);
    region.Offset(-2, -2);
    return region;
}

// Hands the gauge's own property map to the installed dialog. After wxID_OK the settings are saved
// and the bitmaps rebuilt here; a changed gauge text is parsed in OnGeneralEvent(), when the
// dialog reports that it has applied.
void CustomValueGauge::OnChangeSettings(wxCommandEvent& event)
{
    const SettingsRunner& runner = customValueSettingsRunner();
    if (!runner)
    {
        Logger::logMessage(0, "CustomValueGauge::OnChangeSettings() in line:%d no settings dialog is installed",
                           __LINE__);
        event.Skip();
        return;
    }
    if (runner(this, &m_properties, m_symbolList, getThemeTextColour()) == wxID_OK)
    {
        saveProperties(m_properties);
        updateLayout();
    }
    event.Skip();
}

void CustomValueGauge::OnGeneralEvent(GeneralEvent& event)
{
    if (event.getText() != kSettingsAppliedText)
        return;
    updateLayout();
    // The old names are released first, then the new text is parsed, and then the manager is told,
    // so that its next call of registerSymbols() requests the names of the new text.
    unregisterSymbols();
    parseGaugeText();
    if (m_manager != nullptr)
        m_manager->setViewersChanged();
    updateLayout();
}
