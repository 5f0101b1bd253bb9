#pragma once

#include "foundation/config/QuorDeviceControllerConfig.h"
#include "ecu/eculink/SerialConfig.h"

#include <wx/event.h>

class AIMDetector;
class CommunicationBase;
class CommunicationController2;
class VORUPacket;

// Owns the link to an AiM dash logger on a serial port of its own, beside the ECU link: the
// port, the AiM client and an exchange driver that runs it. GUI thread only; the client and
// the driver run on the driver's worker thread, which stop waits for before the port goes.
class AIMDeviceController : public wxEvtHandler
{
public:
    // The parent is not owned and may be null; it gets the client's packets and reports and
    // the driver's communication events. Nothing is opened yet.
    AIMDeviceController(const QuorDeviceControllerConfig& config, wxEvtHandler* parent);
    ~AIMDeviceController() override;

    AIMDeviceController(const AIMDeviceController&) = delete;
    AIMDeviceController& operator=(const AIMDeviceController&) = delete;

    void start();
    void start(const QuorDeviceControllerConfig& config);
    void initCommunication();
    void stop();
    // Hands a channel-value packet (type 0x91) to the running client, which sends it as an
    // AiM frame; nothing while no client runs.
    void sendPacket(const VORUPacket& packet);

    // Where packets for the dash go; null while no client runs.
    wxEvtHandler* getClientEventHandler() const { return m_clientHandler; }
    AIMDetector* getClient() const { return m_client; }
    CommunicationController2* getDriver() const { return m_driver; }
    CommunicationBase* getPort() const { return m_port; }
    const SerialConfig& getSerialConfig() const { return m_serialConfig; }
    bool isStopped() const { return m_stopped; }

private:
    void releasePort();

    QuorDeviceControllerConfig m_config;
    CommunicationController2* m_driver;
    CommunicationBase* m_port;
    AIMDetector* m_client;
    SerialConfig m_serialConfig;
    wxEvtHandler* m_parent;
    wxEvtHandler* m_clientHandler;
    bool m_stopped;
};
