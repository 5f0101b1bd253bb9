#include "device/Syncing.h"

#include "device/Connected.h"
#include "device/QuorDeviceControllerFSM.h"

Syncing::Syncing(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}

void Syncing::OnFirmwareDataSynced()
{
    m_fsm->startConnected();
    m_fsm->changeState(new Connected(m_fsm));
}

void Syncing::OnTimeout()
{
    m_fsm->onConnectionLost();
}
