#pragma once

#include "ecu/eculink/CommunicationClientEventHandler.h"
#include "ecu/eculink/ECUInfo.h"

#include <wx/event.h>

class CommunicationBase;
class CommunicationController2;
class CommunicationEvent;
class EepromRawDataEvent;
class EepromReaderClient;
class GeneralEvent;
class QuorTuneControllerIF;

// Runs one EEPROM download: takes the ECU link from the device controller, reads the image
// with an EepromReaderClient on an exchange driver of its own, forwards the client's
// "EEPROM_DL_PROGRESS" events and the resulting EepromRawDataEvent (4096 bytes, or 0 after a
// failure) to the target, and then gives the link back to the device controller.
// GUI thread only.
class EepromDownloadController : public wxEvtHandler, public CommunicationClientEventHandler
{
public:
    // Posted to itself by start; the restart runs once the driver's thread has ended.
    static constexpr int kRestartId = 4000;

    // Stops the device controller at once. With dump set the clients also write the image
    // as a .raweeprom dump. Neither the application controller, the port nor
    // the target is owned; a null target forwards nothing.
    EepromDownloadController(QuorTuneControllerIF* tuneController, CommunicationBase* port,
                             bool dump, wxEvtHandler* target);
    ~EepromDownloadController() override;

    EepromDownloadController(const EepromDownloadController&) = delete;
    EepromDownloadController& operator=(const EepromDownloadController&) = delete;

    // Begins a download from the first block; returns at once.
    void start();
    void stop();

    // The client's codes are told on the worker thread and carry nothing the download needs.
    void onClientEvent(int code) override;

    EepromReaderClient* getClient() const { return m_client; }
    CommunicationController2* getDriver() const { return m_driver; }
    ECUInfo::EcuMode getCurrentMode() const { return m_currentMode; }
    bool isDownloading() const { return m_downloading; }

private:
    EepromReaderClient* makeClient();
    void restart();
    void OnCommunicationEvent(CommunicationEvent& event);
    void OnGeneralEvent(GeneralEvent& event);
    void OnEepromRawData(EepromRawDataEvent& event);
    void forward(const wxEvent& event);

    bool m_dump;
    CommunicationBase* m_port;
    CommunicationController2* m_driver;
    EepromReaderClient* m_client;
    wxEvtHandler* m_target;
    ECUInfo::EcuMode m_currentMode;
    QuorTuneControllerIF* m_tuneController;
    // From start to the result: only one result per download gives the link back.
    bool m_downloading;
};
