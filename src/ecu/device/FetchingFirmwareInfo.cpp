#include "ecu/device/FetchingFirmwareInfo.h"

#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"
#include "ecu/device/Connected.h"
#include "ecu/device/QuorDeviceControllerFSM.h"
#include "ecu/device/Syncing.h"

FetchingFirmwareInfo::FetchingFirmwareInfo(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm)
{
}

void FetchingFirmwareInfo::OnFirmwareInfoFetched(const FirmwareInfo& info)
{
    m_fsm->setFirmwareInfo(info);
    m_fsm->setMegatuneConfigVersion(info.getVersion());
    if (m_fsm->isDeviceReconnected())
    {
        Logger::logMessage(0, "virtual void FetchingFirmwareInfo::OnFirmwareInfoFetched() in line:%d "
                              "same firmware again: reading the pages",
                           __LINE__);
        m_fsm->readAllPages();
        return;
    }
    Logger::logMessage(0, "virtual void FetchingFirmwareInfo::OnFirmwareInfoFetched() in line:%d "
                          "new firmware: synchronising",
                       __LINE__);
    // A firmware without a description is not read; the controller has put the state machine
    // back to detecting, which freed this state.
    if (!m_fsm->startSync())
        return;
    m_fsm->changeState(new Syncing(m_fsm));
}

void FetchingFirmwareInfo::OnTimeout()
{
    m_fsm->onConnectionLost();
}

void FetchingFirmwareInfo::OnPageReadFinished(InputEvent& /*event*/)
{
    m_fsm->resetFlags();
    m_fsm->postDeviceReconnected();
    m_fsm->changeState(new Connected(m_fsm));
}
