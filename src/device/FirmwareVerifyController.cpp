/*
 * Verifies or uploads a firmware image, bringing the device into its boot loader first when
 * needed. Both requests go through start(), which stores the image and the kind of job, then
 * either starts the task or installs a mode selector whose callback starts it. Results are queued
 * for the target, and a failed mode switch is reported to it as a timeout.
 */
#include "device/FirmwareVerifyController.h"

#include "common/Logger.h"
#include "config/FirmwareInfo.h"
#include "device/DeviceModeSelectorHelper.h"
#include "device/QuorDeviceControllerBase.h"
#include "ecuclients/DeviceModeSelector.h"
#include "eculink/CommunicationEvent.h"
#include "eculink/ECUInfo.h"
#include "events/FirmwareUploadEvent.h"
#include "events/FirmwareVerifyEvent.h"
#include "flashclients/FirmwareUploader.h"
#include "flashclients/FirmwareVerifier.h"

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
    // Only the pointer is kept, and startTask() may use it much later, after the mode switch. The
    // image must therefore stay alive until the job has ended.
    m_image = image;
    m_upload = upload;
    if (!m_controller)
        return;
    // A device already in boot mode needs no selector, so the task starts within this call.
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
        // An upload needs the controller's firmware information to be present at this point,
        // because the boot file type is taken from it. Verifying does without it.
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

// Reached through the selector that start() installs, so m_controller is set by then. The image
// and the job kind still hold what start() stored.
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
    // The event is cloned into the target's queue, so it is handled after this callback has
    // returned. Without a target the result is dropped.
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

// Shared by a real timeout and by a switch that ended in the wrong mode; the target cannot tell
// the two apart from the event type, only the log does.
void FirmwareVerifyController::postTimeout()
{
    if (!m_target)
        return;
    CommunicationEvent event(CommunicationEvent::TIMEOUT);
    event.SetEventObject(this);
    m_target->AddPendingEvent(event);
}
