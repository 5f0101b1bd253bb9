#include "ecu/device/ConfigDownloadController.h"

#include "foundation/common/Logger.h"
#include "ecu/device/ConfigDownloader.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

wxIMPLEMENT_DYNAMIC_CLASS(ConfigDownloadController, wxEvtHandler);

namespace
{
const uint8_t kConfigEndPacketType = 143;
// Private to the controller: the mode switch has ended, start the download.
const int kStartDownloadId = 8105;
// Until the switch's worker has left the driver.
const int kRetryStartMs = 2;
}

ConfigDownloadController::ConfigDownloadController() : ConfigDownloadController(nullptr, nullptr)
{
}

ConfigDownloadController::ConfigDownloadController(QuorDeviceControllerBase* deviceController,
                                                   wxEvtHandler* eventHandler)
    : m_eventHandler(eventHandler),
      m_deviceController(deviceController),
      m_selectedMode(ECUInfo::Man),
      m_retryStart(this)
{
    Bind(wxEVT_COMMUNICATION_START, &ConfigDownloadController::OnStartDownload, this, kStartDownloadId);
    Bind(wxEVT_TIMER, &ConfigDownloadController::OnRetryStart, this, m_retryStart.GetId());
}

ConfigDownloadController::~ConfigDownloadController()
{
    m_retryStart.Stop();
    Unbind(wxEVT_TIMER, &ConfigDownloadController::OnRetryStart, this, m_retryStart.GetId());
    Unbind(wxEVT_COMMUNICATION_START, &ConfigDownloadController::OnStartDownload, this, kStartDownloadId);
}

void ConfigDownloadController::start()
{
    if (!m_deviceController || !m_eventHandler)
    {
        Logger::logMessage(0, "void ConfigDownloadController::start() in line:%d no device controller or event "
                              "handler set",
                           __LINE__);
        return;
    }
    ++m_run;
    m_retryStart.Stop();
    m_modeSwitch = nullptr;
    if (m_deviceController->isManMode())
    {
        install(new ConfigDownloader(this, this, this));
        return;
    }
    m_modeSwitch = new DeviceModeSelector(this, this, m_deviceController->getCommunicationBase(),
                                          *m_deviceController->getBaudrates(),
                                          static_cast<ECUInfo::EcuMode>(m_deviceController->getDeviceMode()),
                                          ECUInfo::Man, &m_selectedMode, false);
    install(m_modeSwitch);
}

void ConfigDownloadController::OnDeviceModeSelected(ECUInfo::EcuMode /*mode*/)
{
    // Whatever mode was reached: the downloader's closing check tells whether it is Man.
    wxCommandEvent event(wxEVT_COMMUNICATION_START, kStartDownloadId);
    event.SetInt(m_run.load());
    AddPendingEvent(event);
}

void ConfigDownloadController::OnConfigDownloaded()
{
    if (!m_eventHandler)
        return;
    InputEvent event(0);
    event.setPacket(VORUPacket(0, kConfigEndPacketType, 0));
    m_eventHandler->AddPendingEvent(event);
}

void ConfigDownloadController::OnTimeout()
{
    if (!m_eventHandler)
        return;
    CommunicationEvent event(CommunicationEvent::TIMEOUT);
    event.SetEventObject(this);
    m_eventHandler->AddPendingEvent(event);
}

void ConfigDownloadController::onVoruPacket(const VORUPacket& packet)
{
    if (!m_eventHandler)
        return;
    InputEvent event(0);
    event.setPacket(packet);
    m_eventHandler->AddPendingEvent(event);
}

void ConfigDownloadController::install(CommunicationControllerClient* client)
{
    m_deviceController->setCommunicationClient(client);
    m_deviceController->startCommunication();
}

void ConfigDownloadController::OnStartDownload(wxCommandEvent& event)
{
    if (event.GetInt() != m_run.load())
        return;
    startAfterModeSwitch();
}

void ConfigDownloadController::OnRetryStart(wxTimerEvent&)
{
    startAfterModeSwitch();
}

void ConfigDownloadController::startAfterModeSwitch()
{
    if (!m_deviceController || !m_modeSwitch)
        return;
    // The link is another client's now; waiting for the driver would wait for that one.
    CommunicationControllerClient* current = m_deviceController->getCommunicationClient();
    if (current != m_modeSwitch || dynamic_cast<DeviceModeSelector*>(current) == nullptr)
    {
        Logger::logMessage(0, "void ConfigDownloadController::startAfterModeSwitch() the link was taken over: no "
                              "download follows the mode switch");
        m_modeSwitch = nullptr;
        return;
    }
    // The mode switch's worker is still on its way out; the driver can start only after it.
    // Asked again by a timer: an event posted from here would be handled in the same round of
    // pending events, and the GUI thread would spin there.
    CommunicationController2* driver = m_deviceController->getCommunicationController();
    if (driver && driver->isRunning())
    {
        m_retryStart.StartOnce(kRetryStartMs);
        return;
    }
    m_modeSwitch = nullptr;
    install(new ConfigDownloader(this, this, this));
}
