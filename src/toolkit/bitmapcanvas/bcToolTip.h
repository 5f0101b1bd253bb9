#pragma once

#include "toolkit/bitmapcanvas/bcLabel.h"

#include <wx/event.h>
#include <wx/timer.h>

// A widget's tooltip drawn on the widget's own canvas, above the other widgets: it fades in
// after a delay near the pointer and fades out after its time is up, or as soon as the
// pointer touches it.
class bcToolTip : public bcLabel
{
public:
    static constexpr int TIP_TIMER_ID = 0;
    static constexpr long ZORDER_OFFSET = 10000;

    // The text given here only names the tip: it shows a placeholder until setText.
    bcToolTip(BitmapCanvasParentBase* parent, const wxString& text);
    ~bcToolTip() override;

    // Keeps the item's style; the tip resizes and repaints.
    void setText(const wxString& text);
    // Until the tip first shows, only its size follows its text: it is drawn as it fades in.
    void DrawWidget() override;
    bool isDrawnForShowing() const { return !m_drawWaits; }
    // Places the tip at the point, kept inside the host's right and bottom edges, and fades
    // it in after the delay (at once for 0) for the duration.
    void showAt(const wxPoint& position, int duration, int delay);
    void hide();
    // The tip windows' name for the same.
    void hideTip() { hide(); }
    void fadeIn();
    void fadeOut() { startFade(false); }

    bool isPendingShow() const { return m_pendingShow; }
    int getDuration() const { return m_duration; }
    const wxTimer& getTipTimer() const { return m_timer; }

    // The tip's own timer: the delay, then the duration.
    void OnTimer(wxTimerEvent& event);

private:
    void OnMouse(wxMouseEvent& event);
    // The fade-in, drawn first if the tip has not been yet.
    void showNow();

    wxTimer m_timer;
    int m_duration = 0;
    bool m_pendingShow = true;
    // The tips of a page took about a millisecond of its building to draw, for tips few see.
    bool m_drawWaits = false;

    wxDECLARE_EVENT_TABLE();
};
