#include "device/QuorDeviceController.h"

#include "comm/CommunicationBase.h"
#include "comm/CommunicationController2.h"
#include "comm/CommunicationControllerClient.h"
#include "comm/Megatune.h"
#include "comm/PortScanner.h"
#include "comm/QuorCommand.h"
#include "comm/QuorDeviceControllerEvent.h"
#include "comm/SerialPortHandlerSFile.h"
#include "comm/SerialPorts.h"
#include "comm/TCPClientHandler.h"
#include "common/CommunicationEvent.h"
#include "common/Logger.h"
#include "device/QuorDeviceControllerFSM.h"

#include <wx/thread.h>

wxDEFINE_EVENT(wxEVT_QDC_START_TIMER, wxCommandEvent);

namespace
{
const int kDetectionDelayMs = 1000;

// The leading decimal digits of the text; stops growing once far beyond any port number.
long long leadingNumber(const wxString& text)
{
    long long value = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar c = *it;
        if (c < '0' || c > '9')
            break;
        if (value < 10000000000LL)
            value = value * 10 + (c - '0');
    }
    return value;
}
}

QuorDeviceController::QuorDeviceController(const CommunicationConfig& config)
    : m_config(config),
      m_fsm(nullptr),
      m_isFirstDetection(false),
      m_isWorking(false),
      m_forwardPortError(true),
      m_detectionTimer(this, kDetectionTimerId),
      m_detectionDelay(kDetectionDelayMs),
      m_flags(0),
      m_foundCount(0)
{
    m_megatuneConfig.syncMinAnswer = 0;
    m_megatuneConfig.syncBufferSize = 0;
    m_megatuneConfig.deviceType = 0;
    m_megatuneConfig.realtimeLength = 0;
    m_megatuneConfig.realtimePacketId = 0;
    m_megatuneConfig.timeout = 0;
    m_megatuneConfig.interWriteDelay = 0;
    m_megatuneConfig.rterrorcount = 0;
    m_baudrates = SerialPorts::getBaudRates();
    m_fsm = new QuorDeviceControllerFSM(this);
    setInterWriteDelay(m_config.interWriteDelay);
    setTimeout(m_config.timeout);
    m_communicationController = new CommunicationController2();

    Bind(wxEVT_COMMUNICATION_START, &QuorDeviceController::OnStartEvent, this);
    Bind(wxEVT_TIMER, &QuorDeviceController::OnStartDetection, this, kDetectionTimerId);
    Bind(wxEVT_QDC_START_TIMER, &QuorDeviceController::OnStartTimer, this);
    Bind(wxEVT_COMMUNICATION, &QuorDeviceController::OnCommunicationEvent, this);
}

QuorDeviceController::~QuorDeviceController()
{
    Unbind(wxEVT_COMMUNICATION_START, &QuorDeviceController::OnStartEvent, this);
    Unbind(wxEVT_TIMER, &QuorDeviceController::OnStartDetection, this, kDetectionTimerId);
    Unbind(wxEVT_QDC_START_TIMER, &QuorDeviceController::OnStartTimer, this);
    Unbind(wxEVT_COMMUNICATION, &QuorDeviceController::OnCommunicationEvent, this);
    m_detectionTimer.Stop();

    m_communicationController->stop();
    delete m_communicationController;
    m_communicationController = nullptr;
    clearCommBase();
    delete m_fsm;
    m_fsm = nullptr;
    delete m_client;
    m_client = nullptr;
    delete m_replacedClient;
    m_replacedClient = nullptr;
    m_megatuneConfig.clearPages();
}

void QuorDeviceController::start(const CommunicationConfig& config, int flags)
{
    m_config = config;
    Logger::logMessage(0, "void QuorDeviceController::start() in line:%d m_config.timeout: %d", __LINE__,
                       m_config.timeout);
    startDevice(flags);
}

void QuorDeviceController::startDevice(int flags)
{
    if (m_config.commEnabled == 0)
        return;
    m_foundCount = 0;
    // A detection still pending from the last run would replace the new scanner under its
    // worker.
    m_detectionTimer.Stop();
    stopExchange();
    m_forwardPortError = true;
    m_flags = flags;
    m_isFirstDetection = true;
    m_isWorking = true;
    forgetDevice();
    m_fsm->resetToDetecting();
    initCommunication();

    m_megatuneConfig.timeout = isSerial() ? m_config.timeout : m_config.tcpTimeout;
    m_megatuneConfig.interWriteDelay = m_config.interWriteDelay;
    m_megatuneConfig.rterrorcount = m_config.rtErrorCount;

    registerAndStartCommunicationClient(new PortScanner(m_fsm, m_commBase, m_baudrates, m_commBase->getBaudRate()));
    postEvent(QuorDeviceControllerEvent::QDC_EVENT_STARTED);
}

void QuorDeviceController::stopDevice(bool quiet)
{
    // The state machine may give up on the worker thread, where the timer is not to be
    // touched.
    if (wxThread::IsMain())
        m_detectionTimer.Stop();
    else
        CallAfter([this] { m_detectionTimer.Stop(); });
    if (m_communicationController)
        m_communicationController->stop();
    if (m_commBase)
        m_commBase->close();
    m_isWorking = false;
    save();
    if (!quiet)
        postEvent(QuorDeviceControllerEvent::QDC_EVENT_STOPPED);
}

void QuorDeviceController::restartDetection()
{
    if (m_config.commEnabled == 0)
        return;
    // The port is replaced below: an exchange still using it must end first.
    m_detectionTimer.Stop();
    stopExchange();
    forgetDevice();
    m_isWorking = true;
    m_forwardPortError = true;
    m_fsm->resume(false);
    initCommunication();
    registerAndStartCommunicationClient(new PortScanner(m_fsm, m_commBase, m_baudrates, m_commBase->getBaudRate()));
}

void QuorDeviceController::onConnectionLost()
{
    if (m_foundCount <= 2)
    {
        m_fsm->resetToDetecting();
        m_isWorking = true;
        m_isFirstDetection = false;
        forgetDevice();
        postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED);
        startDetectingTimer();
        return;
    }
    m_foundCount = 0;
    postEvent(QuorDeviceControllerEvent::QDC_EVENT_CANNOT_CONNECT);
    forgetDevice();
    stopDevice(false);
}

bool QuorDeviceController::isConnected() const
{
    return m_isWorking && m_fsm->isConnected();
}

bool QuorDeviceController::isBootMode() const
{
    return m_isWorking && m_fsm->isBootMode();
}

void QuorDeviceController::changeBaudRate(size_t baudRate)
{
    Logger::logMessage(0, "virtual void QuorDeviceController::changeBaudRate() in line:%d baud-rate change to %d "
                          "not available",
                       __LINE__, static_cast<int>(baudRate));
}

void QuorDeviceController::onVoruPacket(const VORUPacket& /*packet*/)
{
}

void QuorDeviceController::request(QuorCommand* command)
{
    if (m_client)
        m_client->request(command);
    else
        delete command;
}

void QuorDeviceController::save()
{
    const wxString previousVersion = m_prevDeviceInfo.firmwareInfo.getVersionString();
    m_prevDeviceInfo = m_deviceInfo;
    Logger::logMessage(0, "void QuorDeviceController::save() in line:%d prevVer: %s, ver: %s", __LINE__,
                       previousVersion, m_deviceInfo.firmwareInfo.getVersionString());
}

void QuorDeviceController::postEvent(int code)
{
    if (!m_eventHandler)
        return;
    QuorDeviceControllerEvent event(code);
    event.setDeviceType(m_deviceInfo.deviceType);
    event.setDeviceMode(m_deviceInfo.deviceMode);
    event.setFirmwareInfo(m_deviceInfo.firmwareInfo);
    event.setSerialConfig(m_deviceInfo.serialConfig);
    m_eventHandler->AddPendingEvent(event);
}

void QuorDeviceController::registerAndStartCommunicationClient(CommunicationControllerClient* client)
{
    m_communicationController->setClearingReads(kClearingReads, kPauseBeforeClearingMs);
    if (!m_replacedClient)
    {
        m_replacedClient = m_client == client ? nullptr : m_client;
    }
    else if (m_client != client)
    {
        // The start of the last registration is still pending: its client never ran and
        // goes now, while the one it replaced may still be finishing and waits for the
        // start event. A client that runs after all is left alone rather than freed under
        // its worker.
        if (!m_communicationController->isRunning())
            delete m_client;
        else
            Logger::logMessage(0, "void QuorDeviceController::registerAndStartCommunicationClient() in line:%d "
                                  "a client registered without a start is running",
                               __LINE__);
    }
    client->m_timeout = m_timeout;
    client->m_interWriteDelay = m_interWriteDelay;
    m_client = client;
    m_communicationController->setClient(client);
    Logger::logMessage(0,
                       "void QuorDeviceController::registerAndStartCommunicationClient() in line:%d m_timeout: %d, "
                       "m_interWriteDelay: %d",
                       __LINE__, m_timeout, m_interWriteDelay);
    AddPendingEvent(wxCommandEvent(wxEVT_COMMUNICATION_START, -1));
}

void QuorDeviceController::OnStartEvent(wxCommandEvent& /*event*/)
{
    delete m_replacedClient;
    m_replacedClient = nullptr;
    Logger::logMessage(0, "void QuorDeviceController::OnStartEvent() in line:%d m_isWorking: %d", __LINE__,
                       m_isWorking ? 1 : 0);
    if (m_isWorking)
    {
        m_communicationController->start(CommunicationController2::kPriority);
        return;
    }
    // Registered while the device was being stopped: it never runs.
    if (!m_communicationController->isRunning())
    {
        m_communicationController->setClient(nullptr);
        delete m_client;
        m_client = nullptr;
    }
}

void QuorDeviceController::startDetecting()
{
    registerAndStartCommunicationClient(new PortScanner(m_fsm, m_commBase, m_baudrates, 0));
}

void QuorDeviceController::startDetectingTimer()
{
    AddPendingEvent(wxCommandEvent(wxEVT_QDC_START_TIMER, -1));
}

void QuorDeviceController::OnStartTimer(wxCommandEvent& /*event*/)
{
    m_detectionTimer.StartOnce(m_detectionDelay);
}

void QuorDeviceController::OnStartDetection(wxTimerEvent& /*event*/)
{
    // A start or restart got there first: its client runs, and replacing it now would free
    // it under the worker.
    if (m_communicationController->isRunning())
    {
        Logger::logMessage(0, "void QuorDeviceController::OnStartDetection() in line:%d a client runs, no new scan",
                           __LINE__);
        return;
    }
    startDetecting();
}

void QuorDeviceController::OnCommunicationEvent(CommunicationEvent& event)
{
    const int code = event.GetId();
    Logger::logMessage(0, "void QuorDeviceController::OnCommunicationEvent() in line:%d %s", __LINE__,
                       CommunicationEvent::getTypeName(code));
    if (code == CommunicationEvent::CANNOT_OPEN_PORT)
    {
        m_fsm->resetToDetecting();
        m_detectionTimer.StartOnce(m_detectionDelay);
        if (!m_forwardPortError)
            return;
        m_forwardPortError = false;
    }
    else if (code == CommunicationEvent::PORT_CLOSED)
    {
        m_fsm->resetToDetecting();
        forgetDevice();
        postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED);
        m_isWorking = true;
        startDetectingTimer();
    }
    if (m_eventHandler)
        m_eventHandler->AddPendingEvent(event);
}

void QuorDeviceController::deviceNotFound()
{
    Logger::logMessage(0, "void QuorDeviceController::deviceNotFound() in line:%d m_isFirstDetection: %d", __LINE__,
                       m_isFirstDetection ? 1 : 0);
    if (m_isFirstDetection)
    {
        m_isFirstDetection = false;
        postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_NOT_FOUND);
    }
    startDetectingTimer();
}

void QuorDeviceController::resetFlags()
{
    m_flags = 0;
    m_foundCount = 0;
}

bool QuorDeviceController::isDeviceReconnected() const
{
    Logger::logMessage(0, "bool QuorDeviceController::isDeviceReconnected() const in line:%d "
                          "m_prevDeviceInfo.isUnknown(): %d", __LINE__, m_prevDeviceInfo.isUnknown() ? 1 : 0);
    Logger::logMessage(0, "bool QuorDeviceController::isDeviceReconnected() const in line:%d "
                          "m_prevDeviceInfo.isUnknownMode(): %d", __LINE__, m_prevDeviceInfo.isUnknownMode() ? 1 : 0);
    Logger::logMessage(0, "bool QuorDeviceController::isDeviceReconnected() const in line:%d m_flags: %d", __LINE__,
                       m_flags);
    if (m_prevDeviceInfo.isUnknown() || m_prevDeviceInfo.isUnknownMode() || (m_flags & FLAG_NOT_RECONNECTED) != 0)
        return false;
    return m_deviceInfo.firmwareInfo.isVersionAndCompileOptionsIdentical(m_prevDeviceInfo.firmwareInfo);
}

bool QuorDeviceController::isSameDevice() const
{
    return m_prevDeviceInfo.deviceType == m_deviceInfo.deviceType &&
           m_prevDeviceInfo.deviceMode == m_deviceInfo.deviceMode;
}

bool QuorDeviceController::isSameBaudrate() const
{
    return m_deviceInfo.serialConfig.getBaudRate() == m_prevDeviceInfo.serialConfig.getBaudRate();
}

bool QuorDeviceController::isSerial() const
{
    return m_config.mode == "SERIAL";
}

bool QuorDeviceController::differsFromPreferredBaudRate() const
{
    return m_deviceInfo.serialConfig.getBaudRate() != m_config.preferredBaudrate;
}

void QuorDeviceController::refreshMegatuneClient()
{
    if (Megatune* client = dynamic_cast<Megatune*>(m_client))
        client->enableRealtime();
}

void QuorDeviceController::initCommunication()
{
    setInterWriteDelay(m_config.interWriteDelay);
    clearCommBase();
    if (isSerial())
    {
        setTimeout(m_config.timeout);
        m_deviceInfo.serialConfig.setPortName(m_config.port);
        m_deviceInfo.serialConfig.setBaudRate(m_config.serialBaudrate);
        m_commBase = new SerialPortHandlerSFile(&m_deviceInfo.serialConfig);
    }
    else
    {
        const wxString& address = m_config.ip;
        m_deviceInfo.serialConfig.setPortName(address);
        setTimeout(m_config.tcpTimeout);
        const wxString host = address.BeforeFirst(':');
        const wxString numberText = address.AfterLast(':');
        const long long number = leadingNumber(numberText);
        Logger::logMessage(0, "void QuorDeviceController::initCommunication() in line:%d "
                              "Create TCPClientHandler! - ip: %s, port: %lld",
                           __LINE__, host, number);
        // A port number that does not fit would dial another port; 0 is refused at the open,
        // so the address fails as a port that cannot be opened.
        unsigned short port = 0;
        if (number >= 1 && number <= 65535)
            port = static_cast<unsigned short>(number);
        else
            Logger::log(Logger::LEVEL_ERROR,
                        wxString::Format("void QuorDeviceController::initCommunication() in line:%d port %lld of "
                                         "\"%s\" is outside 1-65535",
                                         __LINE__, number, address));
        m_commBase = new TCPClientHandler(host, port);
    }
    m_isFirstDetection = true;
    m_communicationController->setEventHandler(this);
    m_communicationController->setCommunicationBase(m_commBase);
    if (m_client)
        m_communicationController->setClient(m_client);
}

void QuorDeviceController::clearCommBase()
{
    Logger::logMessage(0, "void QuorDeviceController::clearCommBase() in line:%d m_commBase: %p", __LINE__,
                       static_cast<void*>(m_commBase));
    if (m_commBase)
    {
        m_commBase->close();
        delete m_commBase;
        m_commBase = nullptr;
        if (m_communicationController)
            m_communicationController->setCommunicationBase(nullptr);
    }
    Logger::logMessage(0, "void QuorDeviceController::clearCommBase() in line:%d m_commBase: %p", __LINE__,
                       static_cast<void*>(m_commBase));
}

void QuorDeviceController::stopExchange()
{
    if (m_communicationController && m_communicationController->isRunning())
        m_communicationController->stop();
}

void QuorDeviceController::forgetDevice()
{
    m_deviceInfo.deviceType = -1;
    m_deviceInfo.deviceMode = -1;
}
