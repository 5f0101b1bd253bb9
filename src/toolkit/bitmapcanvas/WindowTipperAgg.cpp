/*
 * Draws a tip's text into a bitmap once and shows that bitmap in a frame of the same size. setText
 * renders and resizes; showAt or showTip then makes the frame visible, and OnPaint merely copies
 * the bitmap. A single one-shot timer serves both the delay before showing and the time on screen,
 * with m_pendingShow telling OnTimer which of the two has run out.
 */
#include "toolkit/bitmapcanvas/WindowTipperAgg.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"
#include "foundation/geometry/wxRealRect.h"

#include <wx/dcbuffer.h>
#include <cmath>
#include <wx/settings.h>

namespace
{
constexpr double kFontHeight = 11;

wxString tipFontFile()
{
    return DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf";
}
}

WindowTipperAgg::WindowTipperAgg(wxWindow* parent, int id, const wxPoint& position)
    : wxFrame(parent, id, wxString(), position, wxDefaultSize,
              wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT),
      m_anchor(parent), m_timer(this)
{
    // The paint handler covers the whole client area with the bitmap.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_TIMER, &WindowTipperAgg::OnTimer, this);
    Bind(wxEVT_PAINT, &WindowTipperAgg::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &WindowTipperAgg::OnMouseEnterLeave, this);
    Bind(wxEVT_LEAVE_WINDOW, &WindowTipperAgg::OnMouseEnterLeave, this);
}

WindowTipperAgg::~WindowTipperAgg()
{
    m_timer.Stop();
}

// For an extent at (0.4, -9.2) of 50.3 x 11.5, the added room gives left -2.6 and right 53.7, top
// -12.2 and bottom 5.3. Rounded outwards these are -3 to 54 and -13 to 6, so the tip is 57 x 19.
wxSize WindowTipperAgg::sizeForTextExtent(const wxRealRect& extent)
{
    wxRealRect room(extent);
    room.Inflate(3, 3);
    // From the floor of the origin to the ceiling of the far edges; the shared enclosing
    // rectangle counts both edges in and would make every tip a pixel larger each way.
    const double left = std::floor(room.x);
    const double top = std::floor(room.y);
    return wxSize(static_cast<int>(std::ceil(room.x + room.width) - left),
                  static_cast<int>(std::ceil(room.y + room.height) - top));
}

wxSize WindowTipperAgg::renderText(const wxString& text)
{
    // An unchanged text reuses the bitmap. If nothing has been drawn yet, an empty text matches
    // the initial one and yields wxDefaultSize.
    if (text.length() == m_text.length() && text == m_text)
        return m_bitmap ? m_bitmap->GetSize() : wxDefaultSize;
    m_text = text;

    const wxColour clear(0, 0, 0, 0);
    // The size of the real context depends on the text, so a small scratch context with the same
    // font measures it first.
    wxAgg2 measure(10, 10, clear);
    measure.setFont(tipFontFile(), kFontHeight, 0, 0);
    const wxRealRect r = measure.getTextExtent(text, 0, 0, 0);
    const wxSize size = sizeForTextExtent(r);
    const int w = size.GetWidth();
    const int h = size.GetHeight();

    wxAgg2 context(w, h, clear);
    context.setFont(tipFontFile(), kFontHeight, 0, 0);
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    wxAggBrush brush(background, wxAggBrush::STYLE_GRADIENT);
    brush.setColour2(DrawHelper::adjustLightness(background, -0.2));
    brush.setGradientAngle(90);
    context.setBrush(brush);
    context.setPen(wxAggPen(wxColour(0, 0, 0, 255), 1, wxAggPen::STYLE_SOLID));
    // The half-pixel origin keeps the one-pixel outline sharp.
    context.drawRect(0.5, 0.5, w - 1, h - 1);
    // A light copy one pixel right and down embosses the black text.
    context.setPenColour(background);
    // The light copy has to come first, or it would cover the black text.
    context.drawText(4, r.y + r.height, text, 0);
    context.setPenColour(wxColour(0, 0, 0, 255));
    context.drawText(3, r.y + r.height - 1, text, 0);

    // The tip takes ownership of the new bitmap, and the previous one is deleted.
    m_bitmap.reset(context.getBitmap(wxDefaultRect));
    ++m_renderCount;
    return size;
}

void WindowTipperAgg::setText(const wxString& text)
{
    SetSize(renderText(text));
}

// With a show time of 5000 and a delay of 700 the frame stays hidden for 700 ms, then OnTimer
// shows it and starts the timer again for 5000 ms. With no delay the first timer event already
// hides it. Show is called with false during a delay, so a tip still visible from before
// disappears.
void WindowTipperAgg::showAt(const wxPoint& point, int showTime, int delay)
{
    Move(point);
    startTimer(delay != 0 ? delay : showTime);
    m_pendingShow = delay != 0;
    Show(!m_pendingShow);
    m_showTime = showTime;
}

void WindowTipperAgg::showTip(int milliseconds, bool moveToAnchor)
{
    Show();
    startTimer(milliseconds);
    if (!m_anchor)
        return;
    if (moveToAnchor)
        Move(m_anchor->GetScreenPosition());
    m_anchor->SetFocus();
}

void WindowTipperAgg::hideTip()
{
    Hide();
    stopTimer();
    // A stopped timer must not leave a show waiting for it.
    m_pendingShow = false;
}

void WindowTipperAgg::OnTimer(wxTimerEvent& event)
{
    if (m_pendingShow)
    {
        startTimer(m_showTime);
        // Cleared so that the next timer event, at the end of the show time, hides the tip.
        m_pendingShow = false;
        Show();
        return;
    }
    Hide();
}

void WindowTipperAgg::startTimer(int milliseconds)
{
    m_timer.StartOnce(milliseconds);
}

void WindowTipperAgg::stopTimer()
{
    m_timer.Stop();
}

void WindowTipperAgg::OnPaint(wxPaintEvent& event)
{
    // This kind of DC needs the wxBG_STYLE_PAINT background style that the constructor sets.
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_bitmap && m_bitmap->IsOk())
        dc.DrawBitmap(*m_bitmap, 0, 0, false);
}

void WindowTipperAgg::OnMouseEnterLeave(wxMouseEvent& event)
{
    // Going through hideTip also cancels a delayed show.
    hideTip();
}
