#pragma once

#include "foundation/common/Interruptable.h"
#include "foundation/common/SteadyClock.h"
#include "ecu/eculink/CommunicationClientEventHandler.h"
#include "ecu/eculink/SerialConfig.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/event.h>

#include <memory>

class CommunicationController2;
class CommunicationControllerClient;
class GPSCommunicationEvent;
class SerialPortHandler;

// The link to a GPS receiver on its own serial port, for two jobs that share one port,
// client and driver (one at a time):
// - reception: start opens the port of the settings' GPS entry ("/gps" in k5gui.cfg) and
//   runs the reading client, whose packets and data-state events go to the listener; every
//   start and stop is told to the listener as a GPSCommEvent (1 runs, 0 stopped or could
//   not start), and a port failure stops reception and says 0;
// - detection: detectGPS tries every port at every rate, testPort one port at one rate,
//   each try with a detector client; the verdicts, notices and progress reach the listener
//   as GPSCommunicationEvents.
// GUI thread.
class GPSCommunicationController : public wxEvtHandler, public CommunicationClientEventHandler, public Interruptable
{
public:
    enum Mode
    {
        MODE_IDLE = 0,
        MODE_SINGLE_TEST = 1,
        MODE_SCAN = 2
    };

    // The listener is not owned; null: nobody is told. The ports are the machine's serial
    // ports as they are now.
    explicit GPSCommunicationController(wxEvtHandler* listener);
    // The same over a given port list.
    GPSCommunicationController(wxEvtHandler* listener, const wxArrayString& ports);
    ~GPSCommunicationController() override;

    GPSCommunicationController(const GPSCommunicationController&) = delete;
    GPSCommunicationController& operator=(const GPSCommunicationController&) = delete;

    // Stops a running reception or try, reads the settings and, when the entry is enabled
    // and its port opens, starts reception.
    void start();
    void stop();
    // Ends reception without telling the listener: for an owner that is going away.
    void shutdown();
    bool isRunning() const;
    // The reading client's data state, 0 when none runs.
    int getClientState() const;

    void detectGPS();
    void testPort(const wxString& port, int baudRate);
    // Only a search can be interrupted; it ends after the verdict of the running try.
    void interrupt() override;
    void OnGPSEVent(GPSCommunicationEvent& event);
    // The driver's notifications: nothing to do.
    void onClientEvent(int code) override;

    const SerialConfig& getSerialConfig() const { return m_serialConfig; }
    const wxArrayString& getPorts() const { return m_ports; }
    const wxArrayInt& getBaudRates() const { return m_baudRates; }
    int getMode() const { return m_mode; }
    // The clock of the tries' time limits, for the tries started after this.
    void setClock(SteadyClock clock) { m_clock = std::move(clock); }

private:
    void release();
    void post(int state);
    void postDetection(GPSCommunicationEvent& event);
    void startDetector(const wxString& port, int baudRate);
    void detectNext();
    // A try's port failed: it ends as a time-out would.
    void onTryFailed();
    void onRunFailed(int code);

    std::unique_ptr<SerialPortHandler> m_port;
    std::unique_ptr<CommunicationController2> m_controller;
    std::unique_ptr<CommunicationControllerClient> m_client;
    // Receives the port failures and verdicts of the current run or try only: replaced with
    // each, so a late event of an earlier one finds nobody.
    std::unique_ptr<wxEvtHandler> m_linkEvents;
    wxArrayString m_ports;
    wxArrayInt m_baudRates;
    wxEvtHandler* m_listener;
    int m_mode = MODE_IDLE;
    int m_portIndex = 0;
    // The port of a single test as the user typed it, when the list does not hold it.
    wxString m_typedPort;
    // -1: no rate of this port tried yet.
    int m_baudIndex = -1;
    unsigned m_tested = 0;
    bool m_running = false;
    // Counts runs and tries; events of an earlier one are dropped.
    unsigned m_linkSerial = 0;
    SerialConfig m_serialConfig;
    SerialConfig m_tryConfig;
    SteadyClock m_clock;
};
