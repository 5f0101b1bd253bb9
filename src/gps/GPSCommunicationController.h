#pragma once

#include "comm/SerialConfig.h"

#include <wx/arrstr.h>
#include <wx/event.h>

#include <memory>

class CommunicationController2;
class CommunicationEvent;
class GPSReceptionClient;
class SerialPortHandler;

// GPS reception: opens the serial port of the settings' GPS entry ("/gps" in k5gui.cfg) and
// runs the reception client on an exchange driver. Every start and stop is told to the
// target as a GPSCommEvent: 1 when reception runs, 0 when it stopped or could not start.
// GUI thread.
class GPSCommunicationController : public wxEvtHandler
{
public:
    // The target is not owned; null: nobody is told.
    explicit GPSCommunicationController(wxEvtHandler* target);
    ~GPSCommunicationController() override;

    GPSCommunicationController(const GPSCommunicationController&) = delete;
    GPSCommunicationController& operator=(const GPSCommunicationController&) = delete;

    // Stops a running reception, reads the settings and, when the entry is enabled and its
    // port opens, starts reception.
    void start();
    void stop();
    // Ends reception without telling the target: for an owner that is going away.
    void shutdown();
    bool isRunning() const;
    // The client's state, 0 when none runs.
    int getClientState() const;

    const SerialConfig& getSerialConfig() const { return m_serialConfig; }
    const wxArrayString& getBaudRates() const { return m_baudRates; }
    GPSReceptionClient* getClient() const { return m_client.get(); }

private:
    void release();
    void post(int state);
    void onCommunicationEvent(CommunicationEvent& event);

    wxEvtHandler* m_target;
    SerialConfig m_serialConfig;
    wxArrayString m_baudRates;
    std::unique_ptr<SerialPortHandler> m_port;
    std::unique_ptr<GPSReceptionClient> m_client;
    std::unique_ptr<CommunicationController2> m_driver;
};
