#include "ecu/device/FirmwareVerifyController.h"

#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/DeviceModeSelectorHelper.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/ECUInfo.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "ecu/flashclients/FirmwareUploader.h"
#include "ecu/flashclients/FirmwareVerifier.h"

wxIMPLEMENT_DYNAMIC_CLASS(FirmwareVerifyController, wxEvtHandler);

FirmwareVerifyController::FirmwareVerifyController()
    : m_controller(nullptr), m_target(nullptr), m_image(nullptr), m_upload(false)
{
}

FirmwareVerifyController::FirmwareVerifyController(QuorDeviceControllerBase* controller, wxEvtHandler* target)
    : m_controller(controller), m_target(target), m_image(nullptr), m_upload(false)
{
}

FirmwareVerifyController::~FirmwareVerifyController() = default;

void FirmwareVerifyController::verify(FirmwareData* image)
{
    start(image, false);
}

void FirmwareVerifyController::upload(FirmwareData* image)
{
    start(image, true);
}

void FirmwareVerifyController::start(FirmwareData* image, bool upload)
{
    m_image = image;
    m_upload = upload;
    if (!m_controller)
        return;
    if (m_controller->getDeviceMode() == ECUInfo::Boot)
    {
        startTask();
        return;
    }
    const bool altBootEntry = DeviceModeSelectorHelper::usesAltBootEntry(*m_controller);
    m_controller->setCommunicationClient(new DeviceModeSelector(
        this, this, m_controller->getCommunicationBase(), *m_controller->getBaudrates(),
        static_cast<ECUInfo::EcuMode>(m_controller->getDeviceMode()), ECUInfo::Boot, nullptr, altBootEntry));
    m_controller->startCommunication();
}

void FirmwareVerifyController::startTask()
{
    CommunicationControllerClient* client = nullptr;
    if (m_upload)
    {
        const FirmwareInfo info = *m_controller->getFirmwareInfo();
        client = new FirmwareUploader(this, this, m_image, static_cast<int>(info.getBootFileType()));
    }
    else
    {
        client = new FirmwareVerifier(this, this, m_image);
    }
    // From the selector's finish this deletes the selector, which touches nothing of itself
    // after telling us.
    m_controller->setCommunicationClient(client);
    m_controller->startCommunication();
}

void FirmwareVerifyController::OnDeviceModeSelected(ECUInfo::EcuMode mode)
{
    if (mode == ECUInfo::Boot)
    {
        startTask();
        return;
    }
    Logger::logMessage(0, "%s in line:%d the device went to %s, not to the boot loader", __PRETTY_FUNCTION__,
                       __LINE__, ECUInfo::deviceModeToString(mode));
    // The job cannot go on; whoever waits for it must hear so.
    postTimeout();
}

void FirmwareVerifyController::OnFirmwareVerifyEvent(FirmwareVerifyEvent& event)
{
    if (m_target)
        m_target->AddPendingEvent(event);
}

void FirmwareVerifyController::OnFirmwareUploaderEvent(FirmwareUploadEvent& event)
{
    if (m_target)
        m_target->AddPendingEvent(event);
}

void FirmwareVerifyController::OnTimeout()
{
    Logger::logMessage(0, "%s in line:%d ", __PRETTY_FUNCTION__, __LINE__);
    postTimeout();
}

void FirmwareVerifyController::postTimeout()
{
    if (!m_target)
        return;
    CommunicationEvent event(CommunicationEvent::TIMEOUT);
    event.SetEventObject(this);
    m_target->AddPendingEvent(event);
}
