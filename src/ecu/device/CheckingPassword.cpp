/*
 * Acts on the password check's answer: a protected device has its serial number stored and is
 * reported without a state change, while an unprotected one goes on to fetching the firmware
 * information.
 */
#include "ecu/device/CheckingPassword.h"

#include "foundation/common/Logger.h"
#include "ecu/device/FetchingFirmwareInfo.h"
#include "ecu/device/QuorDeviceControllerFSM.h"

CheckingPassword::CheckingPassword(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}

void CheckingPassword::OnDeviceProtected(const wxString& serial)
{
    m_fsm->setSerialNumber(serial);
    m_fsm->postDeviceProtected();
}

void CheckingPassword::OnDeviceNotProtected(const wxString& /*serial*/)
{
    Logger::logMessage(0, "virtual void CheckingPassword::OnDeviceNotProtected() in line:%d ", __LINE__);
    m_fsm->fetchFirmwareInfo();
    m_fsm->changeState(new FetchingFirmwareInfo(m_fsm));
}
