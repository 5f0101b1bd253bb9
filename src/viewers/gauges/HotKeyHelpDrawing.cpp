/*
 * Draws the list of hot keys as a bordered two-column panel, either straight through an OpenGL
 * drawer or into a new bitmap. Both paths load the rows from the manager, read the look from a
 * style hash, measure the widest title and key string, and have the same layout function compute
 * the box and text positions before anything is drawn. The last layout and an optional text
 * measurer are file-wide state shared by both paths.
 */
#include "viewers/gauges/HotKeyHelpDrawing.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/VariantToString.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "toolkit/opengl/OpenGLDrawer.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/variant.h>

#include <algorithm>

namespace
{
HotKeyHelpGeometry s_lastPanel;
std::function<double(const wxString&)> s_measurer;

// Falls back when the key is missing, null or not convertible. The conversion works on a local, so
// a failed one cannot leak a half-set number to the caller.
template <class Number>
Number helpStyleNumber(const wxVariantHash& style, const char* key, Number fallback)
{
    const auto found = style.find(wxString::FromAscii(key));
    Number value = fallback;
    if (found == style.end() || found->second.IsNull() || !found->second.Convert(&value))
        return fallback;
    return value;
}

// An empty string counts as not set, so it cannot replace the default font path.
wxString helpStyleText(const wxVariantHash& style, const char* key, const wxString& fallback)
{
    const auto found = style.find(wxString::FromAscii(key));
    if (found == style.end() || found->second.IsNull() || found->second.GetString().empty())
        return fallback;
    return found->second.GetString();
}

// Accepts a variant holding a wxColour or a text that wxColour can parse, such as "red" or
// "#ff0000"; an invalid colour of either kind gives the fallback.
wxColour helpStyleColour(const wxVariantHash& style, const char* key, const wxColour& fallback)
{
    const auto found = style.find(wxString::FromAscii(key));
    if (found == style.end() || found->second.IsNull())
        return fallback;
    if (found->second.GetType() == "wxColour")
    {
        const wxColour held = wxColourFromVariant(found->second);
        return held.IsOk() ? held : fallback;
    }
    const wxColour colour(found->second.GetString());
    return colour.IsOk() ? colour : fallback;
}

// Both renderers take the same keys and defaults but the text height.
struct HelpLook
{
    wxString font;
    long textHeight;
    double padding;
    double border;
    double radius;
    wxColour borderColour;
    wxColour textColour;
    wxColour background;
};

HelpLook readHelpLook(const wxVariantHash& style, long defaultTextHeight)
{
    HelpLook look;
    look.font = helpStyleText(style, "fontFile", DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf");
    look.textHeight = helpStyleNumber<long>(style, "textHeight", defaultTextHeight);
    look.padding = helpStyleNumber<double>(style, "padding", 2.0);
    look.border = helpStyleNumber<double>(style, "borderWidth", 2.0);
    look.radius = helpStyleNumber<double>(style, "borderRadius", 3.0);
    look.borderColour = helpStyleColour(style, "borderColor", wxColour(0, 0, 0, 255));
    look.textColour = helpStyleColour(style, "textColor", wxColour(0, 0, 0, 255));
    look.background = helpStyleColour(style, "backgroundColor", wxColour(255, 255, 255, 200));
    return look;
}

// The box and the text places of rows measured titleWidth and keyWidth, with its corner at
// (left, top) of the grown label.
HotKeyHelpGeometry layOut(const HelpLook& look, size_t rows, double unit, double titleWidth, double keyWidth,
                          double centreX, double centreY, bool centred)
{
    const double p = look.padding;
    const double b = look.border;
    // The rows stand 1.15 units apart: a box of one unit each left the last rows outside it.
    const double rowsHeight = static_cast<double>(rows) * unit * 1.15;
    // With padding and border both 2, the text widths gain 12 and the rows' height gains 8. Four
    // rows of unit 10 with widths 60 and 40 give 112 by 54, before Inflate is called with 10 and
    // 8.
    wxRealRect label(0.0, 0.0, titleWidth + keyWidth + 4.0 * p + 2.0 * b, rowsHeight + 2.0 * p + 2.0 * b);
    label.Inflate(3.0 * p + 2.0 * b, 2.0 * p + 2.0 * b);
    double left = 0.0;
    double top = 0.0;
    if (centred)
    {
        left = centreX - label.width / 2.0;
        top = centreY - label.height / 2.0;
    }
    // The position is set after the growing, so whatever Inflate did to the corner is replaced,
    // and the centring above already uses the grown size.
    label.x = left;
    label.y = top;
    HotKeyHelpGeometry panel;
    panel.label = label;
    panel.unit = unit;
    panel.frame = wxRealRect(label.GetEnclosingRect());
    panel.frame.Inflate(b / 2.0, b / 2.0);
    for (size_t i = 0; i < rows; ++i)
    {
        // A row's y lies one full pitch below the previous one, and the first is already a pitch
        // down. With unit 10 and padding and border 2, the first row is at top + 15.5 and the
        // fourth at top + 50.
        const double y = top + b + p + static_cast<double>(i + 1) * unit * 1.15;
        panel.titles.emplace_back(left + b + p, y);
        // The keys start two paddings after the widest title. With a title width of 60 and padding
        // and border 2, titles begin at left + 4 and keys at left + 68.
        panel.keys.emplace_back(left + b + 3.0 * p + titleWidth, y);
    }
    return panel;
}

// The widest title and the widest key string, through the test measurer when one is set.
template <class Measure>
void widestTexts(const HotKeyPairArray& rows, Measure measure, double& titles, double& keys)
{
    // Starting from zero gives an empty list a panel of just padding and border.
    titles = 0.0;
    keys = 0.0;
    for (const HotKeyPair& row : rows)
    {
        titles = std::max(titles, s_measurer ? s_measurer(row.title) : measure(row.title));
        keys = std::max(keys, s_measurer ? s_measurer(row.keystring) : measure(row.keystring));
    }
}

// The canvas of the bitmap renderer; a larger panel is cut at its edges.
const int kHelpCanvasSize = 1042;
} // namespace

// The reference is to the shared layout, which the next drawing by either renderer overwrites;
// copy it to keep it.
const HotKeyHelpGeometry& lastHotKeyHelpGeometry()
{
    return s_lastPanel;
}

// Applies to both renderers until replaced; an empty function brings back the real font measuring.
void setHotKeyHelpTextMeasurer(std::function<double(const wxString&)> measurer)
{
    s_measurer = std::move(measurer);
}

void drawHotKeyHelpPanel(OpenGLDrawer& drawer, double centreX, double centreY, wxHotKeyManager& manager,
                         wxVariantHash& style)
{
    HotKeyPairArray rows;
    manager.LoadHotKeys(rows, nullptr);
    // Paired with popFont at the end, so that the font loaded here does not stay current for later
    // drawing. An early return added between the two would have to pop as well.
    drawer.pushFont();
    const HelpLook look = readHelpLook(style, 10);
    // The font must be loaded before the line height and text widths are asked for, since both
    // depend on it. The height is raised to at least 1 before the cast, because a negative one
    // would wrap to a huge unsigned value.
    drawer.loadTTFFont(look.font, static_cast<unsigned int>(std::max(look.textHeight, 1L)), OpenGLDrawer::FONT_POLYGON);
    // A font that did not load measures nothing and draws no rows.
    const double unit = std::max(drawer.getFontLineHeight(), 0.0);
    double titles = 0.0;
    double keys = 0.0;
    widestTexts(rows, [&drawer](const wxString& text) { return drawer.getTextExtent(text).width; }, titles, keys);
    s_lastPanel = layOut(look, rows.size(), unit, titles, keys, centreX, centreY, true);

    drawer.setColour(look.borderColour);
    drawer.setLineWidth(static_cast<float>(look.border));
    drawer.setBrushColour(look.background);
    drawer.setBrushStyle(wxBRUSHSTYLE_SOLID);
    drawer.drawRadiusRectangle(s_lastPanel.frame, look.radius);
    drawer.setColour(look.textColour);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        drawer.drawText(rows[i].title, s_lastPanel.titles[i].x, s_lastPanel.titles[i].y);
        drawer.drawText(rows[i].keystring, s_lastPanel.keys[i].x, s_lastPanel.keys[i].y);
    }
    drawer.popFont();
}

// The caller owns the returned bitmap and has to delete it, as replaceHotKeyHelpBitmap does.
wxBitmap* renderHotKeyHelpPanel(wxHotKeyManager& manager, wxVariantHash& style)
{
    HotKeyPairArray rows;
    manager.LoadHotKeys(rows, nullptr);
    wxAgg2 canvas(kHelpCanvasSize, kHelpCanvasSize, wxColour(0, 0, 0, 0));
    const HelpLook look = readHelpLook(style, 12);
    canvas.setFont(look.font, static_cast<double>(look.textHeight), 0.0, 0.0);
    // The row unit is the text height itself here, not the font's line height as in the OpenGL
    // path. The default 12 puts rows 13.8 apart.
    const double unit = static_cast<double>(look.textHeight);
    double titles = 0.0;
    double keys = 0.0;
    widestTexts(rows, [&canvas](const wxString& text) { return canvas.getTextExtent(text, 0.0, 0.0, 0.0).width; },
                titles, keys);
    // Placed at the canvas origin, so the label's area can be cut out below without an offset.
    s_lastPanel = layOut(look, rows.size(), unit, titles, keys, 0.0, 0.0, false);

    canvas.setPenColour(look.borderColour);
    canvas.setPenWidth(look.border);
    canvas.setBrushColour(look.background);
    canvas.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    canvas.drawRoundedRect(s_lastPanel.frame, look.radius);
    canvas.setPenColour(look.textColour);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        canvas.drawTextGetRect(rows[i].title, s_lastPanel.titles[i].x, s_lastPanel.titles[i].y, 0.0);
        canvas.drawTextGetRect(rows[i].keystring, s_lastPanel.keys[i].x, s_lastPanel.keys[i].y, 0.0);
    }
    const wxRect covered =
        s_lastPanel.label.GetEnclosingRect().Intersect(wxRect(0, 0, kHelpCanvasSize, kHelpCanvasSize));
    return canvas.getBitmap(covered);
}

// Takes ownership through the reference: the pointer must be null or a bitmap that may be deleted
// here. It is nulled at once, so that without a manager the caller is left with null and not a
// dangling pointer.
void replaceHotKeyHelpBitmap(wxBitmap*& bitmap, wxHotKeyManager* manager)
{
    delete bitmap;
    bitmap = nullptr;
    if (manager == nullptr)
        return;
    // An empty style makes every look setting take its default.
    wxVariantHash style;
    bitmap = renderHotKeyHelpPanel(*manager, style);
}
