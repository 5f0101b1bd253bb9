// Whether what the window shows of the ECU is live: the watch over the live frames and what
// follows when they stop or the link goes; one of the files implementing MainFrame.h.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "foundation/events/GPSCommEvent.h"
#include "foundation/events/GPSEvent.h"
#include "ecu/gps/GpsCommClient.h"
#include "application/mainwindow/LiveFrameWatch.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "shell/toolbars/FrameLayoutHandler.h"

#include <wx/filename.h>

namespace
{
QuorDeviceController* linkDeviceOf(QuorTuneController* controller)
{
    return controller ? controller->getDevice() : nullptr;
}

// A serial port whose device node is gone: the adapter was pulled, or the simulator's pty
// closed. A TCP peer leaves no such trace.
bool serialPortVanished(QuorDeviceController& device)
{
    CommunicationBase* port = device.getCommunicationBase();
    if (port == nullptr || !device.isSerial())
        return false;
    const wxString path = port->getPortName();
    return path.StartsWith("/") && !wxFileName::Exists(path, wxFILE_EXISTS_ANY);
}
} // namespace

void MainFrame::startLiveFrameWatch()
{
    LiveFrameWatch::Hooks hooks;
    hooks.expecting = [this] {
        return m_ecuLinked && m_quorTuneController != nullptr && m_quorTuneController->getOfflineState() == 0 &&
               linkDeviceOf(m_quorTuneController) != nullptr;
    };
    hooks.frames = [this] {
        QuorDeviceController* device = linkDeviceOf(m_quorTuneController);
        return device ? device->getRealtimeStatistics()->getPackets() : 0u;
    };
    hooks.stopped = [this] { onLiveFramesStopped(); };
    hooks.stillStopped = [this] { checkBorrowedPort(); };
    hooks.lastFrameAt = [this] {
        QuorDeviceController* device = linkDeviceOf(m_quorTuneController);
        return device ? device->getRealtimeStatistics()->getLastPacketTime() : std::chrono::steady_clock::time_point();
    };
    m_liveFrameWatch = std::make_unique<LiveFrameWatch>(hooks);
    m_liveFrameWatch->start();
    if (m_quorTuneController == nullptr)
        return;
    // The GPS receiver's position packets come among the ECU's frames; when it falls silent or
    // its link stops, its values go and the ECU's stay.
    m_quorTuneController->Bind(wxEVT_GPS, [this](GPSEvent& event) {
        event.Skip();
        if (event.getState() == GpsCommClient::GPS_DATA_SILENT)
            withdrawGpsValues();
    });
    m_quorTuneController->Bind(wxEVT_GPS_COMM, [this](GPSCommEvent& event) {
        event.Skip();
        if (event.getState() == 0)
            withdrawGpsValues();
    });
}

void MainFrame::withdrawGpsValues()
{
    // A log's GPS records are what they are, whatever the receiver does.
    if (!m_quorTuneController || m_quorTuneController->getOfflineState() != 0)
        return;
    if (RTDataMgrFacade* live = m_quorTuneController->getRTDataMgrFacade())
        live->withdrawValues(RTDataMgrBase::SOURCE_GPS);
}

void MainFrame::withdrawLiveValues()
{
    if (!m_quorTuneController || m_quorTuneController->getOfflineState() != 0)
        return;
    if (RTDataMgrFacade* live = m_quorTuneController->getRTDataMgrFacade())
        live->withdrawValues();
    setStatusField(kStatusRate, "N/A");
    if (m_frameLayoutHandler)
        m_frameLayoutHandler->showFlagsWithoutValue();
}

void MainFrame::showEcuLinkGone()
{
    if (!m_quorTuneController || m_quorTuneController->getOfflineState() != 0)
        return;
    setStatusField(kStatusText, " Offline: " + lastEcuLabel());
    withdrawLiveValues();
    if (m_ecuLinked)
        postToToolBars(QuorDeviceControllerEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED));
    updateToolMenus();
}

void MainFrame::onLiveFramesStopped()
{
    Logger::logMessage(0, "%s in line:%d no live frame for %d ms", __PRETTY_FUNCTION__, __LINE__,
                       LiveFrameWatch::kQuietMs);
    withdrawLiveValues();
    checkBorrowedPort();
}

void MainFrame::checkBorrowedPort()
{
    // The device controller itself watches a link it runs; one that a window borrowed is
    // watched by nobody until the window gives it back.
    QuorDeviceController* device = linkDeviceOf(m_quorTuneController);
    if (device == nullptr || device->isWorking() || !serialPortVanished(*device))
        return;
    const wxString text = "Device Disconnected!\nThe port " + device->describePort() +
                          " is gone.\nThe program connects again as soon as the ECU is back.";
    UserLog::log(UserLog::KIND_WARNING, text);
    InfoWindow::showInfo(nullptr, "Warning", text, INFO_WINDOW_WARNING | INFO_WINDOW_SLIDE | INFO_WINDOW_FADE, 5000,
                         1);
    showEcuLinkGone();
}
