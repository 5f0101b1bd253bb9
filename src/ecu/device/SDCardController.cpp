/*
 * Turns each card request into a communication client that is installed in the device controller
 * and then started. When the baud rate or the mode has to change first, a selector client runs
 * ahead of the real one, and its listener callback installs the next client. m_task remembers the
 * request across these steps, so it is set before any client starts. Answers come back as
 * SDCardEvents to this object, which forwards them to the target.
 */
#include "ecu/device/SDCardController.h"

#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDCardFileSearch.h"
#include "ecu/cardclients/SDCardFileSummary.h"
#include "ecu/cardclients/SDCardK5Logger.h"
#include "foundation/common/Interruptable.h"
#include "foundation/common/Logger.h"
#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrCommunication.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationControllerClient.h"

// Creation by class name uses the default constructor, so such an object has neither device nor
// target until the two setters are called.
wxIMPLEMENT_DYNAMIC_CLASS(SDCardController, wxEvtHandler);

SDCardController::SDCardController() : m_modeWord(ECUInfo::Man), m_target(nullptr), m_device(nullptr), m_task(0)
{
    init();
}

SDCardController::SDCardController(QuorDeviceControllerBase* device, wxEvtHandler* target)
    : m_modeWord(ECUInfo::Man), m_target(target), m_device(device), m_task(0)
{
    init();
}

SDCardController::~SDCardController()
{
    Unbind(wxEVT_SD_CARD, &SDCardController::onSDCardEvent, this);
    Unbind(wxEVT_COMMUNICATION_START, &SDCardController::onStart, this);
}

void SDCardController::init()
{
    Bind(wxEVT_SD_CARD, &SDCardController::onSDCardEvent, this);
    Bind(wxEVT_COMMUNICATION_START, &SDCardController::onStart, this);
}

void SDCardController::onSDCardEvent(SDCardEvent& event)
{
    // AddPendingEvent queues a copy, so the target handles it later from its own event processing;
    // without a target the event is dropped.
    if (m_target)
        m_target->AddPendingEvent(event);
}

void SDCardController::onStart(wxCommandEvent& /*event*/)
{
    if (m_device)
        m_device->startCommunication();
}

void SDCardController::registerAndStart(CommunicationControllerClient* client)
{
    // The client belongs to this method from the call on: without a device nobody else would
    // delete it.
    if (!m_device)
    {
        delete client;
        return;
    }
    m_device->setCommunicationClient(client);
    m_device->startCommunication();
}

void SDCardController::registerAndPostStart(CommunicationControllerClient* client)
{
    if (!m_device)
    {
        delete client;
        return;
    }
    m_device->setCommunicationClient(client);
    // The client is installed before the event is queued, because onStart names no client and
    // simply starts the one the device holds.
    AddPendingEvent(wxCommandEvent(wxEVT_COMMUNICATION_START, -1));
}

int SDCardController::getPortBaudrate() const
{
    CommunicationBase* port = m_device ? m_device->getCommunicationBase() : nullptr;
    // Without a device or a port the rate counts as 0, which differs from any real configured
    // rate.
    return port ? port->getBaudRate() : 0;
}

bool SDCardController::isConfigBaudrate()
{
    return static_cast<size_t>(getPortBaudrate()) == getConfigBaudrate();
}

size_t SDCardController::getConfigBaudrate()
{
    // Without a settings file the rate that CommunicationConfig is constructed with stands.
    CommunicationConfig config;
    if (ConfigFile* file = getConfigFile(SETTINGS_PROGRAM))
    {
        ConfigMgrCommunication manager(file);
        manager.load(&config);
    }
    Logger::logMessage(0, "%s in line:%d %d", __PRETTY_FUNCTION__, __LINE__, config.sdCardBaudrate);
    return static_cast<size_t>(config.sdCardBaudrate);
}

CommunicationControllerClient* SDCardController::newModeSelector()
{
    // Needs a device, which the callers check first. The selector gets this object as its listener
    // and the address of m_modeWord, so the controller has to stay alive while the selector uses
    // them.
    return new DeviceModeSelector(this, this, m_device->getCommunicationBase(), *m_device->getBaudrates(),
                                  static_cast<ECUInfo::EcuMode>(m_device->getDeviceMode()), ECUInfo::Man, &m_modeWord,
                                  false);
}

CommunicationControllerClient* SDCardController::newLogger(int task)
{
    switch (task)
    {
    case TASK_START_LOG:
        return new SDCardK5Logger(SD_LOG_START, this);
    case TASK_STOP_LOG:
        return new SDCardK5Logger(SD_LOG_STOP, this);
    case TASK_ERASE:
        return new SDCardK5Logger(SD_LOG_ERASE, this);
    // Any task that is not start, stop or erase becomes a version query, so only logger tasks
    // belong here.
    default:
        return new SDCardK5Logger(SD_LOG_GET_VERSION, this);
    }
}

void SDCardController::search()
{
    // Set even without a device, and before a selector starts, since OnDeviceModeSelected reads it
    // to choose the next client.
    m_task = TASK_SEARCH;
    if (!m_device)
        return;
    const int current = getPortBaudrate();
    if (static_cast<size_t>(current) == getConfigBaudrate())
    {
        Logger::logMessage(0, "%s in line:%d baudrate %d", __PRETTY_FUNCTION__, __LINE__, current);
        if (m_device->isManMode())
            registerAndStart(new SDCardFileSearch(this));
        else
            registerAndStart(newModeSelector());
        return;
    }
    Logger::logMessage(0, "%s in line:%d baudrate %d, switching", __PRETTY_FUNCTION__, __LINE__, current);
    // With the port at 19200 and a setting of 115200 the switch comes first. The mode is not
    // tested here, because OnBaudrateChanged does so once the new rate is in place.
    registerAndStart(new BaudRateSelector(this, this, m_device->getCommunicationBase(), *m_device->getBaudrates(),
                                          static_cast<ECUInfo::EcuMode>(m_device->getDeviceMode()), current,
                                          static_cast<int>(getConfigBaudrate())));
}

void SDCardController::createSummary(const MMCFilesDesc& file)
{
    Logger::logMessage(0, "%s in line:%d", __PRETTY_FUNCTION__, __LINE__);
    m_task = TASK_SUMMARY;
    // Neither rate nor mode is checked: the summary, like the download, runs on the link as it
    // stands.
    registerAndStart(new SDCardFileSummary(file, this));
    Logger::logMessage(0, "%s in line:%d", __PRETTY_FUNCTION__, __LINE__);
}

void SDCardController::download(const MMCFilesDesc& file)
{
    m_task = TASK_DOWNLOAD;
    registerAndStart(new SDCardFileDownloader(file, this, SDCardFileDownloader::kGroupBlocks));
}

void SDCardController::startLoggerTask(int task)
{
    m_task = task;
    if (!m_device)
        return;
    // Only the mode is checked, not the SD-card baud rate, so a logger command goes out at the
    // current port rate. In another mode the selector runs first and OnDeviceModeSelected builds
    // the logger from m_task.
    if (m_device->isManMode())
    {
        if (task == TASK_STOP_LOG)
            Logger::logMessage(0, "%s in line:%d", __PRETTY_FUNCTION__, __LINE__);
        registerAndStart(newLogger(task));
    }
    else
    {
        registerAndStart(newModeSelector());
    }
}

void SDCardController::startLog()
{
    startLoggerTask(TASK_START_LOG);
}

void SDCardController::stopLog()
{
    startLoggerTask(TASK_STOP_LOG);
}

void SDCardController::eraseCard()
{
    startLoggerTask(TASK_ERASE);
}

void SDCardController::checkCardVersion()
{
    startLoggerTask(TASK_CHECK_VERSION);
}

void SDCardController::abort()
{
    CommunicationControllerClient* client = m_device ? m_device->getCommunicationClient() : nullptr;
    // The cast of a null pointer gives null, so a missing device, a missing client and one that
    // cannot be interrupted all end in the log message below.
    if (auto* interruptable = dynamic_cast<Interruptable*>(client))
    {
        interruptable->interrupt();
        return;
    }
    Logger::logMessage(0, "%s in line:%d Abort SD Process - cannot cast client to Interruptable!", __PRETTY_FUNCTION__,
                       __LINE__);
}

void SDCardController::registerModeSelector()
{
    // Once this selector is started by other means, its callback still goes by m_task, so an
    // earlier task left there decides what follows.
    if (m_device)
        m_device->setCommunicationClient(newModeSelector());
}

void SDCardController::OnBaudrateChanged(size_t baudRate)
{
    Logger::logMessage(0, "%s in line:%d baudrate %d", __PRETTY_FUNCTION__, __LINE__, static_cast<int>(baudRate));
    if (!m_device)
        return;
    // The port's own rate has to follow the device before the next client talks to it.
    m_device->setSerialBaudRate(static_cast<int>(baudRate));
    // Going straight on to the file search is right because search() is the one place here that
    // starts a BaudRateSelector.
    if (m_device->isManMode())
        registerAndPostStart(new SDCardFileSearch(this));
    else
        registerAndPostStart(newModeSelector());
}

void SDCardController::OnDeviceModeSelected(ECUInfo::EcuMode /*mode*/)
{
    if (!m_device)
        return;
    switch (m_task)
    {
    case TASK_SEARCH:
        registerAndPostStart(new SDCardFileSearch(this));
        break;
    case TASK_START_LOG:
    case TASK_STOP_LOG:
    case TASK_ERASE:
        registerAndPostStart(newLogger(m_task));
        break;
    case TASK_CHECK_VERSION:
        Logger::logMessage(0, "%s in line:%d SD_LOG_GET_VERSION", __PRETTY_FUNCTION__, __LINE__);
        registerAndPostStart(newLogger(m_task));
        break;
    default:
        // No task-specific client is built for these tasks, so the start event runs whatever
        // client the device holds by then.
        AddPendingEvent(wxCommandEvent(wxEVT_COMMUNICATION_START, -1));
        break;
    }
}

void SDCardController::OnTimeout()
{
    Logger::logMessage(0, "%s in line:%d", __PRETTY_FUNCTION__, __LINE__);
    // The window waits for an answer to its task; without one it would wait for ever.
    SDCardEvent event(0);
    event.setResult(kSdTimeout);
    // Posted to this object rather than to the target, so a timeout takes the same path through
    // onSDCardEvent as a client's own answer.
    AddPendingEvent(event);
}
