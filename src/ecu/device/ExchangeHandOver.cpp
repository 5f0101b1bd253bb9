/*
 * Delays a step until the controller's driver has stopped running, by polling it with a timer, and
 * lets a caller stop or remove a client only while that client is still the installed one. A
 * missing controller or driver counts as idle.
 */
#include "ecu/device/ExchangeHandOver.h"

#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/eculink/CommunicationController2.h"

ExchangeHandOver::ExchangeHandOver(QuorDeviceControllerBase* controller) : m_controller(controller), m_timer(this)
{
    Bind(wxEVT_TIMER, &ExchangeHandOver::OnPoll, this);
}

ExchangeHandOver::~ExchangeHandOver()
{
    m_timer.Stop();
}

// Runs the step before returning when the driver is idle. Otherwise the step waits for OnPoll and
// replaces one already waiting, so only the latest runs.
void ExchangeHandOver::whenIdle(const std::function<void()>& step)
{
    if (!driverBusy())
    {
        m_timer.Stop();
        m_step = nullptr;
        if (step)
            step();
        return;
    }
    m_step = step;
    if (!m_timer.IsRunning())
        m_timer.Start(kPollMs);
}

void ExchangeHandOver::cancel()
{
    m_timer.Stop();
    m_step = nullptr;
}

// Another client may have taken the link meanwhile; comparing the pointers keeps stopClient and
// releaseClient from touching it.
bool ExchangeHandOver::stillInstalled(CommunicationControllerClient* installed) const
{
    return m_controller && installed && m_controller->getCommunicationClient() == installed;
}

void ExchangeHandOver::stopClient(CommunicationControllerClient* installed)
{
    if (!stillInstalled(installed))
        return;
    if (CommunicationController2* driver = m_controller->getCommunicationController())
        driver->stop();
}

void ExchangeHandOver::releaseClient(CommunicationControllerClient* installed)
{
    if (!stillInstalled(installed))
        return;
    // The driver is stopped before its client is taken away.
    stopClient(installed);
    m_controller->setCommunicationClient(nullptr);
}

bool ExchangeHandOver::driverBusy() const
{
    const CommunicationController2* driver = m_controller ? m_controller->getCommunicationController() : nullptr;
    return driver && driver->isRunning();
}

void ExchangeHandOver::OnPoll(wxTimerEvent&)
{
    if (driverBusy())
        return;
    m_timer.Stop();
    std::function<void()> step;
    // Moved out before the call, since the step may call whenIdle or cancel, which overwrite
    // m_step while it would still be running.
    step.swap(m_step);
    if (step)
        step();
}
