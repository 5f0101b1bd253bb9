/*
 * Draws a check box into an off-screen picture, box on the left and label beside it, and hands the
 * result to cacheImage. getBestSize and DrawWidget measure the label in the same way and must
 * agree on the box geometry, or a fitted widget would cut off its own drawing. A click flips the
 * state bit first and posts the event afterwards, and the mark is drawn over the box only while
 * that bit is set.
 */
#include "toolkit/bitmapcanvas/bcCheckBox.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"
#include "foundation/geometry/RealRectArray.h"

#include <wx/colour.h>

#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(bcCheckBox, bcToggleWidgetBase);

namespace
{
// A point given as fractions of the rectangle.
wxRealPoint at(const wxRealRect& r, double fx, double fy)
{
    return wxRealPoint(r.x + fx * r.width, r.y + fy * r.height);
}

// The integer pixels inside the rectangle, one less in each extent, as a real rectangle.
wxRealRect innerPixels(const wxRealRect& r)
{
    const wxRect inner = r.GetInnerRect();
    return wxRealRect(inner.x, inner.y, inner.width - 1, inner.height - 1, 0.001);
}
}

bcCheckBox::bcCheckBox() = default;

bcCheckBox::bcCheckBox(BitmapCanvasParentBase* parent, int id, const wxString& label, const wxPoint& position,
                       const wxSize& size, long style)
    : bcToggleWidgetBase(parent, id, label, position, size, style)
{
    bcCheckBox::DrawWidget();
}

bcCheckBox::~bcCheckBox() = default;

// The points reach drawPoints unscaled, so they are pixels of the widget's picture and do not
// follow a change of the box size. They show only under BCCB_CUSTOM_MARK.
void bcCheckBox::setCustomMark(const RealPointArray& points)
{
    m_markPoints = points;
    refresh(true);
}

void bcCheckBox::onClick()
{
    // Flipped before the event is built, so the event carries the new state: a box that was clear
    // posts 1.
    m_state ^= STATE_CHECKED;
    wxCommandEvent clicked(wxEVT_COMMAND_CHECKBOX_CLICKED, static_cast<int>(getPropertyLong(PROP_ID, 0)));
    clicked.SetInt(isChecked() ? 1 : 0);
    postEvent(clicked);
}

wxSize bcCheckBox::getBestSize()
{
    wxAgg2 scratch(10, 10, wxColour(0, 0, 0, 0));
    if (!scratch.setFont(fontPath(), getPropertyDouble(BC_THEME_FONT_SIZE), 0, 0))
        return wxDefaultSize;
    RealRectArray chars;
    wxRealRect text = scratch.getPartialTextExtents(m_label, chars, 0, 0, 0);
    const double height = getSize().height;
    wxRealRect square;
    if (getFlags() & BCCB_BOX_FROM_HEIGHT)
        // The drawn box (height - 5 at 2.5) fits the current height: fitting must not grow it.
        square = wxRealRect(0, 0, height, height, 0.001);
    else
    {
        // With a first character 10 high the square is 10 + 2 + 7 = 19, which is the box
        // DrawWidget draws (10 + 4 = 14) plus 2.5 on both sides.
        const double side = chars.GetCount() > 0 ? chars[0].height + 2 : getPropertyDouble(BC_THEME_FONT_SIZE);
        square = wxRealRect(0, 0, side + 7, side + 7, 0.001);
    }
    text.x = square.x + square.width + 4;
    // An empty label measures a line's height but no width: it adds nothing.
    if (!m_label.empty())
        square.Union(text);
    return wxSize(static_cast<int>(std::ceil(square.width)), static_cast<int>(std::ceil(square.height)));
}

void bcCheckBox::DrawWidget()
{
    const wxRealSize size = fitSize(BCCB_AUTO_SIZE);
    const double width = size.width;
    const double height = size.height;
    wxAgg2 context(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)), wxColour(0, 0, 0, 0));
    // Leaving here skips cacheImage, so a failed context or font does not put a blank picture in
    // place of the last one.
    if (!context.isValid() || !context.setFont(fontPath(), getPropertyDouble(BC_THEME_FONT_SIZE), 0, 0))
        return;

    RealRectArray chars;
    const wxRealRect text = context.getPartialTextExtents(m_label, chars, 0, 0, 0);
    const bool hasChar = chars.GetCount() > 0;
    double side = getPropertyDouble(BC_THEME_FONT_SIZE);
    if (getFlags() & BCCB_BOX_FROM_HEIGHT)
        side = height - 5;
    else if (hasChar)
        side = chars[0].height + 4;
    const wxRealRect box(2.5, 2.5, side, side, 0.001);

    useFace(context, (getFlags() & BCCB_GRADIENT_REVERSED) != 0);
    context.drawRect(box.x, box.y, box.width, box.height);

    if (isChecked())
        drawMark(context, box);
    // drawMark leaves the pen transparent, while the label below is drawn in the pen's colour.
    context.getPen()->setStyle(wxAggPen::STYLE_SOLID);

    const double x = box.x + box.width + 4;
    const double y = hasChar ? (height - text.height) / 2 + chars[0].y + chars[0].height + 2
                             : height - (height - text.height) / 2 - 2;
    // Rounded down to whole pixels, so that the shadow lies exactly one pixel right of and below
    // the caption. The shadow goes first and the caption covers it.
    const double xi = std::floor(x);
    const double yi = std::floor(y);
    if (getFlags() & BCCB_TEXT_SHADOW)
    {
        context.setPenColour(getPropertyColour(BC_THEME_TEXT_HIGHLIGHT));
        context.drawText(xi + 1, yi + 1, m_label, 0);
    }
    context.setPenColour(getPropertyColour(BC_THEME_CAPTION_COLOUR));
    context.drawText(xi, yi, m_label, 0);
    cacheImage(context);
}

void bcCheckBox::drawMark(wxAgg2& context, const wxRealRect& box)
{
    wxRealRect mark(box);
    mark.Inflate(-2, -2);
    context.getPen()->setStyle(wxAggPen::STYLE_TRANSPARENT);
    const double base = (getFlags() & BCCB_GRADIENT_REVERSED) ? 90 : 270;
    // Pressing turns the gradient round: without the reversed bit a released box gets 270 + 180 =
    // 450, the same direction as 90, and a pressed one gets 270.
    useGradient(context, getPropertyColour(BC_THEME_INDICATOR), -0.2, isPressed() ? base : base + 180);

    // The first matching bit in this order wins, so 0x1 together with 0x4 gives the check mark.
    // With no mark bit set, a checked box looks like an empty one.
    const long flags = getFlags();
    RealPointArray points;
    if (flags & BCCB_CHECK_MARK)
    {
        for (const auto& f : {std::pair<double, double>{0, 0.612648}, {0.431718, 1}, {1, 0.44664}, {1, 0},
                              {0.431718, 0.743083}, {0.237886, 0.44664}})
            points.Add(at(mark, f.first, f.second));
        context.drawPoints(points, false);
    }
    else if (flags & BCCB_SQUARE_MARK)
    {
        const wxRealRect r = innerPixels(mark);
        context.drawRect(r.x, r.y, r.width, r.height);
    }
    else if (flags & BCCB_CUSTOM_MARK)
        context.drawPoints(m_markPoints, false);
    else if (flags & (BCCB_CROSS_MARK | BCCB_CROSS_MARK_FULL))
    {
        const bool full = (flags & BCCB_CROSS_MARK_FULL) != 0;
        const wxRealRect r = innerPixels(mark);
        // The corner points square the ends of the strokes.
        const struct
        {
            double fx, fy;
            bool corner;
        } cross[] = {{0, 0, true},     {0.2, 0, false}, {0.5, 0.3, false}, {0.8, 0, false},
                     {1, 0, true},     {1, 0.2, false}, {0.7, 0.5, false}, {1, 0.8, false},
                     {1, 1, true},     {0.8, 1, false}, {0.5, 0.7, false}, {0.2, 1, false},
                     {0, 1, true},     {0, 0.8, false}, {0.3, 0.5, false}, {0, 0.2, false}};
        // The full cross uses all 16 points. The plain one leaves out the 4 corners, so each
        // stroke ends in a slanted cut, as from (0, 0.2) to (0.2, 0).
        for (const auto& p : cross)
            if (full || !p.corner)
                points.Add(at(r, p.fx, p.fy));
        context.drawPoints(points, false);
    }
}
