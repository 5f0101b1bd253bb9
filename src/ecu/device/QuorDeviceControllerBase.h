#pragma once

#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/DeviceInfo.h"

#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/string.h>

#include <cstddef>

class CommunicationBase;
class CommunicationController2;
class CommunicationControllerClient;

// The owner of the ECU link as the rest of the program sees it: the device record, the port,
// the exchange driver with the client it runs, the baud rates to try and the receiver of the
// controller's events. Task controllers borrow the open link with setCommunicationClient and
// startCommunication.
//
// No lock: the members change only while no exchange runs, or on the worker that is
// finishing and reports to a listener.
class QuorDeviceControllerBase : public wxEvtHandler, public CommandRequestBase
{
public:
    QuorDeviceControllerBase();
    // Releases only its values; the concrete controller deletes what the pointers own.
    ~QuorDeviceControllerBase() override;

    QuorDeviceControllerBase(const QuorDeviceControllerBase&) = delete;
    QuorDeviceControllerBase& operator=(const QuorDeviceControllerBase&) = delete;

    virtual void startDevice(int flags) = 0;
    // quiet: no STOPPED event.
    virtual void stopDevice(bool quiet) = 0;
    virtual void restartDetection() = 0;
    virtual void onConnectionLost();
    virtual bool isConnected() const = 0;
    virtual void changeBaudRate(size_t baudRate) = 0;

    int getDeviceType() const { return m_deviceInfo.deviceType; }
    wxString getDeviceTypeString() const;
    int getDeviceMode() const { return m_deviceInfo.deviceMode; }
    bool isK5Device() const { return m_deviceInfo.deviceType == 1; }
    bool isOrbelDevice() const { return m_deviceInfo.deviceType == 2; }
    bool isBootloaderMode() const;
    bool isManMode() const;
    // Read in place.
    FirmwareInfo* getFirmwareInfo() { return &m_deviceInfo.firmwareInfo; }
    // A copy of the current record.
    DeviceInfo getDeviceInfo() const { return m_deviceInfo; }
    // For a task that switched the port itself: the record, the connection summary and the
    // events' port settings then tell the rate the port runs at.
    void setSerialBaudRate(int baudRate) { m_deviceInfo.serialConfig.setBaudRate(baudRate); }
    wxArrayInt* getBaudrates() { return &m_baudrates; }
    void setInterWriteDelay(int ms) { m_interWriteDelay = ms; }
    void setTimeout(int ms) { m_timeout = ms; }
    int getInterWriteDelay() const { return m_interWriteDelay; }
    int getTimeout() const { return m_timeout; }
    // Not owned; set before the device is first started.
    void setEventHandler(wxEvtHandler* handler) { m_eventHandler = handler; }
    wxEvtHandler* getEventHandler() const { return m_eventHandler; }

    // Deletes the active client at once and installs this one (owned from now on) with the
    // controller's time-out and pause after writes; it does not start it. Only while no
    // exchange runs, or from the call-back of a client that has finished.
    void setCommunicationClient(CommunicationControllerClient* client);
    // Does nothing while a worker of the driver still runs.
    void startCommunication();

    CommunicationControllerClient* getCommunicationClient() const { return m_client; }
    CommunicationController2* getCommunicationController() const { return m_communicationController; }
    CommunicationBase* getCommunicationBase() const { return m_commBase; }

protected:
    DeviceInfo m_deviceInfo;
    CommunicationController2* m_communicationController;
    CommunicationBase* m_commBase;
    CommunicationControllerClient* m_client;
    // Kept until the GUI thread has started its successor, so a finishing worker never sees
    // its client deleted.
    CommunicationControllerClient* m_replacedClient;
    wxArrayInt m_baudrates;
    wxEvtHandler* m_eventHandler;
    int m_interWriteDelay;
    int m_timeout;
};
