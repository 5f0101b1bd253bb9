#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "foundation/geometry/wxRealRect.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/mousestate.h>
#include <wx/timer.h>

#include <cstdint>

// A drawn scroll bar: an arrow button at each end, the track between them and a thumb as long
// as the page is to the range. Mouse only; arrow and page steps repeat while the left button
// is held, and every change made with the mouse goes out as a wxScrollEvent.
//
// Colours by property id, the widget's own values only (no theme).
class bcScrollBar : public BitmapCanvasWidgetBase
{
public:
    enum : unsigned
    {
        PROP_TRACK_COLOUR = 0,
        // The thumb and the arrow buttons.
        PROP_THUMB_COLOUR = 1,
        // The arrows, the thumb's outline and its grip.
        PROP_ARROW_COLOUR = 2
    };

    bcScrollBar(BitmapCanvasParentBase* parent, int id, const wxPoint& position, const wxSize& size, long style);
    ~bcScrollBar() override = default;

    void Create(BitmapCanvasParentBase* parent, int id, const wxPoint& position, const wxSize& size, long style);

    int GetRange() const { return m_range; }
    int GetPageSize() const { return m_pageSize; }
    int GetThumbPosition() const { return m_position; }
    // The thumb length in pixels of the last drawing; 0 while there is no thumb to draw.
    int GetThumbSize() const { return m_thumbSize; }
    int getOrientation() const { return m_orientation; }
    const wxRealRect& getThumbRect() const { return m_thumbRect; }
    double getButtonSize() const { return m_buttonSize; }
    double getTrackLength() const { return m_trackLength; }
    bool isFirstArrowPressed() const { return m_firstArrowPressed; }
    bool isSecondArrowPressed() const { return m_secondArrowPressed; }
    bool isDragging() const { return m_dragging; }

    void SetThumbPosition(int position);
    // The thumb size is not taken: the thumb's length follows from page size and range.
    // Negative range and page become 0, the position is held within the range, and the bar
    // repaints.
    virtual void SetScrollbar(int position, int thumbSize, int range, int pageSize);

    void DrawWidget() override;

    static const int REPEAT_TIMER_ID;
    static constexpr int FIRST_REPEAT_MS = 300;
    static constexpr int ARROW_REPEAT_MS = 40;
    static constexpr int PAGE_REPEAT_MS = 50;

protected:
    void OnMouse(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);
    // One firing of the repeat timer: while the left button is held, the step of the zone
    // under the pointer again.
    void repeatStep();

    // The repeat timer and the pointer, replaceable so that a test can step time itself.
    virtual void startRepeat(int ms);
    virtual void stopRepeat();
    virtual bool isRepeatRunning() const;
    virtual wxMouseState pointerState() const;

private:
    // The highest position; 0 for an empty range.
    int lastPosition() const;
    void drawThumb(wxAgg2& context, double t, const wxColour& thumb, const wxColour& arrow);
    void post(wxEventType type, int position);
    void restartArrowRepeat();
    // Mouse handling by part of the bar; each answers whether the event is done with.
    void dropUnseenRelease(const wxMouseEvent& event);
    bool mouseOnFirstArrow(wxMouseEvent& event);
    bool mouseOnSecondArrow(wxMouseEvent& event);
    // step -1 for the arrow towards the first position, 1 for the one towards the last.
    bool mouseOnArrow(wxMouseEvent& event, const wxRealRect& arrow, bool& pressed, int step);
    bool mouseOnThumb(const wxMouseEvent& event);
    bool mouseOnTrack(const wxMouseEvent& event);
    void computeThumb(double& start, double& end);

    int m_orientation = wxHORIZONTAL;
    int m_range = 10;
    int m_pageSize = 1;
    int m_position = 0;
    int m_thumbSize = 0;
    wxTimer m_repeatTimer;
    double m_buttonSize = 0.0;
    double m_trackLength = 0.0;
    bool m_firstArrowPressed = false;
    bool m_secondArrowPressed = false;
    bool m_paging = false;
    uint8_t m_pageDirection = 0;
    bool m_dragging = false;
    wxRealRect m_thumbRect;

    wxDECLARE_EVENT_TABLE();
};
