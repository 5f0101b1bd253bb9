/*
 * Leads a found device step by step to the point where its password is checked or its firmware
 * info is fetched. Each handler takes one result, records it in m_fsm and starts the next step
 * there, whose answer comes back as another handler call. A device found in Boot mode can thus
 * pass through OnDeviceFound, OnBootStateDetected, OnDeviceModeSelected and OnBaudrateChanged, the
 * last two meeting in continueDetection. m_pending is set before a step starts, so that OnTimeout
 * can tell which one failed.
 */
#include "ecu/device/Detecting.h"

#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/BootMode.h"
#include "ecu/device/CheckingPassword.h"
#include "ecu/device/FetchingFirmwareInfo.h"
#include "ecu/device/QuorDeviceControllerFSM.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/ecuclients/PortScannerEvent.h"

namespace
{
// Modes the detector reports that the mode selector can leave for the run-time mode.
const int kUnnamedMode = 17;
}

Detecting::Detecting(QuorDeviceControllerFSM* fsm) : QuorDeviceControllerState(fsm), m_pending(PENDING_SCAN)
{
}

void Detecting::OnDeviceFound(PortScannerEvent& event)
{
    const int type = event.m_deviceType;
    const int mode = event.m_deviceMode;
    const int rate = event.m_baudRate;
    Logger::logMessage(0, "virtual void Detecting::OnDeviceFound() in line:%d device: %s, deviceMode: %s, baudrate: %d",
                       __LINE__, ECUInfo::deviceTypeToString(type), ECUInfo::deviceModeToString(mode), rate);
    Logger::logMessage(0, "virtual void Detecting::OnDeviceFound() in line:%d m_fsm: %p", __LINE__,
                       static_cast<void*>(m_fsm));
    m_fsm->setDeviceType(type);
    m_fsm->setDeviceMode(toMode(mode));
    m_fsm->setBaudrate(static_cast<size_t>(rate));
    m_fsm->countDeviceFound();
    // Goes by the reported number, not by the toMode result kept in m_fsm, so 17 can have a case
    // of its own.
    switch (mode)
    {
    case ECUInfo::Boot:
        m_pending = PENDING_BOOT_STATE;
        m_fsm->detectBootState();
        return;
    case ECUInfo::Megatune:
        // No mode switch is needed here, so m_pending keeps its value unless the baud rate has to
        // change.
        continueDetection();
        return;
    case ECUInfo::Man:
    case kUnnamedMode:
        m_pending = PENDING_MODE_CHANGE;
        m_fsm->selectMegatuneMode();
        return;
    default:
        // Nothing here can take the device on; scan again rather than stall.
        Logger::logMessage(0, "virtual void Detecting::OnDeviceFound() in line:%d UNHANDLED DEVICE_MODE: %s", __LINE__,
                           ECUInfo::deviceModeToString(mode));
        m_pending = PENDING_SCAN;
        m_fsm->startDetectingTimer();
        return;
    }
}

void Detecting::OnDeviceNotFound()
{
    m_fsm->deviceNotFound();
}

void Detecting::OnTimeout()
{
    // Only a device that would not leave its boot loader is reported as such, and it stays
    // where it is; any other failure is a lost device, found again by the next scan.
    if (m_pending == PENDING_LEAVE_BOOT)
    {
        m_fsm->postCannotLeaveBootMode();
        return;
    }
    m_fsm->onConnectionLost();
}

void Detecting::OnDeviceModeSelected(ECUInfo::EcuMode mode)
{
    m_fsm->setDeviceMode(mode);
    continueDetection();
}

void Detecting::OnBaudrateChanged(size_t baudRate)
{
    // Recorded before continueDetection runs its baud rate check again; the password or firmware
    // step follows only when that check asks for no further change.
    m_fsm->setBaudrate(baudRate);
    continueDetection();
}

void Detecting::OnBootStateDetected(const FirmwareInfo& info)
{
    Logger::logMessage(0, "virtual void Detecting::OnBootStateDetected() in line:%d bootloader: %s, bootfile: %s",
                       __LINE__, ECUInfo::bootloaderTypeToString(info.getBootloaderVersion()),
                       ECUInfo::bootFileTypeToString(static_cast<int>(info.getBootFileType())));
    // Stored before shouldLeaveBootMode is asked and before BootMode takes over, so that the info
    // is in place for both.
    m_fsm->setFirmwareInfo(info);
    if (m_fsm->shouldLeaveBootMode())
    {
        m_pending = PENDING_LEAVE_BOOT;
        m_fsm->selectMegatuneMode();
        return;
    }
    // The device stays in its boot loader, so detection ends here without the baud rate and
    // password steps of continueDetection.
    m_fsm->postDeviceFound();
    m_fsm->changeState(new BootMode(m_fsm));
}

void Detecting::continueDetection()
{
    // Both conditions must hold: a differing rate on a link that is not serial is left as it is.
    // After a change, OnBaudrateChanged enters this method again.
    if (m_fsm->differsFromPreferredBaudRate() && m_fsm->isSerial())
    {
        m_pending = PENDING_BAUD_RATE;
        m_fsm->changeToPreferredBaudRate();
        return;
    }
    // Type 1 goes straight to the password check; any other type has its firmware info fetched
    // instead.
    if (m_fsm->getDeviceInfo().deviceType == 1)
    {
        m_fsm->checkPassword();
        m_fsm->changeState(new CheckingPassword(m_fsm));
        return;
    }
    m_fsm->fetchFirmwareInfo();
    m_fsm->changeState(new FetchingFirmwareInfo(m_fsm));
}
