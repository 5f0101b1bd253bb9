#include "mainwindow/LoopTurnSteps.h"

LoopTurnSteps::LoopTurnSteps() : m_timer(this)
{
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { runNext(); }, m_timer.GetId());
}

void LoopTurnSteps::add(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
    if (!m_running && !m_timer.IsRunning())
        m_timer.StartOnce(1);
}

void LoopTurnSteps::clear()
{
    m_steps.clear();
    m_timer.Stop();
}

void LoopTurnSteps::runNext()
{
    if (m_running || m_steps.empty())
        return;
    std::function<void()> step = std::move(m_steps.front());
    m_steps.pop_front();
    m_running = true;
    try
    {
        step();
    }
    catch (...)
    {
        m_running = false;
        throw;
    }
    m_running = false;
    // Only now: a modal loop inside the step would have run the next one under it.
    if (!m_steps.empty())
        m_timer.StartOnce(1);
}
