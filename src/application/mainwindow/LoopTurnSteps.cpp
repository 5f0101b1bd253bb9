/*
 * Queues callables and runs one per idle event of the application, asking for another idle event
 * while more wait.
 */
#include "application/mainwindow/LoopTurnSteps.h"

#include <wx/app.h>

LoopTurnSteps::LoopTurnSteps()
{
    if (wxTheApp)
        wxTheApp->Bind(wxEVT_IDLE, &LoopTurnSteps::onIdle, this);
}

LoopTurnSteps::~LoopTurnSteps()
{
    if (wxTheApp)
        wxTheApp->Unbind(wxEVT_IDLE, &LoopTurnSteps::onIdle, this);
}

void LoopTurnSteps::add(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
    // Without this, a step added while the loop sleeps would wait for some other event.
    wxWakeUpIdle();
}

void LoopTurnSteps::clear()
{
    m_steps.clear();
}

void LoopTurnSteps::onIdle(wxIdleEvent& event)
{
    event.Skip();
    // Inside a step's own modal loop the next one waits for the step to end.
    if (m_running || m_steps.empty())
        return;
    // Taken off the queue before it runs, so the step itself may call add() or clear().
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
    if (!m_steps.empty())
        event.RequestMore();
}
