/*
 * Shows a range of whole numbers as a stack of bars, the maximum at the top, and lets a click pick
 * one. Range, value and look are kept as widget properties; geometry turns them into sizes, which
 * drawing and pointer handling share, so that a click finds the bar that was painted there. A
 * click stores a value, redraws and posts a scroll event, while motion only moves the highlight.
 */
#include "toolkit/bitmapcanvas/bcSlider.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"

#include <wx/colour.h>
#include <wx/cursor.h>

#include <cmath>
#include <cstdlib>

wxIMPLEMENT_DYNAMIC_CLASS(bcSlider, BitmapCanvasWidgetBase);

wxBEGIN_EVENT_TABLE(bcSlider, BitmapCanvasWidgetBase)
    EVT_LEFT_DOWN(bcSlider::OnLeftDown)
    EVT_ENTER_WINDOW(bcSlider::OnEnterWindow)
    EVT_LEAVE_WINDOW(bcSlider::OnLeaveWindow)
    EVT_MOTION(bcSlider::OnMotion)
wxEND_EVENT_TABLE()

bcSlider::bcSlider() = default;

bcSlider::bcSlider(BitmapCanvasParentBase* parent, int id, int minimum, int maximum, int value, int /*unused*/,
                   const wxPoint& position, const wxSize& size)
    : BitmapCanvasWidgetBase(parent, id, position, size, -1, 0)
{
    // The 100 by 100 fallback applies only when both width and height are left at their defaults.
    // The properties must be in place before the drawing at the end.
    if (size.GetWidth() == wxDefaultSize.GetWidth() && size.GetHeight() == wxDefaultSize.GetHeight())
        setPropertyRealSize(PROP_SIZE, wxRealSize(100, 100, 0.001));
    setPropertyLong(PROP_MIN, minimum);
    setPropertyLong(PROP_MAX, maximum);
    setPropertyLong(PROP_VALUE, value);
    m_hoverValue.MakeNull();
    bcSlider::DrawWidget();
}

// With a size of 101 by 107, margin 3, ratio 0.2 and a range of 1 to 10, the inner area is 100 by
// 106 and there are 10 bars. Each is 10 high and 7.4 narrower than the one above.
bcSlider::Geometry bcSlider::geometry() const
{
    const wxRealSize size = getSize();
    Geometry g{};
    g.innerWidth = size.width - 1;
    g.innerHeight = size.height - 1;
    g.margin = getPropertyDoubleOr(PROP_MARGIN, 3.0);
    g.count = std::labs(getPropertyLong(PROP_MAX, 0) - getPropertyLong(PROP_MIN, 0) + 1);
    const double ratio = getPropertyDoubleOr(PROP_RATIO, 0.2);
    // With no bars the steps keep their zero, which avoids a division by zero.
    if (g.count > 0)
    {
        g.stepWidth = (g.innerWidth * (1 - ratio) - 2 * g.margin) / static_cast<double>(g.count);
        g.stepHeight = (g.innerHeight - 2 * g.margin) / static_cast<double>(g.count);
    }
    return g;
}

bool bcSlider::hasRoomForBars() const
{
    // The bar count plays no part: with the minimum one above the maximum there are no bars,
    // yet a click still selects the maximum.
    const Geometry g = geometry();
    const double ratio = getPropertyDoubleOr(PROP_RATIO, 0.2);
    // The height must be above zero because valueAtPoint divides by it; the width may be exactly
    // zero.
    return g.innerHeight - 2 * g.margin > 0 && g.innerWidth * (1 - ratio) - 2 * g.margin >= 0;
}

// The maximum is tested last and so wins when the limits are crossed: with minimum 10 and maximum
// 5, a value of 7 becomes 10 and then 5.
int bcSlider::limited(long value) const
{
    const long minimum = getPropertyLong(PROP_MIN, 0);
    const long maximum = getPropertyLong(PROP_MAX, 0);
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    return static_cast<int>(value);
}

void bcSlider::SetValue(int value)
{
    // Stored as given, like the range: only a click is held within the range.
    setPropertyLong(PROP_VALUE, value);
    refresh(true);
}

void bcSlider::SetMin(int minimum)
{
    setPropertyLong(PROP_MIN, minimum);
    refresh(true);
}

void bcSlider::SetMax(int maximum)
{
    setPropertyLong(PROP_MAX, maximum);
    refresh(true);
}

// The path of a click: unlike SetValue it limits the value and posts wxEVT_SCROLL_CHANGED with
// what was stored.
void bcSlider::selectValue(int value)
{
    const int stored = limited(value);
    setPropertyLong(PROP_VALUE, stored);
    refresh(true);
    wxScrollEvent changed(wxEVT_SCROLL_CHANGED, static_cast<int>(getPropertyLong(PROP_ID, 0)), stored, 0);
    postEvent(changed);
}

int bcSlider::valueAtPoint(const wxPoint& point) const
{
    const Geometry g = geometry();
    const long maximum = getPropertyLong(PROP_MAX, 0);
    const double span = g.innerHeight - 2 * g.margin;
    if (span <= 0)
        return static_cast<int>(maximum);
    // Counts whole bars down from the top. With 10 bars over 100 pixels, margin 3 and maximum 10,
    // y 28 gives 2.5, cut to 2, and so 8. A point in the bottom margin can give one less than the
    // minimum, which is why selectValue limits the result.
    return static_cast<int>(maximum - std::trunc(static_cast<double>(g.count) * (point.y - g.margin) / span));
}

void bcSlider::OnLeftDown(wxMouseEvent& event)
{
    if (!hasRoomForBars())
        return;
    selectValue(valueAtPoint(event.GetPosition()));
}

void bcSlider::OnEnterWindow(wxMouseEvent& /*event*/)
{
    setCursor(wxCURSOR_HAND);
}

// Null stands for no hover, since 0 may be a real value.
void bcSlider::OnLeaveWindow(wxMouseEvent& /*event*/)
{
    m_hoverValue.MakeNull();
    refresh(true);
}

void bcSlider::OnMotion(wxMouseEvent& event)
{
    // The hover value is not limited, so over the bottom margin it may match no bar and then
    // highlights none.
    if (hasRoomForBars())
        m_hoverValue = static_cast<long>(valueAtPoint(event.GetPosition()));
    else
        m_hoverValue.MakeNull();
    refresh(true);
}

void bcSlider::DrawWidget()
{
    wxAgg2 context(this, wxColour(0, 0, 0, 0));
    if (!context.isValid())
        return;
    const Geometry g = geometry();
    context.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    context.setPenColour(getPropertyColour(BC_THEME_FRAME_COLOUR));
    context.setBrushColour(getPropertyColour(BC_THEME_FACE_COLOUR));
    context.setPenWidth(getPropertyDouble(BC_THEME_FRAME_WIDTH));
    context.drawRoundedRect(0.5, 0.5, g.innerWidth, g.innerHeight, 3.0);

    const long minimum = getPropertyLong(PROP_MIN, 0);
    const long maximum = getPropertyLong(PROP_MAX, 0);
    const long value = getPropertyLong(PROP_VALUE, 0);
    const double gap = getPropertyDoubleOr(PROP_GAP, 1.0);
    const wxColour highlight = getPropertyColour(PROP_HIGHLIGHT, wxColour(210, 0, 0, 220));
    const wxColour bar = getPropertyColour(PROP_BAR, wxColour(0, 100, 0, 220));
    context.getPen()->setStyle(wxAggPen::STYLE_TRANSPARENT);
    // Too small for its margins the slider shows its frame and value only.
    if (hasRoomForBars())
        for (long i = maximum, k = 0; i >= minimum; --i, ++k)
        {
            const bool hovered = !m_hoverValue.IsNull() && m_hoverValue.GetLong() == i;
            context.setBrushColour(i == value || hovered ? highlight : bar);
            // The widths shrink downwards, and the gap is taken from each bar's height: a step of
            // 10 with a gap of 1 leaves 9.
            context.drawRect(g.margin, g.margin + k * g.stepHeight, g.innerWidth - 2 * g.margin - k * g.stepWidth,
                             g.stepHeight - gap);
        }

    const wxString text = wxString::Format("%i", static_cast<int>(value));
    // Without a usable font the number is left out, but the frame and bars are still cached.
    if (context.setFont(DirHelper::getDir(DirHelper::DIR_FONTS, true) + getPropertyStringOr(BC_THEME_FONT_FILE),
                        getPropertyDouble(BC_THEME_FONT_SIZE), 0, 0))
    {
        context.getPen()->setStyle(wxAggPen::STYLE_SOLID);
        context.setPenColour(getPropertyColour(BC_THEME_CAPTION_COLOUR));
        const wxRealRect extent = context.getTextExtent(text, 0, 0, 0);
        // The number ends one margin before the right edge, low down, where the bars are
        // narrowest.
        context.drawText(g.innerWidth - g.margin - extent.width, g.innerHeight - g.margin, text, 0);
    }
    cacheImage(context);
}
