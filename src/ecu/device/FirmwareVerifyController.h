#pragma once

#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/eculink/TimeoutListener.h"
#include "ecu/flashclients/FirmwareUploaderListener.h"
#include "ecu/flashclients/FirmwareVerifierListener.h"

#include <wx/event.h>

class FirmwareData;
class QuorDeviceControllerBase;

// Runs a firmware upload or verify on the device controller's link: first a switch into the
// boot loader unless the device is there, then the uploader or verifier. Their events reach
// the target unchanged, on the GUI thread; a failed switch or exchange reaches it as a
// CommunicationEvent TIMEOUT whose event object is this controller.
class FirmwareVerifyController : public wxEvtHandler,
                                 public DeviceModeSelectorListener,
                                 public FirmwareVerifierListener,
                                 public FirmwareUploaderListener,
                                 public TimeoutListener
{
public:
    FirmwareVerifyController();
    // Neither is owned.
    FirmwareVerifyController(QuorDeviceControllerBase* controller, wxEvtHandler* target);
    ~FirmwareVerifyController() override;

    // The image is not owned and must stay unchanged until the job has ended.
    void verify(FirmwareData* image);
    void upload(FirmwareData* image);

    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnFirmwareVerifyEvent(FirmwareVerifyEvent& event) override;
    void OnFirmwareUploaderEvent(FirmwareUploadEvent& event) override;
    void OnTimeout() override;

    bool isUpload() const { return m_upload; }

private:
    void start(FirmwareData* image, bool upload);
    // The uploader or the verifier for the stored image.
    void startTask();
    void postTimeout();

    QuorDeviceControllerBase* m_controller;
    wxEvtHandler* m_target;
    FirmwareData* m_image;
    bool m_upload;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(FirmwareVerifyController);
};
