/*
 * Reacts to the outcome of the access password check: a protected device is announced through the
 * state machine, an unprotected one moves on to reading the firmware identity.
 */
#include "device/CheckingPassword.h"

#include "common/Logger.h"
#include "device/FetchingFirmwareInfo.h"
#include "device/QuorDeviceControllerFSM.h"

CheckingPassword::CheckingPassword(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}

void CheckingPassword::OnDeviceProtected(const wxString& serial)
{
    // The serial number is stored before the announcement, so whoever handles it can already read
    // it.
    m_fsm->setSerialNumber(serial);
    m_fsm->postDeviceProtected();
}

void CheckingPassword::OnDeviceNotProtected(const wxString& /*serial*/)
{
    Logger::logMessage(0, "virtual void CheckingPassword::OnDeviceNotProtected() in line:%d ", __LINE__);
    m_fsm->fetchFirmwareInfo();
    m_fsm->changeState(new FetchingFirmwareInfo(m_fsm));
}
