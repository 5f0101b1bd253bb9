#pragma once

#include "toolkit/bitmapcanvas/WindowTipperAgg.h"

#include <wx/timer.h>

#include <vector>

// A tip whose timer the test fires itself: it keeps every time asked for, and the timer runs
// from a start until it fires or is stopped.
class SteppedTipper : public WindowTipperAgg
{
public:
    explicit SteppedTipper(wxWindow* parent) : WindowTipperAgg(parent, -1, wxDefaultPosition) {}

    // The time ran out; false when no timer ran.
    bool fire()
    {
        if (!running)
            return false;
        running = false;
        wxTimer timer;
        wxTimerEvent event(timer);
        OnTimer(event);
        return true;
    }

    std::vector<int> started;
    bool running = false;

protected:
    void startTimer(int milliseconds) override
    {
        started.push_back(milliseconds);
        running = true;
    }
    void stopTimer() override { running = false; }
};
