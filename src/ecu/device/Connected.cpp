#include "ecu/device/Connected.h"

#include "ecu/device/CheckingPassword.h"
#include "ecu/device/QuorDeviceControllerFSM.h"

Connected::Connected(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}

void Connected::OnTimeout()
{
    m_fsm->onConnectionLost();
}

void Connected::OnDeviceModeSelected(ECUInfo::EcuMode mode)
{
    // The record keeps what the selector reported; a device that did not reach the run-time
    // mode is not connected any more.
    m_fsm->setDeviceMode(mode);
    if (mode != ECUInfo::Megatune)
    {
        m_fsm->onConnectionLost();
        return;
    }
    if (m_fsm->differsFromPreferredBaudRate())
    {
        m_fsm->changeToPreferredBaudRate();
        return;
    }
    m_fsm->checkPassword();
    m_fsm->changeState(new CheckingPassword(m_fsm));
}

void Connected::OnBaudrateChanged(size_t baudRate)
{
    m_fsm->setBaudrate(baudRate);
    m_fsm->postBaudRateChanged();
}
