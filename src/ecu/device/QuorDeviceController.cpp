#include "ecu/device/QuorDeviceController.h"

#include "foundation/common/Interruptable.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareVersion.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/device/QuorDeviceControllerFSM.h"
#include "ecu/device/QuorDeviceControllerState.h"
#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/ecuclients/BootStateDetector.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/ecuclients/K5FirmwareInfoFetcher.h"
#include "ecu/ecuclients/Megatune.h"
#include "ecu/ecuclients/MegatuneSyncer.h"
#include "ecu/ecuclients/OffsetReaderClient.h"
#include "ecu/ecuclients/OrbelFirmwareInfoFetcher.h"
#include "ecu/ecuclients/PasswordChecker.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/ecuclients/PortScanner.h"
#include "ecu/eculink/QuorCommand.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"
#include "ecu/eculink/SerialPorts.h"
#include "ecu/eculink/TCPClientHandler.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "formats/lineparsers/ParserException.h"

#include <wx/thread.h>

wxDEFINE_EVENT(wxEVT_QDC_START_TIMER, wxCommandEvent);

bool QuorDeviceController::s_collectingPages = false;

namespace
{
const int kDetectionDelayMs = 1000;

// Unknown (-1) is no value of the mode type; 0, which names no mode, stands for it.
ECUInfo::EcuMode modeOf(int mode)
{
    return mode >= 0 && mode <= 31 ? static_cast<ECUInfo::EcuMode>(mode) : static_cast<ECUInfo::EcuMode>(0);
}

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
      m_flags(FLAG_NONE),
      m_foundCount(0),
      m_pageReadFilterBound(false),
      m_reachedMode(ECUInfo::Megatune)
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
    Bind(wxEVT_INPUT_BATCH, &QuorDeviceController::OnInputBatch, this);
}

QuorDeviceController::~QuorDeviceController()
{
    Unbind(wxEVT_COMMUNICATION_START, &QuorDeviceController::OnStartEvent, this);
    Unbind(wxEVT_TIMER, &QuorDeviceController::OnStartDetection, this, kDetectionTimerId);
    Unbind(wxEVT_QDC_START_TIMER, &QuorDeviceController::OnStartTimer, this);
    Unbind(wxEVT_COMMUNICATION, &QuorDeviceController::OnCommunicationEvent, this);
    Unbind(wxEVT_INPUT_BATCH, &QuorDeviceController::OnInputBatch, this);
    doUnbindPageReadFilter();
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
    markLineErrors();
    m_undescribedNamed.clear();
    m_pageOfAnotherSizeTold = RealtimeStatistics::PageOfAnotherSize();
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
    // The windows that listen for a resumed link hear its start here and its end in Resuming.
    m_fsm->postStartResuming();
}

void QuorDeviceController::onConnectionLost()
{
    // Found three times without getting through, the device is given up, unless its answers
    // came damaged meanwhile: then it is there and answering over a bad line, and a session
    // lost at the car would be lost work. The count starts over, so a device whose next three
    // tries fail without a line error is still given up. A step that failed on an answer that
    // came (cut short, too long, garbled) met a bad line as a CRC error does, although its
    // client checks no CRC; only a request met by silence is the device not getting through.
    if (m_foundCount > 0 && m_communicationController->getAnswerBytes() > 0)
        m_answerDamagedSinceMark = true;
    noticePageOfAnotherSize();
    const unsigned lineErrors = m_statistics->getLineErrors();
    const bool lineDamaged = lineErrors != m_lineErrorMark || m_answerDamagedSinceMark;
    if (m_foundCount > 2 && lineDamaged)
    {
        Logger::logMessage(0,
                           "%s in line:%d found %u times, %u line errors since the last connection%s: detecting again",
                           __PRETTY_FUNCTION__, __LINE__, unsigned(m_foundCount), lineErrors - m_lineErrorMark,
                           m_answerDamagedSinceMark ? ", answers damaged" : "");
        m_foundCount = 0;
        markLineErrors();
    }
    if (m_foundCount <= 2)
    {
        m_fsm->resetToDetecting();
        m_isWorking = true;
        m_isFirstDetection = false;
        unbindPageReadFilter();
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

void QuorDeviceController::noticePageOfAnotherSize()
{
    // Told after the synchronisation's own tries, and then only when the page or a size
    // changes: the link goes on trying meanwhile.
    const RealtimeStatistics::PageOfAnotherSize page = m_statistics->takePageOfAnotherSize();
    if (page.page < 0 || page == m_pageOfAnotherSizeTold)
        return;
    m_pageOfAnotherSizeTold = page;
    if (!m_eventHandler)
        return;
    QuorDeviceControllerEvent event(QuorDeviceControllerEvent::QDC_EVENT_PAGE_SIZE_MISMATCH);
    event.setPageSizes(page.page, page.expected, page.received);
    postWithDevice(event);
}

void QuorDeviceController::markLineErrors()
{
    m_lineErrorMark = m_statistics->getLineErrors();
    m_answerDamagedSinceMark = false;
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
    const int current = m_commBase ? m_commBase->getBaudRate() : 0;
    Logger::logMessage(0, "virtual void QuorDeviceController::changeBaudRate() in line:%d "
                          " m_commBase->getBaudRate(): %d, baudrate: %d",
                       __LINE__, current, static_cast<int>(baudRate));
    if (!m_commBase)
        return;
    if (current == static_cast<int>(baudRate))
    {
        postBaudRateChanged();
        return;
    }
    m_communicationController->stop();
    registerAndStartCommunicationClient(new BaudRateSelector(m_fsm, m_fsm, m_commBase, SerialPorts::getBaudRates(),
                                                             modeOf(m_deviceInfo.deviceMode),
                                                             current, static_cast<int>(baudRate)));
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

size_t QuorDeviceController::getQueuedCommands() const
{
    auto* megatune = dynamic_cast<Megatune*>(m_client);
    return megatune ? megatune->getCommandCount() : 0;
}

bool QuorDeviceController::tryRequest(QuorCommand* command)
{
    if (m_client)
        return m_client->tryRequest(command);
    // The caller keeps its change marks; the log tells why nothing went.
    Logger::logMessage(0, "%s in line:%d released unexecuted: %s", __PRETTY_FUNCTION__, __LINE__,
                       QuorCommand::kindName(command));
    delete command;
    return false;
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
    using Code = QuorDeviceControllerEvent::Code;
    QuorDeviceControllerEvent event(code);
    // The user hears of a disconnection only where a connection had completed: a device whose
    // connection keeps failing on the way (a page of another size, say) is lost on every try.
    if (code == Code::QDC_EVENT_DEVICE_CONNECTED || code == Code::QDC_EVENT_DEVICE_RECONNECTED ||
        code == Code::QDC_EVENT_RESUMED)
        m_connectionCompleted = true;
    else if (code == Code::QDC_EVENT_DEVICE_DISCONNECTED)
        event.setWasConnected(m_connectionCompleted.exchange(false));
    if (!m_eventHandler)
        return;
    postWithDevice(event);
}

void QuorDeviceController::postWithDevice(QuorDeviceControllerEvent& event)
{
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

void QuorDeviceController::OnInputBatch(InputBatchEvent& event)
{
    event.deliverTo(*this);
}

void QuorDeviceController::startDetecting()
{
    registerAndStartCommunicationClient(new PortScanner(m_fsm, m_commBase, m_baudrates, 0));
}

void QuorDeviceController::startDetectingTimer()
{
    wxCommandEvent start(wxEVT_QDC_START_TIMER, -1);
    start.SetExtraLong(static_cast<long>(m_communicationController->getPortNumber()));
    AddPendingEvent(start);
}

void QuorDeviceController::OnStartTimer(wxCommandEvent& event)
{
    // Asked for by a link lost before the port was replaced (its last exchange timed out as
    // the settings changed): a scan from it would replace a client of the new link's
    // connection whose start is still on its way, and that connection would stall.
    if (static_cast<unsigned>(event.GetExtraLong()) != m_communicationController->getPortNumber())
    {
        Logger::logMessage(0, "QuorDeviceController: the rescan of a port let go since, dropped");
        return;
    }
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
    // The failure of a link given up since (a port closed as the settings changed to another
    // one) reached here after the new link started: taken for the new one's, it put the link
    // back to detecting in the middle of its connection.
    if (event.getPortNumber() != 0 && event.getPortNumber() != m_communicationController->getPortNumber())
    {
        Logger::logMessage(0, "QuorDeviceController: %s of a port let go since, dropped",
                           CommunicationEvent::getTypeName(code));
        return;
    }
    if (code == CommunicationEvent::CANNOT_OPEN_PORT)
    {
        // A TCP link that drops while connected redials and fails here: the program must
        // hear that the device has gone, as it does for a closed port.
        const bool wasConnected = m_fsm->isConnected();
        m_fsm->resetToDetecting();
        if (wasConnected)
        {
            forgetDevice();
            postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED);
        }
        m_detectionTimer.StartOnce(m_detectionDelay);
        noticePortCannotOpen();
        if (!m_forwardPortError)
            return;
        m_forwardPortError = false;
    }
    else
    {
        // Any other failure comes from a port that was open.
        m_portOpenedSinceNotice = true;
    }
    if (code == CommunicationEvent::PORT_CLOSED)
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

void QuorDeviceController::noticePortCannotOpen()
{
    if (m_portOpenedSinceNotice.exchange(false))
        m_portNoticeFor.clear();
    const wxString port = describePort();
    const wxString told = m_config.mode + " " + port;
    if (told == m_portNoticeFor)
        return;
    m_portNoticeFor = told;
    wxStringToStringHashMap variables;
    variables["port"] = port;
    UserLog::logMessage(QuorMessageHashHelper::GetQuorMsg("port_cannot_open_1", &variables));
}

wxString QuorDeviceController::describePort() const
{
    if (!isSerial())
        return m_config.ip;
    // The name the user set, and the device it stands for where that differs (COM2).
    const char* device = m_deviceInfo.serialConfig.getDevicePath();
    const wxString path = device ? wxString(device, *wxConvFileName) : wxString();
    return path.empty() || path == m_config.port ? m_config.port : m_config.port + " (" + path + ")";
}

void QuorDeviceController::deviceNotFound()
{
    // The scan tried every rate, so the port was open.
    m_portOpenedSinceNotice = true;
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
    m_flags = FLAG_NONE;
    m_foundCount = 0;
    markLineErrors();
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
    if (m_syncPending)
    {
        Logger::logMessage(0, "bool QuorDeviceController::isDeviceReconnected() const in line:%d the last "
                              "synchronisation did not complete: synchronising anew", __LINE__);
        return false;
    }
    // Another unit on the same port, even one with the same firmware, is a new device: its
    // pages, its name and its description are its own, never the last one's.
    const FirmwareInfo& current = m_deviceInfo.firmwareInfo;
    const FirmwareInfo& previous = m_prevDeviceInfo.firmwareInfo;
    if (current.getSerialNumber() != previous.getSerialNumber() || current.getSignature() != previous.getSignature())
    {
        Logger::logMessage(0, "bool QuorDeviceController::isDeviceReconnected() const in line:%d another unit: "
                              "serial number %s, signature \"%s\" (last: %s, \"%s\")",
                           __LINE__, current.getSerialNumber(), current.getSignature(), previous.getSerialNumber(),
                           previous.getSignature());
        return false;
    }
    return current.isVersionAndCompileOptionsIdentical(previous);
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

void QuorDeviceController::postEvent(int code, int count)
{
    if (!m_eventHandler)
        return;
    QuorDeviceControllerEvent event(code);
    event.setPageCount(count);
    postWithDevice(event);
}

// --- connection phases ---

VORUDescriptor* QuorDeviceController::getDescriptor() const
{
    // The application makes the global description at start; a controller used without it
    // still needs one to hand to its clients.
    MTConfigData* global = MTConfigData::getGlobal();
    if (!global)
        global = MTConfigData::createGlobal();
    return &global->m_voruDescriptor;
}

Megatune* QuorDeviceController::makeMegatune()
{
    // The rate the line runs at now, after detection and any rate change.
    m_megatuneConfig.lineBaudRate = isSerial() && m_commBase != nullptr ? m_commBase->getBaudRate() : 0;
    // TCP answers as fast as it is asked: paced as the serial line would be, or as set.
    m_megatuneConfig.pollRate = isSerial() ? 0 : m_config.tcpPollRate;
    m_megatuneConfig.pacingBaudRate = isSerial() ? 0 : m_config.serialBaudrate;
    auto* client = new Megatune(m_fsm, this, m_megatuneConfig, getDescriptor());
    client->setStatistics(m_statistics);
    return client;
}

void QuorDeviceController::checkPassword()
{
    postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CHECKING_PASSWORD);
    registerAndStartCommunicationClient(new PasswordChecker(m_fsm));
}

void QuorDeviceController::fetchFirmwareInfo()
{
    postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHING);
    if (m_deviceInfo.deviceType == 1)
        registerAndStartCommunicationClient(new K5FirmwareInfoFetcher(m_fsm, m_fsm));
    else
        registerAndStartCommunicationClient(
            new OrbelFirmwareInfoFetcher(m_fsm, m_fsm, modeOf(m_deviceInfo.deviceMode)));
}

void QuorDeviceController::detectBootState()
{
    registerAndStartCommunicationClient(new BootStateDetector(m_fsm, m_fsm, false));
}

void QuorDeviceController::selectMegatuneMode()
{
    m_reachedMode = modeOf(m_deviceInfo.deviceMode);
    registerAndStartCommunicationClient(new DeviceModeSelector(m_fsm, m_fsm, m_commBase, SerialPorts::getBaudRates(),
                                                               modeOf(m_deviceInfo.deviceMode),
                                                               ECUInfo::Megatune, &m_reachedMode, false));
}

bool QuorDeviceController::startSync()
{
    // Without its own description the firmware's pages would be read and its live data
    // decoded by another firmware's layout.
    if (MTConfigHelper::findDescription(m_deviceInfo.firmwareInfo).empty())
    {
        awaitDescribedFirmware();
        return false;
    }
    postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_PARSING_CONFIG_FILES);
    VORUDescriptor* descriptor = getDescriptor();
    if (!parseDescription())
    {
        awaitDescribedFirmware();
        return false;
    }
    // Only now: a firmware turned away leaves the settings of the last connection alone.
    initDetectedMegatuneConfig();
    postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING, descriptor->getPageCount());
    auto* syncer = new MegatuneSyncer(m_eventHandler, m_fsm, m_fsm, descriptor, &m_megatuneConfig);
    syncer->setStatistics(m_statistics);
    registerAndStartCommunicationClient(syncer);
    return true;
}

bool QuorDeviceController::parseDescription()
{
    const FirmwareInfo& firmware = m_deviceInfo.firmwareInfo;
    try
    {
        // Read into a container of its own first: a description that does not read must not
        // empty the one the window shows.
        MTConfigData trial;
        if (!MTConfigHelper::parseMTConfigData(firmware, &trial, false))
            return false;
        // From here the page layout is the new firmware's, whole only once it synchronised.
        m_syncPending = true;
        return MTConfigHelper::parseMTConfigData(firmware, MTConfigData::getGlobal(), true);
    }
    catch (const ParserException& e)
    {
        Logger::log(Logger::LEVEL_ERROR, wxString::Format("%s in line:%d the description of firmware %s does not "
                                                          "read: %s",
                                                          __PRETTY_FUNCTION__, __LINE__, firmware.getVersionString(),
                                                          e.getMessage()));
        return false;
    }
}

void QuorDeviceController::awaitDescribedFirmware()
{
    const FirmwareInfo& firmware = m_deviceInfo.firmwareInfo;
    Logger::logMessage(0, "%s in line:%d firmware %s (\"%s\", serial number %s) has no description that reads: "
                          "nothing of it is read, detecting again",
                       __PRETTY_FUNCTION__, __LINE__, firmware.getVersionString(), firmware.getSignature(),
                       firmware.getSerialNumber());
    const wxString named = firmware.getVersionString() + "\n" + firmware.getSignature() + "\n" +
                           firmware.getSerialNumber();
    if (named != m_undescribedNamed)
    {
        m_undescribedNamed = named;
        postEvent(QuorDeviceControllerEvent::QDC_EVENT_FIRMWARE_NOT_DESCRIBED);
    }
    // It answered every step: it is there, and is asked again until another firmware answers.
    m_foundCount = 0;
    markLineErrors();
    m_fsm->resetToDetecting();
    forgetDevice();
    startDetectingTimer();
}

void QuorDeviceController::startConnected()
{
    m_syncPending = false;
    m_undescribedNamed.clear();
    m_pageOfAnotherSizeTold = RealtimeStatistics::PageOfAnotherSize();
    m_flags = FLAG_NONE;
    m_isFirstDetection = false;
    m_foundCount = 0;
    markLineErrors();
    save();
    logConnectionParams();
    registerAndStartCommunicationClient(makeMegatune());
    postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED);
}

void QuorDeviceController::startMegatune()
{
    Megatune* client = makeMegatune();
    client->enableRealtime();
    registerAndStartCommunicationClient(client);
}

void QuorDeviceController::readAllPages()
{
    m_megatuneConfig.clearPages();
    bindPageReadFilter();
    Megatune* client = makeMegatune();
    client->request(new ReadAllPageCommand());
    registerAndStartCommunicationClient(client);
}

bool QuorDeviceController::handlePageReadPacket(InputEvent& event)
{
    const VORUPacket packet(event.getPacket());
    const int type = packet.getType();
    if (type == Voru::TABLE_DATA || type == Voru::CONFIG_1 || type == Voru::CONFIG_2)
    {
        if (s_collectingPages)
            m_megatuneConfig.addPage(new VORUPacket(packet));
        return false;
    }
    if (type != Voru::PAGE_TRANSFER_STATE || packet.getLength() == 0 || !packet.getPayload())
        return false;
    const uint8_t step = packet.getPayload()[0];
    if (step == Voru::PAGE_TRANSFER_START)
    {
        s_collectingPages = true;
        return false;
    }
    if (step != Voru::PAGE_TRANSFER_DONE)
        return false;
    s_collectingPages = false;
    doUnbindPageReadFilter();
    return true;
}

void QuorDeviceController::bindPageReadFilter()
{
    if (wxThread::IsMain())
        doBindPageReadFilter();
    else
        CallAfter(&QuorDeviceController::doBindPageReadFilter);
}

void QuorDeviceController::unbindPageReadFilter()
{
    if (wxThread::IsMain())
        doUnbindPageReadFilter();
    else
        CallAfter(&QuorDeviceController::doUnbindPageReadFilter);
}

void QuorDeviceController::doBindPageReadFilter()
{
    // A read cut short may have left the collection on; this read collects from its own
    // start marker only.
    s_collectingPages = false;
    if (m_pageReadFilterBound)
        return;
    Bind(wxEVT_INPUT, &QuorDeviceControllerFSM::OnInputEvent, m_fsm);
    m_pageReadFilterBound = true;
}

void QuorDeviceController::doUnbindPageReadFilter()
{
    if (!m_pageReadFilterBound)
        return;
    Unbind(wxEVT_INPUT, &QuorDeviceControllerFSM::OnInputEvent, m_fsm);
    m_pageReadFilterBound = false;
}

void QuorDeviceController::initDetectedMegatuneConfig()
{
    MegatuneConfig& config = m_megatuneConfig;
    config.ecuPageCrc = false;
    const int kind = m_deviceInfo.deviceType;
    if (kind == 1)
    {
        config.isK5 = 1;
        const FirmwareVersion& version = config.firmwareVersion;
        if (version >= FirmwareVersion(1, 1, 89))
            config.ecuPageCrc = true;
        if (version >= FirmwareVersion(1, 1, 86))
        {
            config.realtimeCheckType = MegatuneConfig::CRC;
            config.pageCheckType = MegatuneConfig::CRC;
        }
        else if (version >= FirmwareVersion(1, 1, 75))
        {
            config.realtimeCheckType = MegatuneConfig::CRC;
            config.pageCheckType = MegatuneConfig::LENGTH;
        }
        else
        {
            config.realtimeCheckType = MegatuneConfig::LENGTH;
            config.pageCheckType = MegatuneConfig::LENGTH;
        }
        config.realtimeCommand = "D";
    }
    else
    {
        config.realtimeCheckType = MegatuneConfig::LENGTH;
        config.pageCheckType = MegatuneConfig::LENGTH;
        config.isK5 = 0;
        config.realtimeCommand = "A.";
    }
    config.realtimeLength = 100;
    config.deviceType = kind;
    config.syncMinAnswer = kind == 1 ? 50 : 30;
    config.syncBufferSize = 128;
    if (kind == 1)
        config.realtimePacketId = 1;
    else if (kind == 2)
        config.realtimePacketId = 3;
    config.clearPages();
    Logger::logMessage(0, "void QuorDeviceController::initDetectedMegatuneConfig() in line:%d "
                          "m_megatuneConfig.pages.GetCount(): %d",
                       __LINE__, static_cast<int>(config.pages.GetCount()));
}

namespace
{
wxString checkTypeText(int type)
{
    switch (type)
    {
    case MegatuneConfig::LENGTH:
        return "LENGTH";
    case MegatuneConfig::CRC:
        return "CRC";
    case MegatuneConfig::TRIGGER:
        return "TRIGGER";
    default:
        return wxString();
    }
}
}

wxString QuorDeviceController::connectionParamsText() const
{
    const MegatuneConfig& config = m_megatuneConfig;
    const VORUDescriptor& descriptor = *getDescriptor();
    const MTConfigData& description = *MTConfigData::getGlobal();
    wxString text = "\n>>>DEVICE CONNECTED SUCCESSFULLY!\n";
    text += "\tPort: " + m_deviceInfo.serialConfig.getPortName() + ", Baudrate: " +
            wxString::Format("%d", m_deviceInfo.serialConfig.getBaudRate()) + "\n";
    text += "\tdevice: " + ECUInfo::deviceTypeToString(m_deviceInfo.deviceType) +
            ", mode: " + ECUInfo::deviceModeToString(m_deviceInfo.deviceMode) + "\n";
    text += "\tFirmware version: " + m_deviceInfo.firmwareInfo.getVersionString() + "\n";
    text += "\tRealtime Check Type: " + checkTypeText(config.realtimeCheckType) + "\n";
    text += wxString::Format("\tRealtime length: %d\n", config.realtimeLength);
    text += wxString::Format("\tmaxUsedRealtimeOffset: %d\n", description.m_outputChannelHighWater);
    text += "\tPage Check Type: " + checkTypeText(config.pageCheckType) + "\n";
    text += wxString::Format("\tPages detected(Ini/ECU): %d / %d \n", descriptor.getPageCount(),
                             static_cast<int>(config.pageSizes.size()));
    text += "\t\t| page | map |  crc  |           size           |\n";
    text += "\t\t|      |     |       | config | detected | used |\n";
    for (int position = 0; position < descriptor.getPageCount(); ++position)
    {
        const int page = descriptor.getPageIdAt(position);
        const auto crc = config.pageCrcs.find(page);
        const auto size = config.pageSizes.find(page);
        int detected = 0;
        if (size != config.pageSizes.end())
            detected = size->second - (config.pageCheckType == MegatuneConfig::CRC ? 2 : 0);
        const auto used = description.m_pageHighWater.find(page);
        text += wxString::Format("\t\t|   %2d |  %2d |  %04X |    %3d |      %3d |  %3d |\n", page,
                                 descriptor.getEcuPageId(page),
                                 crc != config.pageCrcs.end() ? static_cast<unsigned>(crc->second & 0xFFFFu) : 0u,
                                 descriptor.getPageSize(page), detected,
                                 used != description.m_pageHighWater.end() ? used->second + 1 : -1);
    }
    text += ">>>\n";
    return text;
}

void QuorDeviceController::logConnectionParams()
{
    Logger::logMessage(0, "void QuorDeviceController::logConnectionParams() in line:%d %s", __LINE__,
                       connectionParamsText());
}

// --- device tasks ---

void QuorDeviceController::restorePreviousBaudRate()
{
    changeBaudRate(static_cast<size_t>(m_prevDeviceInfo.serialConfig.getBaudRate()));
}

void QuorDeviceController::changeToPreferredBaudRate()
{
    changeBaudRate(static_cast<size_t>(m_config.preferredBaudrate));
}

void QuorDeviceController::postBaudRateChanged()
{
    postEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_BAUDRATE_CHANGED);
}

void QuorDeviceController::leaveBootMode()
{
    postEvent(QuorDeviceControllerEvent::QDC_EVENT_LEAVING_BOOT_MODE);
    // A client still running would be freed under its worker by the next start.
    stopExchange();
    m_reachedMode = modeOf(m_deviceInfo.deviceMode);
    registerAndStartCommunicationClient(new DeviceModeSelector(m_fsm, m_fsm, m_commBase, m_baudrates, ECUInfo::Boot,
                                                               ECUInfo::Megatune, &m_reachedMode, false));
}

bool QuorDeviceController::offsetReaderFirmware() const
{
    return m_deviceInfo.firmwareInfo.getVersion() >= FirmwareVersion(1, 1, 80);
}

namespace
{
void interruptOffsetReader(CommunicationControllerClient* client)
{
    if (Interruptable* reader = dynamic_cast<Interruptable*>(client))
    {
        reader->interrupt();
        return;
    }
    Logger::logMessage(0, "void QuorDeviceController::readOffset() in line:%d "
                          "stop readoffset - cannot cast client to Interruptable!",
                       __LINE__);
}
}

void QuorDeviceController::readOffset(bool start, const wxStringToStringHashMap& names, wxEvtHandler* receiver)
{
    const bool firmware = offsetReaderFirmware();
    if (!start || names.empty())
    {
        interruptOffsetReader(m_client);
        return;
    }
    stopExchange();
    registerAndStartCommunicationClient(new OffsetReaderClient(modeOf(m_deviceInfo.deviceMode),
                                                               names, receiver, firmware, m_commBase, m_baudrates));
}

void QuorDeviceController::readOffset(bool start, const wxArrayString& names)
{
    const bool firmware = offsetReaderFirmware();
    if (!start || names.empty())
    {
        interruptOffsetReader(m_client);
        return;
    }
    stopExchange();
    registerAndStartCommunicationClient(new OffsetReaderClient(m_commBase, SerialPorts::getBaudRates(),
                                                               modeOf(m_deviceInfo.deviceMode),
                                                               names, firmware));
}
