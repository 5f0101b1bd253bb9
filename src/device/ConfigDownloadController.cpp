/*
 * Runs a configuration download in up to two stages and passes the results to an event handler. A
 * device already in Man mode gets the ConfigDownloader at once; otherwise a DeviceModeSelector
 * runs first, and its finish posts a private start event that installs the downloader. Packets,
 * the end of the download and timeouts come back through the callbacks and are queued for the
 * handler as events.
 */
#include "device/ConfigDownloadController.h"

#include "comm/CommunicationController2.h"
#include "comm/DeviceModeSelector.h"
#include "comm/InputEvent.h"
#include "comm/VORUPacket.h"
#include "common/CommunicationEvent.h"
#include "common/Logger.h"
#include "device/ConfigDownloader.h"
#include "device/QuorDeviceControllerBase.h"

#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(ConfigDownloadController, wxEvtHandler);

namespace
{
const uint8_t kConfigEndPacketType = 143;
// Private to the controller: the mode switch has ended, start the download.
const int kStartDownloadId = 8105;
}

ConfigDownloadController::ConfigDownloadController() : ConfigDownloadController(nullptr, nullptr)
{
}

ConfigDownloadController::ConfigDownloadController(QuorDeviceControllerBase* deviceController,
                                                   wxEvtHandler* eventHandler)
    : m_eventHandler(eventHandler),
      m_deviceController(deviceController),
      m_selectedMode(ECUInfo::Man)
{
    Bind(wxEVT_COMMUNICATION_START, &ConfigDownloadController::OnStartDownload, this, kStartDownloadId);
}

ConfigDownloadController::~ConfigDownloadController()
{
    Unbind(wxEVT_COMMUNICATION_START, &ConfigDownloadController::OnStartDownload, this, kStartDownloadId);
}

void ConfigDownloadController::start()
{
    // Both pointers are needed: the controller to run a client, the handler to receive the result.
    // An object from the default constructor has neither, so it stops here.
    if (!m_deviceController || !m_eventHandler)
    {
        Logger::logMessage(0, "void ConfigDownloadController::start() in line:%d no device controller or event "
                              "handler set",
                           __LINE__);
        return;
    }
    if (m_deviceController->isManMode())
    {
        install(new ConfigDownloader(this, this, this));
        return;
    }
    // The selector gets the address of m_selectedMode, so this object must outlive it.
    install(new DeviceModeSelector(this, this, m_deviceController->getCommunicationBase(),
                                   *m_deviceController->getBaudrates(),
                                   static_cast<ECUInfo::EcuMode>(m_deviceController->getDeviceMode()), ECUInfo::Man,
                                   &m_selectedMode, false));
}

// The download is queued instead of being installed here, so the selector's callback can return
// before its client is replaced.
void ConfigDownloadController::OnDeviceModeSelected(ECUInfo::EcuMode /*mode*/)
{
    // Whatever mode was reached: the downloader's closing check tells whether it is Man.
    AddPendingEvent(wxCommandEvent(wxEVT_COMMUNICATION_START, kStartDownloadId));
}

// The end is reported as an ordinary InputEvent whose packet has the type kConfigEndPacketType, so
// the handler receives it after the data packets queued before it.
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
    // The event names this object as its source, so a handler serving several senders can tell
    // them apart.
    event.SetEventObject(this);
    m_eventHandler->AddPendingEvent(event);
}

void ConfigDownloadController::onVoruPacket(const VORUPacket& packet)
{
    if (!m_eventHandler)
        return;
    InputEvent event(0);
    event.setPacket(packet);
    // AddPendingEvent() queues a clone, so the local event may go out of scope.
    m_eventHandler->AddPendingEvent(event);
}

void ConfigDownloadController::install(CommunicationControllerClient* client)
{
    m_deviceController->setCommunicationClient(client);
    m_deviceController->startCommunication();
}

void ConfigDownloadController::OnStartDownload(wxCommandEvent& /*event*/)
{
    if (!m_deviceController)
        return;
    // The mode switch's worker is still on its way out; the driver can start only after it.
    CommunicationController2* driver = m_deviceController->getCommunicationController();
    if (driver && driver->isRunning())
    {
        // The event is queued again until the driver has stopped, which lets other events run in
        // between. The short sleep keeps this polling from taking a whole processor core.
        wxMilliSleep(1);
        AddPendingEvent(wxCommandEvent(wxEVT_COMMUNICATION_START, kStartDownloadId));
        return;
    }
    install(new ConfigDownloader(this, this, this));
}
