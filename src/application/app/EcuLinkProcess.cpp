#include "application/app/EcuLinkProcess.h"

#include "ecu/device/QuorTuneControllerIF.h"

EcuLinkProcess::EcuLinkProcess(QuorTuneControllerIF& controller) : m_controller(controller) {}

void EcuLinkProcess::start(int)
{
    if (m_startGuard && !m_startGuard())
        return;
    m_controller.connectDevice();
}

void EcuLinkProcess::stop()
{
    // A controller that is already stopped would only report its stop again.
    if (m_controller.isDeviceRunning())
        m_controller.disconnectDevice();
}

bool EcuLinkProcess::isRunning() const
{
    return m_linked;
}
