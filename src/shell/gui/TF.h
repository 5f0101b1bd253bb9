#pragma once

#include "toolkit/bitmapcanvas/bcParentFrame.h"

class bcScrollBar;
class wxScrollEvent;

// A developer frame of the canvas toolkit: the position of its drawn scroll bar is logged
// while the thumb is dragged.
class TF : public bcParentFrame
{
public:
    enum
    {
        // A drawn widget's id, so not bound by the toolkit's window id range.
        ID_SCROLL_BAR = 33333
    };

    explicit TF(wxWindow* parent);

    bcScrollBar* getScrollBar() const { return m_scrollBar; }

protected:
    void OnSpin(wxScrollEvent& event);

private:
    bcScrollBar* m_scrollBar = nullptr;

    wxDECLARE_EVENT_TABLE();
};
