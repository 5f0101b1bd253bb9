/*
 * Brings a returned link back to Connected in up to three steps, each ending in a callback: the
 * scan result, a mode switch when isSameDevice fails, and a baud rate switch when isSameBaudrate
 * fails. Steps that are not needed are skipped, and takeBack finishes either at once or after a
 * page read. A scan that finds nothing, or a timeout, gives the connection up as lost.
 */
#include "ecu/device/Resuming.h"

#include "foundation/common/Logger.h"
#include "ecu/device/Connected.h"
#include "ecu/device/QuorDeviceControllerFSM.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/ecuclients/PortScannerEvent.h"

Resuming::Resuming(QuorDeviceControllerFSM* fsm, bool rereadPagesFlag)
    : QuorDeviceControllerState(fsm), rereadPages(rereadPagesFlag)
{
}

void Resuming::OnDeviceFound(PortScannerEvent& event)
{
    const int type = event.m_deviceType;
    const int mode = event.m_deviceMode;
    const int rate = event.m_baudRate;
    m_fsm->setDeviceType(type);
    m_fsm->setDeviceMode(toMode(mode));
    m_fsm->setBaudrate(static_cast<size_t>(rate));
    Logger::logMessage(0, "virtual void Resuming::OnDeviceFound() in line:%d Device: %s\nDeviceMode: %s\nBaudrate: %d",
                       __LINE__, ECUInfo::deviceTypeToString(type), ECUInfo::deviceModeToString(mode), rate);
    if (!m_fsm->isSameDevice())
    {
        // The state stays Resuming; OnDeviceModeSelected carries on from here and makes the rate
        // check that this return skips.
        m_fsm->selectMegatuneMode();
        return;
    }
    if (!m_fsm->isSameBaudrate())
    {
        m_fsm->restorePreviousBaudRate();
        return;
    }
    takeBack();
}

void Resuming::OnDeviceNotFound()
{
    Logger::logMessage(0, "virtual void Resuming::OnDeviceNotFound() in line:%d ", __LINE__);
    m_fsm->onConnectionLost();
}

void Resuming::OnTimeout()
{
    m_fsm->onConnectionLost();
}

void Resuming::OnDeviceModeSelected(ECUInfo::EcuMode mode)
{
    m_fsm->setDeviceMode(mode);
    if (!m_fsm->isSameBaudrate())
    {
        m_fsm->restorePreviousBaudRate();
        return;
    }
    takeBack();
}

void Resuming::OnBaudrateChanged(size_t baudRate)
{
    m_fsm->setBaudrate(baudRate);
    takeBack();
}

void Resuming::OnPageReadFinished(InputEvent& /*event*/)
{
    m_fsm->postResumed();
    m_fsm->changeState(new Connected(m_fsm));
}

void Resuming::takeBack()
{
    // With rereadPages set nothing is posted yet: OnPageReadFinished posts the resumed event and
    // changes the state once the pages are in.
    if (rereadPages)
    {
        m_fsm->readAllPages();
        return;
    }
    m_fsm->startMegatune();
    m_fsm->postResumed();
    m_fsm->changeState(new Connected(m_fsm));
}
