/*
 * Turns mouse events into clicks for a two-state widget and supplies the drawing setup its
 * subclasses share. A press sets STATE_PRESSED; a release on the widget clears it and calls
 * onClick, while a release elsewhere on the host only clears it. The host's releases are watched
 * through a handler bound in the constructor and removed in the destructor.
 */
#include "toolkit/bitmapcanvas/bcToggleWidgetBase.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/wxAgg2.h"

wxIMPLEMENT_ABSTRACT_CLASS(bcToggleWidgetBase, BitmapCanvasWidgetBase);

wxBEGIN_EVENT_TABLE(bcToggleWidgetBase, BitmapCanvasWidgetBase)
    EVT_LEFT_DOWN(bcToggleWidgetBase::OnLeftDown)
    // The second press of a quick double click is a click of its own.
    EVT_LEFT_DCLICK(bcToggleWidgetBase::OnLeftDown)
    EVT_LEFT_UP(bcToggleWidgetBase::OnLeftUp)
wxEND_EVENT_TABLE()

bcToggleWidgetBase::bcToggleWidgetBase(BitmapCanvasParentBase* parent, int id, const wxString& label,
                                       const wxPoint& position, const wxSize& size, long style)
    : BitmapCanvasWidgetBase(parent, id, position, size, -1, style), m_label(label)
{
    if (size == wxDefaultSize)
        setPropertyRealSize(PROP_SIZE, wxRealSize(100, 18, 0.001));
    if (wxWindow* host = getParentWindow())
    {
        host->Bind(wxEVT_LEFT_UP, &bcToggleWidgetBase::OnHostLeftUp, this);
        m_watchedHost = host;
    }
}

bcToggleWidgetBase::~bcToggleWidgetBase()
{
    // The weak reference is null once the host is gone, and then there is nothing to unbind.
    if (wxWindow* host = m_watchedHost.get())
        host->Unbind(wxEVT_LEFT_UP, &bcToggleWidgetBase::OnHostLeftUp, this);
}

wxString bcToggleWidgetBase::fontPath() const
{
    return DirHelper::getDir(DirHelper::DIR_FONTS, true) + getPropertyStringOr(BC_THEME_FONT_FILE);
}

void bcToggleWidgetBase::setChecked(bool checked)
{
    if (checked == isChecked())
        return;
    // The early return has shown that the bit differs, so flipping it gives the wanted value.
    m_state ^= STATE_CHECKED;
    refresh(true);
}

void bcToggleWidgetBase::OnLeftDown(wxMouseEvent& /*event*/)
{
    m_state |= STATE_PRESSED;
    refresh(true);
}

void bcToggleWidgetBase::OnLeftUp(wxMouseEvent& /*event*/)
{
    // A release whose press began elsewhere is no click.
    if (!isPressed())
        return;
    // Cleared first, so that onClick already sees the widget as released.
    m_state &= ~STATE_PRESSED;
    onClick();
    refresh(true);
}

void bcToggleWidgetBase::OnHostLeftUp(wxMouseEvent& event)
{
    // Skipped so that the host's other handlers still get the release.
    event.Skip();
    // Over the widget the queued copy of this release does the work.
    if (isPressed() && !getRect().Contains(event.GetPosition()))
    {
        m_state &= ~STATE_PRESSED;
        refresh(true);
    }
}

wxRealSize bcToggleWidgetBase::fitSize(long autoSizeFlag)
{
    wxRealSize size = getSize();
    if (!(getFlags() & autoSizeFlag))
        return size;
    const wxSize best = getBestSize();
    if (best.x > 0 && best.y > 0)
    {
        // The old rectangle is marked before the size changes, since getRect could no longer tell
        // which area a shrinking widget leaves behind.
        if (BitmapCanvasParentBase* canvas = getParent())
            canvas->addDirtyRect(getRect());
        size = wxRealSize(best.x, best.y, 0.001);
        setPropertyRealSize(PROP_SIZE, size);
    }
    return size;
}

double bcToggleWidgetBase::useFace(wxAgg2& context, bool reversed)
{
    context.setPenColour(getPropertyColour(BC_THEME_FACE_COLOUR_2));
    context.setPenWidth(1);
    context.getPen()->setStyle(wxAggPen::STYLE_SOLID);
    const double base = reversed ? 270 : 90;
    // Pressing turns the gradient by half a circle. With base 90 the angle is 90 when pressed and
    // 270 when released; with base 270 it is 270 when pressed and 450, the same direction as 90,
    // when released.
    useGradient(context, getPropertyColour(BC_THEME_FACE_COLOUR), -0.3, isPressed() ? base : base + 180);
    return base;
}

void bcToggleWidgetBase::useGradient(wxAgg2& context, const wxColour& colour, double darker, double angle)
{
    wxAggBrush* brush = context.getBrush();
    brush->setStyle(wxAggBrush::STYLE_GRADIENT);
    brush->setColour(colour);
    brush->setColour2(DrawHelper::adjustLightness(colour, darker));
    brush->setGradientAngle(angle);
}
