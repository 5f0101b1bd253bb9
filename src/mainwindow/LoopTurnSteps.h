#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <deque>
#include <functional>

// Steps run one at each turn of the event loop, in the order they were added, so that the
// window paints and takes input between long ones. A step that runs a modal loop sees no
// other step run inside it.
class LoopTurnSteps : public wxEvtHandler
{
public:
    LoopTurnSteps();

    void add(std::function<void()> step);
    bool isPending() const { return !m_steps.empty(); }
    // Drops the steps still waiting.
    void clear();

private:
    void runNext();

    std::deque<std::function<void()>> m_steps;
    wxTimer m_timer;
    bool m_running = false;
};
