/*
 * Draws a framed label made of several text items and hands the picture to cacheImage. The items
 * sit in a map keyed by level, so they are drawn in ascending level and a higher one covers a
 * lower one. The put methods only store an item, the update methods also draw at once, and the set
 * methods call refresh instead. Measuring and drawing share selectFont and split the text into
 * lines in the same way, which keeps an automatically sized label in step with its text.
 */
#include "toolkit/bitmapcanvas/bcLabel.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/BorderProviderBase.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"
#include "foundation/geometry/wxRealRect.h"
#include "foundation/geometry/wxRealSize.h"

#include <wx/arrstr.h>
#include <wx/tokenzr.h>
#include <wx/window.h>

#include <cmath>
#include <cstdlib>

wxIMPLEMENT_DYNAMIC_CLASS(bcLabel, BitmapCanvasWidgetBase);

namespace
{
const wxColour kClear(0, 0, 0, 0);

// Fields other than text and level keep TextItem's defaults. Changing a text through this item
// therefore also resets the level's font, position, alignment and style.
TextItem plainItem(const wxString& text, uint8_t level)
{
    TextItem item;
    item.m_text = text;
    item.m_level = level;
    return item;
}
}

bcLabel::bcLabel() = default;

bcLabel::bcLabel(BitmapCanvasParentBase* parent, const wxString& text, const PropertyMap& properties, bool drawNow)
    : BitmapCanvasWidgetBase(parent, properties)
{
    // The size is left to the properties here; initItem with its fallback size serves the other
    // two constructors.
    putTextItem(plainItem(text, 0));
    if (drawNow)
        DrawWidget();
}

bcLabel::bcLabel(BitmapCanvasParentBase* parent, int id, const wxString& text, const wxPoint& position,
                 const wxSize& size, long style, bool drawNow)
    : BitmapCanvasWidgetBase(parent, id, position, size, -1, style)
{
    initItem(plainItem(text, 0), size, drawNow);
}

bcLabel::bcLabel(BitmapCanvasParentBase* parent, int id, const TextItem& item, const wxPoint& position,
                 const wxSize& size, long style, bool drawNow)
    : BitmapCanvasWidgetBase(parent, id, position, size, -1, style)
{
    initItem(item, size, drawNow);
}

bcLabel::~bcLabel()
{
    // The label owns its border drawer, so a drawer must not be shared between labels or deleted
    // elsewhere while it is set.
    delete m_borderDrawer;
}

void bcLabel::initItem(const TextItem& item, const wxSize& size, bool drawNow)
{
    // Applies only when both extents are the default. It comes before the drawing, which reads the
    // size.
    if (size == wxDefaultSize)
        setPropertyRealSize(PROP_SIZE, wxRealSize(100.0, 100.0, 0.001));
    putTextItem(item);
    if (drawNow)
        DrawWidget();
}

// Items

void bcLabel::putTextItem(const TextItem& item)
{
    // An empty text removes the whole item, so setting an empty string is the way to clear a
    // level.
    if (item.m_text.empty())
        m_textItems.erase(item.m_level);
    else
        m_textItems[item.m_level] = item;
}

void bcLabel::updateTextItem(const TextItem& item)
{
    putTextItem(item);
    DrawWidget();
}

void bcLabel::setTextItem(const TextItem& item)
{
    putTextItem(item);
    refresh(true);
}

void bcLabel::putText(const wxString& text, uint8_t level)
{
    putTextItem(plainItem(text, level));
}

void bcLabel::updateText(const wxString& text, uint8_t level)
{
    updateTextItem(plainItem(text, level));
}

void bcLabel::setText(const wxString& text, uint8_t level)
{
    setTextItem(plainItem(text, level));
}

TextItem bcLabel::getTextItem(uint8_t level) const
{
    const auto it = m_textItems.find(level);
    return it == m_textItems.end() ? defaultTextItem : it->second;
}

wxString bcLabel::getText(uint8_t level) const
{
    const auto it = m_textItems.find(level);
    return it == m_textItems.end() ? wxString() : it->second.m_text;
}

void bcLabel::setBorderDrawer(BorderProviderBase* drawer, bool deleteOld)
{
    // With deleteOld false the former drawer passes back to the caller. Setting the same drawer
    // again must not delete it, hence the comparison.
    if (deleteOld && m_borderDrawer != drawer)
        delete m_borderDrawer;
    m_borderDrawer = drawer;
}

// Fonts and measuring

wxString bcLabel::fontPath(const wxString& fontFile)
{
    return DirHelper::getDir(DirHelper::DIR_FONTS, true) + fontFile;
}

bool bcLabel::selectFont(wxAgg2& context, const wxString& path, double height, double weight)
{
    const auto key = std::make_pair(path, height);
    auto it = m_fontCache.find(key);
    // A null result is stored too, so a font that could not be had is not asked for again at every
    // measurement or drawing.
    if (it == m_fontCache.end())
        it = m_fontCache.emplace(key, wxAggFont::shared(path, height, weight)).first;
    if (it->second == nullptr)
        return false;
    // Stays set after the return; the callers put it back to null when they have finished with the
    // context.
    context.setExternalFont(it->second);
    return true;
}

wxRect bcLabel::getTextItemRect(const TextItem& item)
{
    // Serves for measuring only, so its size does not matter.
    wxAgg2 context(10, 10, kClear);
    if (!selectFont(context, fontPath(item.m_fontFile), item.m_height, item.m_weight))
        return wxRect(0, 0, 0, 0);
    wxRealRect united(-1.0, -1.0, 0.0, 0.0);
    double previousHeight = 0.0;
    // Empty lines are kept as tokens: a text with a blank line in the middle gives three lines,
    // and the last one stays in third place.
    const wxArrayString lines = wxStringTokenize(item.m_text, "\n", wxTOKEN_RET_EMPTY_ALL);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const wxRealRect r = context.getTextExtent(lines[i], item.m_angle, item.m_position.x,
                                                   item.m_position.y + static_cast<double>(i) * previousHeight);
        previousHeight = r.height;
        united.Union(r);
    }
    context.setExternalFont(nullptr);
    // Nothing measured: no box, rather than the one-pixel box of an empty rectangle.
    if (std::fabs(united.width) < united.tolerance && std::fabs(united.height) < united.tolerance)
        return wxRect(0, 0, 0, 0);
    return united.GetEnclosingRect();
}

wxRect bcLabel::getTextRect(int level)
{
    wxRect united(0, 0, 0, 0);
    if (level == -1)
    {
        // A copy: measuring must not see the table change under it.
        const std::map<uint8_t, TextItem> items = m_textItems;
        for (const auto& entry : items)
            united.Union(getTextItemRect(entry.second));
    }
    else
    {
        // Only the low byte counts, so 257 means level 1. A level without an item gives an empty
        // rectangle.
        const auto it = m_textItems.find(static_cast<uint8_t>(level & 0xFF));
        if (it != m_textItems.end())
            united.Union(getTextItemRect(it->second));
    }
    // Only the extent is passed on; where the items begin is dropped.
    return wxRect(0, 0, united.width, united.height);
}

// Drawing

wxRealSize bcLabel::fitToText()
{
    const long style = getFlags();
    if (!(style & BCL_STYLE_AUTO_SIZE))
        return getSize();
    const double p = getPropertyDouble(PROP_SPACING);
    const double b = getPropertyDouble(PROP_BORDER_WIDTH);
    const double e = (style & BCL_STYLE_EDGE_MARGIN) ? 3.0 : 0.0;
    // Marks the old area before the size changes. After a shrink, the strip outside the new size
    // would otherwise not be marked here.
    if (BitmapCanvasParentBase* parent = getParent())
        parent->addDirtyRect(getRect());
    const wxRect r = getTextRect(-1);
    // For a text of 60 by 12 with spacing 4, border 1 and the edge margin, this gives 60 + 8 + 2 +
    // 3 = 73 by 12 + 8 + 2 + 3 = 25.
    const wxRealSize size(r.width + 2 * p + 2 * b + e, r.height + 2 * p + 2 * b + e, 0.001);
    setPropertyRealSize(PROP_SIZE, size);
    return size;
}

void bcLabel::DrawWidget()
{
    const double b = getPropertyDouble(PROP_BORDER_WIDTH);
    const long style = getFlags();
    const double e = (style & BCL_STYLE_EDGE_MARGIN) ? 3.0 : 0.0;

    // Has to come before the context is created, as it may change the size the picture is made in.
    const wxRealSize size = fitToText();
    const double W = size.width;
    const double H = size.height;

    wxAgg2 context(static_cast<int>(std::ceil(W)), static_cast<int>(std::ceil(H)), kClear);
    if (!context.isValid())
        return;

    wxAggPen* pen = context.getPen();
    wxAggBrush* brush = context.getBrush();
    brush->setStyle(wxAggBrush::STYLE_SOLID);
    context.setPenWidth(b);
    const double q = getPropertyDouble(PROP_CORNER_RADIUS);
    // Moved in by half the border so that the stroke, centred on the outline, stays within the
    // picture: border 2 and width 100 give an outline from 1 to 99 and a stroke from 0 to 100. The
    // edge margin leaves 3 pixels free on the right and at the bottom.
    const wxRealRect frame(b / 2, b / 2, W - b - e, H - b - e, 0.001);
    if (b < 0.001 || (style & BCL_STYLE_NO_BORDER))
        pen->setStyle(wxAggPen::STYLE_TRANSPARENT);
    if (style & BCL_STYLE_TRANSPARENT)
        brush->setStyle(wxAggBrush::STYLE_TRANSPARENT);
    pen->setColour(getPropertyColour(PROP_BORDER_COLOUR));
    wxWindow* host = getParentWindow();
    brush->setColour((style & BCL_STYLE_TRANSPARENT) && host ? host->GetBackgroundColour()
                                                             : getPropertyColour(PROP_FILL));

    // Rounded corners take precedence over the border drawer. With the drawer style but no drawer
    // set, no frame or background is drawn.
    if (style & BCL_STYLE_ARC_CORNERS)
        context.drawRoundedRect(frame, q);
    else if (style & BCL_STYLE_BORDER_DRAWER)
    {
        if (m_borderDrawer)
            m_borderDrawer->draw(&context, frame);
    }
    else
        context.drawRect(frame.x, frame.y, frame.width, frame.height);

    // The pen may have been made transparent for a label without a border, but the text and its
    // lines need it.
    pen->setStyle(wxAggPen::STYLE_SOLID);
    const std::map<uint8_t, TextItem> items = m_textItems;
    for (const auto& entry : items)
        drawTextItem(context, entry.second, W);
    context.setExternalFont(nullptr);
    cacheImage(context);
}

void bcLabel::drawTextItem(wxAgg2& context, const TextItem& item, double W)
{
    const double p = getPropertyDouble(PROP_SPACING);
    const double b = getPropertyDouble(PROP_BORDER_WIDTH);
    wxAggPen* pen = context.getPen();
    if (!selectFont(context, fontPath(item.m_fontFile), item.m_height, item.m_weight))
    {
        // Only this item is given up; the remaining levels are still drawn.
        Logger::logMessage(0, "%s", "bcLabel::DrawWidget could not load font. text:" + item.toString());
        return;
    }
    const wxArrayString lines = wxStringTokenize(item.m_text, "\n", wxTOKEN_RET_EMPTY_ALL);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const wxString& line = lines[i];
        // Nothing to draw, but the index has counted the line, so the following ones keep their
        // distance.
        if (line.empty())
            continue;
        const wxRealRect m = context.getTextExtent(line, item.m_angle, 0.0, 0.0);
        const double w = m.width;
        const double h = m.height;
        double x = item.m_position.x + p + b;
        // Either centre flag centres the text horizontally, and the item's x then shifts it from
        // the middle.
        if (item.m_align & (wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL))
            x = item.m_position.x + (W - w) / 2;
        if (item.m_align & wxALIGN_RIGHT)
        {
            // For right alignment a non-zero x is the right edge itself, otherwise the label's
            // width is. With a text 40 wide, spacing 4 and border 1, a label 100 wide gives 100 -
            // 40 - 5 = 55, and an x of 80 gives 35. This test comes after the centre one and
            // overrides it.
            const double right = std::fabs(item.m_position.x) >= 0.001 ? item.m_position.x : W;
            x = right - w - p - b;
        }
        // Each line moves down by its own height: spacing 4 and height 12 give 14 for the first
        // line and 26 for the second.
        const double y = p / 2 + static_cast<double>(i + 1) * h + item.m_position.y;
        if (item.m_style & TextItem::TEXTDESC_SHADOW)
        {
            pen->setColour(getPropertyColour(PROP_SHADOW));
            context.drawText(x + 1, y + 1, line, item.m_angle);
        }
        // Uses the same offset as the light shadow, so with both styles set the dark one is drawn
        // over it.
        if (item.m_style & TextItem::TEXTDESC_SHADOW_DARK)
        {
            pen->setColour(getPropertyColour(PROP_SHADOW_DARK));
            context.drawText(x + 1, y + 1, line, item.m_angle);
        }
        // Set after the shadows, and also used by the underline and strikethrough below.
        pen->setColour(item.m_colour);
        context.drawText(x, y, line, item.m_angle);
        if (item.m_style & TextItem::TEXTDESC_UNDERLINE)
        {
            // The half puts the line on the middle of a pixel row: y = 14 gives 15.5.
            const double u = std::ceil(y) + 1.5;
            context.drawLine(x, u, x + w, u);
        }
        if (item.m_style & TextItem::TEXTDESC_STRIKETHROUGH)
        {
            const double v = std::ceil(y - h / 2) + 1.5;
            context.drawLine(x, v, x + w, v);
        }
    }
}
