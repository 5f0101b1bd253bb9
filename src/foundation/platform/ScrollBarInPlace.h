#pragma once

class wxScrollBar;

// Under GTK 3 a scroll bar's new position, thumb or range makes its range widget queue a
// resize up to the top-level window: the whole window is laid out again, and the scrolled
// windows on the way paint everything they hold again. A bar's size never hangs on those
// values, so here only the bar itself is placed and drawn again. A theme with stepper arrows,
// whose look follows the position at the ends, gets the toolkit's own way.
class ScrollBarInPlace
{
public:
    // As wxScrollBar::SetScrollbar, with what the bar reports afterwards the same.
    static void set(wxScrollBar* bar, int position, int thumbSize, int range, int pageSize);
};
