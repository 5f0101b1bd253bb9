#pragma once

#include "ecu/device/ConfigDownloadListener.h"
#include "ecu/device/VoruPacketReceiver.h"
#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/TimeoutListener.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <atomic>

class CommunicationControllerClient;
class QuorDeviceControllerBase;

// Runs one download of the ECU's configuration text on the device controller's link: puts
// the ECU into Man mode when it is elsewhere, runs a ConfigDownloader and posts every line
// (type 140) and the end (type 143) to the event handler as InputEvents; any failure, of the
// mode switch or of the download, as one CommunicationEvent TIMEOUT with this controller as
// its object. The caller stops the device controller's exchange before each start.
//
// start runs on the GUI thread, the listener calls on the worker thread; the client that
// follows the mode switch is installed from the GUI thread once the switch's worker has
// ended, since installing deletes the client that is still finishing. When another client has
// taken the link meanwhile (the device restarted its detection), the download is over: it is
// dropped without a report, as a stopped exchange is.
class ConfigDownloadController : public wxEvtHandler,
                                 public VoruPacketReceiver,
                                 public DeviceModeSelectorListener,
                                 public ConfigDownloadListener,
                                 public TimeoutListener
{
public:
    ConfigDownloadController();
    // Neither is owned.
    ConfigDownloadController(QuorDeviceControllerBase* deviceController, wxEvtHandler* eventHandler);
    ~ConfigDownloadController() override;

    ConfigDownloadController(const ConfigDownloadController&) = delete;
    ConfigDownloadController& operator=(const ConfigDownloadController&) = delete;

    void setDeviceController(QuorDeviceControllerBase* deviceController) { m_deviceController = deviceController; }
    void setEventHandler(wxEvtHandler* eventHandler) { m_eventHandler = eventHandler; }
    QuorDeviceControllerBase* getDeviceController() const { return m_deviceController; }
    wxEvtHandler* getEventHandler() const { return m_eventHandler; }
    ECUInfo::EcuMode getSelectedMode() const { return m_selectedMode; }

    // Both pointers must be set; without them it logs and does nothing.
    void start();

    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnConfigDownloaded() override;
    void OnTimeout() override;
    void onVoruPacket(const VORUPacket& packet) override;

private:
    void install(CommunicationControllerClient* client);
    void OnStartDownload(wxCommandEvent& event);
    void OnRetryStart(wxTimerEvent& event);
    void startAfterModeSwitch();

    wxEvtHandler* m_eventHandler;
    QuorDeviceControllerBase* m_deviceController;
    ECUInfo::EcuMode m_selectedMode;
    // The mode switch this controller installed, until the download follows it.
    CommunicationControllerClient* m_modeSwitch = nullptr;
    // Counts the starts; a switch's end that belongs to an earlier one is dropped.
    std::atomic<int> m_run{0};
    wxTimer m_retryStart;

    wxDECLARE_DYNAMIC_CLASS(ConfigDownloadController);
};
