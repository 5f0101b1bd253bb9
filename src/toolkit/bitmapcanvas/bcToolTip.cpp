/*
 * Shows a label as a tip by means of fades and a single one-shot timer. showAt places the tip and
 * starts the timer, first for the delay if there is one, then for the duration; OnTimer tells the
 * two runs apart by m_pendingShow. Drawing is put off until showNow, which draws the text and
 * clears m_drawWaits, and from then on DrawWidget draws as the label does.
 */
#include "toolkit/bitmapcanvas/bcToolTip.h"

#include "toolkit/drawing/DrawHelper.h"
#include "foundation/geometry/wxRealPointEx.h"
#include "foundation/geometry/wxRealSize.h"

#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(bcToolTip, bcLabel)
    EVT_TIMER(bcToolTip::TIP_TIMER_ID, bcToolTip::OnTimer)
    EVT_LEAVE_WINDOW(bcToolTip::OnMouse)
    EVT_ENTER_WINDOW(bcToolTip::OnMouse)
wxEND_EVENT_TABLE()

bcToolTip::bcToolTip(BitmapCanvasParentBase* parent, const wxString& text)
    : bcLabel(parent, -1, text, wxDefaultPosition, wxDefaultSize, BCL_STYLE_AUTO_SIZE | BCL_STYLE_ARC_CORNERS, false),
      m_timer(this, TIP_TIMER_ID)
{
    setPropertyLong(PROP_ZORDER, getPropertyLong(PROP_ZORDER, 0) + ZORDER_OFFSET);
    wxColour fill = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    DrawHelper::setAlpha(fill, 210);
    setPropertyVariant(PROP_FILL, fill);
    updateTextItem(TextItem("dummy", 0, 0, 12.0, wxRealPoint(0.0, 0.0),
                            wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT), 0.0, 0.0, "arial.ttf",
                            TextItem::TEXTDESC_SHADOW));
    setFadeLevel(0, false);
    // The placeholder is drawn (its fade level needs a picture); the texts given later wait.
    m_drawWaits = true;
}

bcToolTip::~bcToolTip()
{
    m_timer.Stop();
}

void bcToolTip::setText(const wxString& text)
{
    TextItem item = getTextItem(0);
    item.m_text = text;
    setTextItem(item);
}

void bcToolTip::DrawWidget()
{
    if (m_drawWaits)
        fitToText();
    else
        bcLabel::DrawWidget();
}

void bcToolTip::showNow()
{
    if (m_drawWaits)
    {
        m_drawWaits = false;
        bcLabel::DrawWidget();
    }
    startFade(true);
}

void bcToolTip::fadeIn()
{
    showNow();
}

void bcToolTip::showAt(const wxPoint& position, int duration, int delay)
{
    wxSize client(0, 0);
    if (wxWindow* host = getParentWindow())
        client = host->GetClientSize();
    const wxRealSize size = getSize();
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    // With a client width of 300 and a tip 80 wide, a requested x of 250 gives min(250, 220) =
    // 220, so the tip ends at the right edge.
    const int x = std::min(position.x, client.GetWidth() - w);
    const int y = std::min(position.y, client.GetHeight() - h);
    wxRealPointEx point(x, y);
    point.tolerance = 0.001;
    setPropertyRealPoint(PROP_POSITION, point);
    // A delay of 500 and a duration of 3000 run the timer for 500, then OnTimer restarts it for
    // 3000; with delay 0 the first run is already the duration.
    m_timer.StartOnce(delay != 0 ? delay : duration);
    m_pendingShow = delay != 0;
    if (delay == 0)
        showNow();
    m_duration = duration;
}

void bcToolTip::hide()
{
    startFade(false);
    // This also cancels a show that is still waiting for its delay.
    m_timer.Stop();
}

void bcToolTip::OnTimer(wxTimerEvent&)
{
    if (m_pendingShow)
    {
        m_timer.StartOnce(m_duration);
        m_pendingShow = false;
        showNow();
    }
    else
        startFade(false);
}

void bcToolTip::OnMouse(wxMouseEvent&)
{
    startFade(false);
    m_timer.Stop();
}
