/*
 * Draws a round button with its label and lets a click select it within its group. A click changes
 * the button's own checked bit, then walks the canvas's children to clear that bit in the others
 * with the same group number, and last posts the event. Drawing fills a context of the widget's
 * size and hands it to cacheImage.
 */
#include "toolkit/bitmapcanvas/bcRadioButton.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"

#include <wx/colour.h>

#include <cmath>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(bcRadioButton, bcToggleWidgetBase);

bcRadioButton::bcRadioButton() = default;

bcRadioButton::bcRadioButton(BitmapCanvasParentBase* parent, int id, const wxString& label, int group,
                             const wxPoint& position, const wxSize& size, long style)
    : bcToggleWidgetBase(parent, id, label, position, size, style), m_group(group)
{
    bcRadioButton::DrawWidget();
}

bcRadioButton::~bcRadioButton() = default;

// The buttons cleared here are redrawn but post no event of their own. A button without a canvas
// has no group to clear.
void bcRadioButton::uncheckGroup()
{
    BitmapCanvasParentBase* canvas = getParent();
    if (!canvas)
        return;
    std::vector<BitmapCanvasWidgetBase*> children;
    canvas->getChildren(children);
    for (BitmapCanvasWidgetBase* child : children)
    {
        auto* other = dynamic_cast<bcRadioButton*>(child);
        if (!other || other == this || other->m_group != m_group || !other->isChecked())
            continue;
        // The test above lets only checked buttons through, so this toggle can only clear the bit.
        other->m_state ^= STATE_CHECKED;
        other->refresh(true);
    }
}

void bcRadioButton::onClick()
{
    // With BCRB_TOGGLE a click on a checked button unchecks it. Without it the state stays as it
    // is, and the event below still goes out, carrying 1.
    if ((getFlags() & BCRB_TOGGLE) || !isChecked())
    {
        m_state ^= STATE_CHECKED;
        uncheckGroup();
    }
    wxCommandEvent selected(wxEVT_COMMAND_RADIOBUTTON_SELECTED, static_cast<int>(getPropertyLong(PROP_ID, 0)));
    selected.SetInt(isChecked() ? 1 : 0);
    postEvent(selected);
}

wxSize bcRadioButton::getBestSize()
{
    wxAgg2 scratch(10, 10, wxColour(0, 0, 0, 0));
    if (!scratch.setFont(fontPath(), getPropertyDouble(BC_THEME_FONT_SIZE), 0, 0))
        return wxDefaultSize;
    const double height = getSize().height;
    // Starts from the square that holds the circle; the label's extent can only enlarge it.
    // Fractions are rounded up at the end so that nothing is cut off.
    wxRealRect fitted(0, 0, height, height, 0.001);
    // An empty label measures a line's height but no width: it adds nothing.
    if (!m_label.empty())
        fitted.Union(scratch.getTextExtent(m_label, 0, height + 6, 0));
    return wxSize(static_cast<int>(std::ceil(fitted.width)), static_cast<int>(std::ceil(fitted.height)));
}

void bcRadioButton::DrawWidget()
{
    const wxRealSize size = fitSize(BCRB_AUTO_SIZE);
    const double height = size.height;
    wxAgg2 context(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(height)),
                   wxColour(0, 0, 0, 0));
    if (!context.isValid())
        return;
    // For a height of 20 the box runs from 2.5 to 17.5: centre 10, radius 7.5, dot radius 3.75,
    // and the label starts at x 21.5.
    const wxRealRect box(2.5, 2.5, height - 5, height - 5, 0.001);
    const double cx = box.x + box.width / 2;
    const double cy = box.y + box.height / 2;

    const double base = useFace(context, (getFlags() & BCRB_GRADIENT_REVERSED) != 0);
    context.drawCircle(cx, cy, box.width / 2);

    if (isChecked())
    {
        context.getPen()->setStyle(wxAggPen::STYLE_TRANSPARENT);
        // While the button is pressed the dot's gradient is turned by half a circle.
        useGradient(context, getPropertyColour(BC_THEME_INDICATOR), -0.2, isPressed() ? base - 180 : base);
        context.drawCircle(cx, cy, box.width / 4);
    }
    // The dot is drawn without an outline, but the label takes its colour from the pen, so the pen
    // must be solid again.
    context.getPen()->setStyle(wxAggPen::STYLE_SOLID);
    context.setPenColour(getPropertyColour(BC_THEME_CAPTION_COLOUR));
    if (!context.setFont(fontPath(), getPropertyDouble(BC_THEME_FONT_SIZE), 0, 0))
        return;
    const wxRealRect text = context.getTextExtent(m_label, 0, 0, 0);
    const double x = box.x + box.width + 4;
    // A text 10 high in a height of 20 gives 20 - 5 - 2 = 13: the lower edge of centred text,
    // raised by 2.
    const double y = height - (height - text.height) / 2 - 2;
    // The shadow goes first, one pixel right and down, so that the label is painted over it.
    if (getFlags() & BCRB_TEXT_SHADOW)
    {
        context.setPenColour(getPropertyColour(BC_THEME_TEXT_HIGHLIGHT));
        context.drawText(x + 1, y + 1, m_label, 0);
        context.setPenColour(getPropertyColour(BC_THEME_CAPTION_COLOUR));
    }
    context.drawText(x, y, m_label, 0);
    cacheImage(context);
}
