#pragma once

#include <wx/event.h>

#include <deque>
#include <functional>

// Steps run one at each turn of the event loop, in the order they were added, so that the
// window paints and takes input between long ones: each waits for the loop's idle time, when
// the timers, input and paints that were due have had their turn. A step that runs a modal
// loop sees no other step run inside it.
class LoopTurnSteps : public wxEvtHandler
{
public:
    LoopTurnSteps();
    ~LoopTurnSteps() override;

    void add(std::function<void()> step);
    bool isPending() const { return !m_steps.empty(); }
    // Drops the steps still waiting.
    void clear();

private:
    void onIdle(wxIdleEvent& event);

    std::deque<std::function<void()>> m_steps;
    bool m_running = false;
};
