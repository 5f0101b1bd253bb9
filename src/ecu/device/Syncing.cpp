/*
 * Moves on to Connected once the firmware data is synced, calling startConnected first, and treats
 * a timeout as a lost connection.
 */
#include "ecu/device/Syncing.h"

#include "ecu/device/Connected.h"
#include "ecu/device/QuorDeviceControllerFSM.h"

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
