/*
 * Reports a timeout without leaving the state; a selected mode is stored, the firmware information
 * requested and the state replaced.
 */
#include "ecu/device/BootMode.h"

#include "ecu/device/FetchingFirmwareInfo.h"
#include "ecu/device/QuorDeviceControllerFSM.h"

BootMode::BootMode(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}

void BootMode::OnTimeout()
{
    m_fsm->postCannotLeaveBootMode();
}

void BootMode::OnDeviceModeSelected(ECUInfo::EcuMode mode)
{
    m_fsm->setDeviceMode(mode);
    m_fsm->fetchFirmwareInfo();
    m_fsm->changeState(new FetchingFirmwareInfo(m_fsm));
}
