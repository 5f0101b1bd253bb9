#include "ecu/device/QuorDeviceControllerFSM.h"

#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"
#include "ecu/device/BootMode.h"
#include "ecu/device/Connected.h"
#include "ecu/device/Detecting.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorDeviceControllerState.h"
#include "ecu/device/Resuming.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/ecuclients/PortScannerEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace
{
wxString className(const QuorDeviceControllerState& state)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(state).name(), nullptr, nullptr, &status);
    const wxString text = status == 0 && name ? wxString(name) : wxString(typeid(state).name());
    std::free(name);
    return text;
}
}

QuorDeviceControllerFSM::QuorDeviceControllerFSM(QuorDeviceController* controller)
    : m_state(nullptr), m_controller(controller)
{
    m_state = new Detecting(this);
}

QuorDeviceControllerFSM::~QuorDeviceControllerFSM()
{
    delete m_state;
}

void QuorDeviceControllerFSM::OnDeviceFound(PortScannerEvent& event)
{
    m_state->OnDeviceFound(event);
}

void QuorDeviceControllerFSM::OnDeviceNotFound()
{
    Logger::logMessage(0, "virtual void QuorDeviceControllerFSM::OnDeviceNotFound() in line:%d ", __LINE__);
    m_state->OnDeviceNotFound();
}

void QuorDeviceControllerFSM::OnFirmwareInfoFetched(const FirmwareInfo& info)
{
    Logger::logMessage(0, "virtual void QuorDeviceControllerFSM::OnFirmwareInfoFetched() in line:%d ", __LINE__);
    m_state->OnFirmwareInfoFetched(info);
}

void QuorDeviceControllerFSM::OnFirmwareDataSynced()
{
    m_state->OnFirmwareDataSynced();
}

void QuorDeviceControllerFSM::OnTimeout()
{
    m_state->OnTimeout();
}

void QuorDeviceControllerFSM::OnDeviceModeSelected(ECUInfo::EcuMode mode)
{
    m_state->OnDeviceModeSelected(mode);
}

void QuorDeviceControllerFSM::OnBaudrateChanged(size_t baudRate)
{
    m_state->OnBaudrateChanged(baudRate);
}

void QuorDeviceControllerFSM::OnDeviceProtected(const wxString& serial)
{
    m_state->OnDeviceProtected(serial);
}

void QuorDeviceControllerFSM::OnDeviceNotProtected(const wxString& serial)
{
    m_state->OnDeviceNotProtected(serial);
}

void QuorDeviceControllerFSM::OnBootStateDetected(const FirmwareInfo& info)
{
    m_state->OnBootStateDetected(info);
}

void QuorDeviceControllerFSM::changeState(QuorDeviceControllerState* state)
{
    // A state handing itself over again must not be freed.
    if (state == m_state)
        return;
    m_connected = dynamic_cast<Connected*>(state) != nullptr;
    m_bootMode = dynamic_cast<BootMode*>(state) != nullptr;
    delete m_state;
    m_state = state;
}

void QuorDeviceControllerFSM::resetToDetecting()
{
    changeState(new Detecting(this));
}

void QuorDeviceControllerFSM::resume(bool rereadPages)
{
    Logger::logMessage(0, "void QuorDeviceControllerFSM::resume() in line:%d current state: %s", __LINE__,
                       className(*m_state));
    changeState(new Resuming(this, rereadPages));
}

bool QuorDeviceControllerFSM::isConnected() const
{
    return m_connected;
}

bool QuorDeviceControllerFSM::isBootMode() const
{
    return m_bootMode;
}

void QuorDeviceControllerFSM::setDeviceType(int type)
{
    m_controller->m_deviceInfo.deviceType = type;
    m_controller->m_deviceInfo.firmwareInfo.setDevice(type);
}

void QuorDeviceControllerFSM::setDeviceMode(ECUInfo::EcuMode mode)
{
    m_controller->m_deviceInfo.deviceMode = mode;
}

void QuorDeviceControllerFSM::setBaudrate(size_t baudRate)
{
    m_controller->m_deviceInfo.serialConfig.setBaudRate(static_cast<int>(baudRate));
}

void QuorDeviceControllerFSM::setFirmwareInfo(const FirmwareInfo& info)
{
    m_controller->m_deviceInfo.firmwareInfo = info;
    Logger::logMessage(0, "void QuorDeviceControllerFSM::setFirmwareInfo() in line:%d version: %s", __LINE__,
                       info.getVersionString());
}

void QuorDeviceControllerFSM::setMegatuneConfigVersion(const FirmwareVersion& version)
{
    m_controller->m_megatuneConfig.firmwareVersion = version;
}

void QuorDeviceControllerFSM::setSerialNumber(const wxString& serial)
{
    m_controller->m_deviceInfo.firmwareInfo.setSerialNumber(serial);
}

DeviceInfo QuorDeviceControllerFSM::getDeviceInfo() const
{
    return m_controller->getDeviceInfo();
}

void QuorDeviceControllerFSM::countDeviceFound()
{
    m_controller->countDeviceFound();
}

void QuorDeviceControllerFSM::resetFlags()
{
    m_controller->resetFlags();
}

bool QuorDeviceControllerFSM::isSameDevice() const
{
    return m_controller->isSameDevice();
}

bool QuorDeviceControllerFSM::isSameBaudrate() const
{
    return m_controller->isSameBaudrate();
}

bool QuorDeviceControllerFSM::isDeviceReconnected() const
{
    return m_controller->isDeviceReconnected();
}

bool QuorDeviceControllerFSM::differsFromPreferredBaudRate() const
{
    return m_controller->differsFromPreferredBaudRate();
}

bool QuorDeviceControllerFSM::isSerial() const
{
    return m_controller->isSerial();
}

bool QuorDeviceControllerFSM::shouldLeaveBootMode() const
{
    return m_controller->shouldLeaveBootMode();
}

void QuorDeviceControllerFSM::deviceNotFound()
{
    m_controller->deviceNotFound();
}

void QuorDeviceControllerFSM::onConnectionLost()
{
    m_controller->onConnectionLost();
}

void QuorDeviceControllerFSM::postDeviceFound()
{
    m_controller->postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_FOUND);
}

void QuorDeviceControllerFSM::postDeviceProtected()
{
    m_controller->postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_PROTECTED);
}

void QuorDeviceControllerFSM::postDeviceReconnected()
{
    m_controller->postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_RECONNECTED);
}

void QuorDeviceControllerFSM::postCannotLeaveBootMode()
{
    m_controller->postEvent(QuorDeviceControllerEvent::QDC_EVENT_CANNOT_LEAVE_BOOT_MODE);
}

void QuorDeviceControllerFSM::postBaudRateChanged()
{
    m_controller->postBaudRateChanged();
}

void QuorDeviceControllerFSM::postStartResuming()
{
    m_controller->postEvent(QuorDeviceControllerEvent::QDC_EVENT_START_RESUMING);
}

void QuorDeviceControllerFSM::postResumed()
{
    m_controller->postEvent(QuorDeviceControllerEvent::QDC_EVENT_RESUMED);
}

void QuorDeviceControllerFSM::startDetectingTimer()
{
    m_controller->startDetectingTimer();
}

void QuorDeviceControllerFSM::detectBootState()
{
    m_controller->detectBootState();
}

void QuorDeviceControllerFSM::selectMegatuneMode()
{
    m_controller->selectMegatuneMode();
}

void QuorDeviceControllerFSM::changeToPreferredBaudRate()
{
    m_controller->changeToPreferredBaudRate();
}

void QuorDeviceControllerFSM::restorePreviousBaudRate()
{
    m_controller->restorePreviousBaudRate();
}

void QuorDeviceControllerFSM::checkPassword()
{
    m_controller->checkPassword();
}

void QuorDeviceControllerFSM::fetchFirmwareInfo()
{
    m_controller->fetchFirmwareInfo();
}

bool QuorDeviceControllerFSM::startSync()
{
    return m_controller->startSync();
}

void QuorDeviceControllerFSM::startConnected()
{
    m_controller->startConnected();
}

void QuorDeviceControllerFSM::startMegatune()
{
    m_controller->startMegatune();
}

void QuorDeviceControllerFSM::readAllPages()
{
    m_controller->readAllPages();
}

void QuorDeviceControllerFSM::OnInputEvent(InputEvent& event)
{
    // Not skipped: while bound, no packet travels the normal input path.
    if (m_controller->handlePageReadPacket(event))
        m_state->OnPageReadFinished(event);
}
