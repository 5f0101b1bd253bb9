#include "application/app/QuorTuneController.h"

#include "application/app/FilePlayCommander.h"
#include "application/app/LogFileLoader.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/DeviceKind.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/SignatureName.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrCommunication.h"
#include "foundation/config/DeviceFileName.h"
#include "foundation/config/FirmwareVersion.h"
#include "foundation/config/QTPreferencesBase.h"
#include "foundation/config/RawLogHelper.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "formats/description/VORUDescriptor.h"
#include "tools/filebrowser/FileAnalyzeSQL.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/device/VORUFileLogger.h"
#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorCommand.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/VORUPacketList.h"
#include "ecu/eculink/Voru.h"
#include "ecu/eculink/WritePageCommand.h"
#include "foundation/events/ECULogEvent.h"
#include "foundation/events/SelectInputEvent.h"
#include "formats/expressions/RPNHelper.h"
#include "ecu/gps/GPSCommunicationController.h"
#include "ecudata/realtime/ConfigSwitchViewer.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/LogMemoryCheck.h"
#include "ecudata/realtime/RTDataAnalyzer.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RealtimeDataChecker.h"
#include "ecudata/staticdata/FirmwareConfigLoader.h"
#include "ecudata/staticdata/STDataIOMSQ.h"
#include "ecudata/staticdata/STDataIOSIPR.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/STDataViewerHash.h"
#include "ecudata/staticdata/logConfigPages.h"
#include "viewers/widgets/GaugeDescManagerSQL.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>

#include <cstdint>
#include <vector>

namespace
{
using Code = QuorDeviceControllerEvent::Code;


// The signature with its parameter list emptied, the line and an optional text: the form
// of every entry line this controller logs.
void logEntry(const char* signature, int line, const wxString& text = wxString())
{
    // The text is never taken as a format: a version text may hold a "%".
    Logger::logMessage(0, signatureName(signature) + wxString::Format(" in line:%d ", line) + text);
}

VORUPacket pageSetMarker(uint8_t phase)
{
    return VORUPacket(0, Voru::PAGE_TRANSFER_STATE, 1, &phase);
}

QuorContext* registry()
{
    QuorContext* context = QuorContext::getInstance();
    return context != nullptr ? context : QuorContext::createInstance();
}

// Entries of ours are cleared when we go, so nobody finds a deleted object by name.
void forget(const char* name, wxObject* object)
{
    QuorContext* context = QuorContext::getInstance();
    if (context != nullptr && object != nullptr && context->getObject(name) == object)
        context->setObject(name, nullptr);
}
}

using QuorDeviceControllerEventFunction = void (wxEvtHandler::*)(QuorDeviceControllerEvent&);
#define QuorDeviceControllerEventHandler(func) wxEVENT_HANDLER_CAST(QuorDeviceControllerEventFunction, func)

wxBEGIN_EVENT_TABLE(QuorTuneController, wxEvtHandler)
    wx__DECLARE_EVT1(wxEVT_QUOR_DEVICE_CONTROLLER, Code::QDC_EVENT_DEVICE_FOUND,
                     QuorDeviceControllerEventHandler(QuorTuneController::OnDeviceFound))
    wx__DECLARE_EVT1(wxEVT_QUOR_DEVICE_CONTROLLER, Code::QDC_EVENT_DEVICE_CONNECTED,
                     QuorDeviceControllerEventHandler(QuorTuneController::OnDeviceConnected))
    wx__DECLARE_EVT1(wxEVT_QUOR_DEVICE_CONTROLLER, Code::QDC_EVENT_DEVICE_DISCONNECTED,
                     QuorDeviceControllerEventHandler(QuorTuneController::OnDeviceDisconnected))
    wx__DECLARE_EVT1(wxEVT_QUOR_DEVICE_CONTROLLER, Code::QDC_EVENT_DEVICE_RECONNECTED,
                     QuorDeviceControllerEventHandler(QuorTuneController::OnDeviceReconnected))
    wx__DECLARE_EVT1(wxEVT_QUOR_DEVICE_CONTROLLER, Code::QDC_EVENT_STOPPED,
                     QuorDeviceControllerEventHandler(QuorTuneController::OnDeviceStopped))
    wx__DECLARE_EVT1(wxEVT_QUOR_DEVICE_CONTROLLER, Code::QDC_EVENT_RESUMED,
                     QuorDeviceControllerEventHandler(QuorTuneController::OnDeviceResumed))
wxEND_EVENT_TABLE()

QuorTuneController::QuorTuneController(wxFrame* mainFrame)
    : m_configValues(100),
      m_logVersion(0),
      m_mainFrame(mainFrame),
      m_rtInputId(kInputEcu),
      m_configFromDevice(true),
      m_logHistory(nullptr),
      m_offlineState(0),
      m_lastSavedRecord(-1),
      m_bufferTap(false),
      m_mirrorOnly(false),
      m_ready(false)
{
    Bind(wxEVT_INPUT, &QuorTuneController::OnInputEvent, this);
    if (MTConfigData::getGlobal() == nullptr)
        MTConfigData::createGlobal();
    m_rawLogWriter = std::make_unique<VORUFileLogger>(VORUFileLogger::kDefaultBlockSize);
    m_rawLogWriter->setFailureListener([this](const wxString& path, const wxString& problem, bool keptData) {
        // On the next turn: a start that failed at once posts its own event first.
        CallAfter([this, path, problem, keptData] { endFailedRecording(path, problem, keptData); });
    });
    m_filePlayCommander = std::make_unique<FilePlayCommander>(this);
    registry()->setObject("FirmwareInfo", &m_firmwareInfo);
    registry()->setObject(m_filePlayCommander.get());
}

QuorTuneController::~QuorTuneController()
{
    // Events still queued for us, or posted by a worker that is finishing, find us deaf.
    m_ready = false;
    // A log still being read is dropped before anything it would have fed goes.
    m_logLoader.reset();
    // The player reads the history: it goes first.
    forget("FilePlayCommander", m_filePlayCommander.get());
    m_filePlayCommander.reset();
    Unbind(wxEVT_INPUT, &QuorTuneController::OnInputEvent, this);
    if (m_gpsController)
        m_gpsController->shutdown();
    if (m_deviceController)
    {
        m_deviceController->Unbind(wxEVT_INPUT, &QuorTuneController::OnInputEvent, this);
        if (m_deviceController->isWorking())
            m_deviceController->stopDevice(true);
    }
    if (m_rawLogWriter)
        m_rawLogWriter->setFailureListener(nullptr);
    if (m_rawLogWriter && m_rawLogWriter->isLogging())
        m_rawLogWriter->setLogging(false);
    if (m_rtDataMgr)
    {
        if (m_analyzer)
            m_rtDataMgr->unregisterViewer(m_analyzer.get());
        if (m_realtimeChecker)
            m_rtDataMgr->unregisterViewer(m_realtimeChecker.get());
        if (m_configSwitchViewer)
            m_rtDataMgr->unregisterViewer(m_configSwitchViewer.get());
    }
    if (m_stController)
    {
        for (const auto& viewer : m_symbolViewers)
            m_stController->unregisterViewer(viewer.get());
        m_stController->setIO(nullptr);
    }
    forget("FirmwareInfo", &m_firmwareInfo);
    forget("RTDataMgrBase", m_rtDataMgr.get());
    forget("STDataModelBase", m_workingModel.get());
    forget("STDataMgrBase", m_stController.get());
    forget("GaugeDescManager", m_gaugeDescManager.get());
    // A history made by this controller feeds its managers; nobody else may find it.
    m_ownLogHistory.reset();
    m_logHistory = nullptr;
    // Managers and models go after the viewers that point into them.
    m_symbolViewers.clear();
    m_analyzer.reset();
    m_pageIO.reset();
}

void QuorTuneController::init()
{
    if (m_ready)
    {
        Logger::logMessage(0, "QuorTuneController::init() - already done");
        return;
    }
    Logger::logMessage(0, "QuorTuneController::init() - START");
    initGaugeDescManager();
    initDeviceController();
    initRTModule();
    initSTModule();
    initGPSModule();
    if (!m_logHistory)
    {
        if (m_rtDataMgr && m_stController)
        {
            const bool made = LogHistoryMgr::getInstance() == nullptr;
            m_logHistory = LogHistoryMgr::createInstance(m_rtDataMgr.get(), m_stController.get(),
                                                         &MTConfigData::getGlobal()->getSymbolMgr());
            if (made)
                m_ownLogHistory.reset(m_logHistory);
            Logger::logMessage(0, "QuorTuneController::init() - LogHistory created");
        }
        else
        {
            Logger::logMessage(0, "QuorTuneController::init() -- error: can not create loghistory - either "
                                  "m_rtDataMgr or m_stController is null");
        }
    }
    m_ready = true;
    Logger::logMessage(0, "QuorTuneController::init() - END");
}

void QuorTuneController::initDeviceController()
{
    m_commConfig = CommunicationConfig();
    ConfigMgrCommunication manager(getConfigFile(SETTINGS_PROGRAM));
    manager.load(&m_commConfig);
    m_deviceController = std::make_unique<QuorDeviceController>(m_commConfig);
    m_deviceController->Bind(wxEVT_INPUT, &QuorTuneController::OnInputEvent, this);
}

void QuorTuneController::initRTModule()
{
    MTConfigData* description = MTConfigData::getGlobal();
    m_rtDataMgr = std::make_unique<RTDataMgrFacade>(&description->getSymbolMgr());
    registry()->setObject("RTDataMgrBase", m_rtDataMgr.get());
    long interval = 0;
    if (ConfigFile* file = getConfigFile(SETTINGS_PROGRAM))
        interval = file->readFromGroup("/", "rtMinRefreshInterval", "0").ToLong(&interval) ? interval : 0;
    m_rtDataMgr->setMinRefreshInterval(static_cast<int>(interval));
    // The manager files the input under its id and destroys it only when another takes it.
    m_rtInput = std::make_unique<RTDataInputVORU>(&description->getSymbolMgr(), &m_configValues);
    m_rtDataMgr->addInput(m_rtInput.get());
    m_rtDataMgr->selectInput(kInputEcu);
    m_realtimeChecker = std::make_unique<RealtimeDataChecker>(this);
    m_rtDataMgr->registerViewer(m_realtimeChecker.get());
    m_configSwitchViewer = std::make_unique<ConfigSwitchViewer>(m_deviceController.get());
    m_rtDataMgr->registerViewer(m_configSwitchViewer.get());
}

void QuorTuneController::initSTModule()
{
    Logger::logMessage(0, "QuorTuneController::initSTModule()");
    MTConfigData* description = MTConfigData::getGlobal();
    const SymbolTable& symbols = description->getSymbolMgr().getSymbols();
    m_stController = std::make_unique<STDataMgrFacade>();
    m_workingModel = std::make_unique<STDataModelSerial>(symbols, &description->m_voruDescriptor);
    m_stController->setWorkingModel(m_workingModel.get());
    registry()->setObject("STDataModelBase", m_workingModel.get());
    m_ecuModel = std::make_unique<STDataModelSerial>(symbols, &description->m_voruDescriptor);
    m_stController->setEcuModel(m_ecuModel.get());
    if (m_deviceController)
        m_pageIO = std::make_unique<STDataIOSIPR>(*m_deviceController);
    m_stController->setIO(m_pageIO.get());
    registry()->setObject("STDataMgrBase", m_stController.get());
}

void QuorTuneController::initGPSModule()
{
    Logger::logMessage(0, "QuorTuneController::initGPSModule()");
    if (!m_gpsController)
        m_gpsController = std::make_unique<GPSCommunicationController>(this);
}

void QuorTuneController::initGaugeDescManager()
{
    if (m_gaugeDescManager)
        return;
    m_gaugeDescManager = std::make_unique<GaugeDescManagerSQL>(MTConfigData::getGlobal());
    // A theme file that cannot be read is told to the user inside; start-up goes on.
    m_gaugeDescManager->init();
    registry()->setObject(m_gaugeDescManager.get());
}

void QuorTuneController::startDevices()
{
    if (m_gpsController)
        m_gpsController->start();
    if (m_deviceController)
        m_deviceController->startDevice(QuorDeviceController::FLAG_NONE);
}

void QuorTuneController::restartDevices()
{
    m_filePlayCommander->stop();
    m_filePlayCommander->enableTools(false);
    if (m_deviceController)
        m_deviceController->startDevice(QuorDeviceController::FLAG_NOT_RECONNECTED);
}

void QuorTuneController::stopDevices()
{
    if (m_deviceController)
        m_deviceController->stopDevice(false);
}

void QuorTuneController::startDevice(bool start)
{
    if (!start)
    {
        if (m_deviceController && m_deviceController->isWorking())
            m_deviceController->stopDevice(false);
        return;
    }
    m_pauseHolder.clear();
    m_commConfig = CommunicationConfig();
    ConfigMgrCommunication manager(getConfigFile(SETTINGS_PROGRAM));
    manager.load(&m_commConfig);
    if (m_commConfig.commEnabled == 0)
    {
        Logger::logMessage(0, "void QuorTuneController::startDevice(bool) communication is disabled");
        return;
    }
    if (!m_deviceController)
    {
        Logger::logMessage(0, "void QuorTuneController::startDevice(bool) no device controller to start");
        return;
    }
    m_deviceController->start(m_commConfig, QuorDeviceController::FLAG_NONE);
}

void QuorTuneController::pauseDevice(const wxString& holder)
{
    // Set before the stop, so that its notice already names the holder.
    m_pauseHolder = holder;
    if (!holder.empty())
        startDevice(false);
}

bool QuorTuneController::isDeviceRunning() const
{
    return m_deviceController && m_deviceController->isWorking();
}

void QuorTuneController::connectDevice()
{
    if (m_filePlayCommander->isPlaying())
        m_filePlayCommander->pause();
    m_filePlayCommander->enableTools(false);
    if (m_deviceController)
        m_deviceController->startDevice(QuorDeviceController::FLAG_NOT_RECONNECTED);
}

void QuorTuneController::disconnectDevice()
{
    if (m_deviceController)
        m_deviceController->stopDevice(false);
}

void QuorTuneController::enableGPS(bool enable)
{
    if (!m_gpsController)
        return;
    if (enable)
        m_gpsController->start();
    else
        m_gpsController->stop();
}

DeviceInfo QuorTuneController::getConnectionInfo() const
{
    return m_deviceController ? m_deviceController->getDeviceInfo() : DeviceInfo();
}

bool QuorTuneController::isConnected() const
{
    return m_deviceController && m_deviceController->isWorking() && m_deviceController->isConnected();
}

bool QuorTuneController::isEcuConnected() const
{
    return isConnected() && m_deviceController->getDeviceType() == kDeviceK5;
}

bool QuorTuneController::isBootMode() const
{
    return m_deviceController && m_deviceController->isWorking() && m_deviceController->isBootMode();
}

bool QuorTuneController::isDeviceWorking() const
{
    return m_deviceController && m_deviceController->isWorking();
}

int QuorTuneController::getDeviceType() const
{
    if (isConnected())
        return m_deviceController->getDeviceType();
    return m_firmwareInfo.getDevice();
}

bool QuorTuneController::isGPSRunning() const
{
    return m_gpsController && m_gpsController->isRunning();
}

int QuorTuneController::getGpsState() const
{
    return m_gpsController ? m_gpsController->getClientState() : 0;
}

bool QuorTuneController::isLogging() const
{
    return m_rawLogWriter->isLogging();
}

bool QuorTuneController::isAdvLogging() const
{
    return m_rawLogWriter->isLogging();
}

bool QuorTuneController::isAdvancedLogging() const
{
    return m_rawLogWriter->isLogging();
}

void QuorTuneController::sendCommand(QuorCommand* command)
{
    if (m_deviceController)
        m_deviceController->request(command);
    else
        delete command;
}

// ---- Log history ---------------------------------------------------------------------------

Observable* QuorTuneController::getLogHistoryObservable() const
{
    return m_logHistory;
}

QUORLogBuffer* QuorTuneController::getLogRecords() const
{
    return m_logHistory != nullptr ? m_logHistory->getRecordBuffer() : nullptr;
}

void QuorTuneController::clearHistory()
{
    if (m_logHistory != nullptr)
        m_logHistory->clear();
}

wxString QuorTuneController::unreadableLog(const wxString& path) const
{
    const wxString cutHeader = QuorLogReader::describeCutHeader(path);
    if (!cutHeader.empty())
        return cutHeader;
    QuorLogReader reader;
    reader.open(path);
    const int result = reader.ParseHeader();
    if (result < 0)
        return QuorLogReader::describeRefusal(result);
    // A firmware this installation knows nothing of, neither its description nor its header:
    // the log's records are bytes of unknown meaning.
    FirmwareInfo recorded = m_firmwareInfo;
    RawLogHelper::setFirmwareInfo(recorded, reader.getHeader());
    const wxString version = reader.getHeaderValue("Version").Strip(wxString::both);
    if (!version.empty() && recorded.getIniPath().empty() && recorded.getHeaderFile().empty())
        return "It was recorded with firmware " + version +
               ", and no description of that firmware is installed. Install the package of that firmware, then "
               "open the log again.";
    return wxString();
}

bool QuorTuneController::continuesLiveSession(const FirmwareInfo& peer) const
{
    return m_logHistory != nullptr && !m_logHistory->isFromFile() && m_offlineState == 0 &&
           m_rtInputId == kInputEcu && !m_workingFromOtherInput && !peer.getSerialNumber().empty() &&
           peer.getSerialNumber() == m_firmwareInfo.getSerialNumber() && peer.getVersion() == m_firmwareInfo.getVersion() &&
           peer.getCompileOptionsText() == m_firmwareInfo.getCompileOptionsText();
}

void QuorTuneController::addToHistory(const VORUPacket& packet, int index)
{
    if (m_logHistory == nullptr)
        return;
    if ((!m_mirrorOnly || !LogHistoryMgr::isPagePacket(packet.getType())) && !keepsUserBytes(packet))
    {
        m_logHistory->addPacket(packet, index);
        return;
    }
    // A reconnection's pages update only the ECU mirror: the user's working bytes stay.
    m_logHistory->storePacket(packet);
    m_ecuModel->processPacket(packet);
    m_stController->postRefresh();
}

bool QuorTuneController::loadHistory(const wxString& path, wxStringToStringHashMap& header)
{
    if (m_logHistory == nullptr || !wxFileName::FileExists(path))
        return false;
    if (!m_logHistory->loadFromFile(path))
        return false;
    header = m_logHistory->getHeader();
    m_logVersion = static_cast<int>(m_logHistory->getLogVersion());
    return true;
}

void QuorTuneController::gotoFirstRecord()
{
    if (m_logHistory == nullptr)
        return;
    if (m_logHistory->getRecordCount(LogHistoryMgr::LHK_REALTIME) > 0)
    {
        m_logHistory->setCursor(0, true);
        return;
    }
    // A log of pages only still brings its configuration; a loaded log is not stored again.
    for (int index = 0; const VORUPacket* packet = m_logHistory->getPacket(index); ++index)
        m_logHistory->addPacket(*packet, -1);
}

// ---- Input selection -----------------------------------------------------------------------

void QuorTuneController::postSelectInputEvent(wxEvtHandler* target, int code)
{
    if (target == nullptr)
        return;
    SelectInputEvent event;
    event.setInputCode(code);
    target->AddPendingEvent(event);
}

void QuorTuneController::selectInputECU()
{
    logEntry(__PRETTY_FUNCTION__, __LINE__);
    cancelLoading();
    clearHistory();
    m_filePlayCommander->stop();
    // Back from a log: none of its readings may stand as the ECU's.
    if (m_rtInputId != kInputEcu)
        leaveReadingsOfInput();
    postSelectInputEvent(this, kInputEcu);
    m_rtInputId = kInputEcu;
    m_configFromDevice = true;
    startDevice(true);
    enableGPS(true);
    m_filePlayCommander->enableTools(false);
    m_offlineState = 0;
}

void QuorTuneController::leaveReadingsOfInput()
{
    if (!m_rtDataMgr)
        return;
    // First the values, shown as none; then the markers, which rest with no reading.
    m_rtDataMgr->withdrawValues(RTDataMgrBase::SOURCE_ECU | RTDataMgrBase::SOURCE_GPS);
    QuorWidgetBase::inputSwitched(m_rtDataMgr.get());
}

void QuorTuneController::beginInputFile(const wxString& path, QUORLogBuffer* dropInto)
{
    cancelLoading();
    m_filePlayCommander->stop();
    m_logFileName = path;
    leaveEcuInput();
    if (dropInto != nullptr && m_logHistory != nullptr)
        m_logHistory->handOverRecords(*dropInto);
    else
        clearHistory();
}

void QuorTuneController::leaveEcuInput()
{
    if (m_deviceController && m_deviceController->isWorking())
        m_deviceController->stopDevice(true);
    enableGPS(false);
    // The device is stopped without a notice: the manager must not go on sending and
    // burning to it, and what the file brings is no edit of the ECU's.
    if (m_stController)
    {
        m_stController->setConnected(false);
        m_stController->setOnline(false);
    }
}

bool QuorTuneController::finishInputFile(const wxString& path, bool loaded, const wxStringToStringHashMap& header)
{
    // A log cut inside a block opens with its whole blocks; the user is told what was left.
    m_loadNotice.clear();
    if (loaded)
    {
        QuorLogReader reader;
        reader.open(path);
        if (reader.ParseHeader() >= 0)
            m_loadNotice = reader.describePartialEnd();
    }
    if (!loaded)
    {
        Logger::logMessage(0, "QuorTuneController::selectInputFile() - cannot load " + path);
        postSelectInputEvent(this, kInputLoadFailed);
        return false;
    }
    // Nothing the input left gave may stand as the log's; taken out while the description
    // its values were decoded by is still there.
    leaveReadingsOfInput();
    RawLogHelper::setFirmwareInfo(m_firmwareInfo, header);
    MTConfigHelper::parseMTConfigData(m_firmwareInfo, MTConfigData::getGlobal(), true);
    // The history's configuration model still names the symbols the parse just freed; the
    // first record below is decoded through it, before the window rebuilds its viewers.
    if (m_logHistory != nullptr)
        m_logHistory->initConfigModel(&MTConfigData::getGlobal()->m_voruDescriptor);
    if (m_stController)
        m_stController->resetInput();
    m_workingFromOtherInput = true;
    gotoFirstRecord();
    Logger::logMessage(0, "QuorTuneController::selectInputFile thread started");
    postSelectInputEvent(this, kInputLogFile);
    m_rtInputId = kInputLogFile;
    m_offlineState = 1;
    return true;
}

void QuorTuneController::cancelLoading()
{
    if (m_logLoader && m_logLoader->isLoading())
    {
        logEntry(__PRETTY_FUNCTION__, __LINE__, m_logLoader->getPath());
        m_logLoader->cancel();
    }
}

bool QuorTuneController::isLoadingFile() const
{
    return m_logLoader && m_logLoader->isLoading();
}

LogFileLoader& QuorTuneController::getLogLoader()
{
    if (!m_logLoader)
        m_logLoader = std::make_unique<LogFileLoader>();
    return *m_logLoader;
}

void QuorTuneController::selectInputFile(const wxString& path)
{
    beginInputFile(path);
    wxStringToStringHashMap header;
    const bool loaded = loadHistory(path, header);
    finishInputFile(path, loaded, header);
}

void QuorTuneController::selectInputFile(const wxString& path, std::function<void(bool loaded)> done)
{
    // Weighed before the input is left: a log that cannot be read or is too large for the
    // memory free costs neither the log shown nor the link.
    m_loadRefusal = unreadableLog(path);
    const bool unreadable = !m_loadRefusal.empty();
    if (!unreadable)
        m_loadRefusal = LogMemoryCheck::refusal(path);
    if (!m_loadRefusal.empty())
    {
        Logger::logMessage(0, "%s", "QuorTuneController::selectInputFile() - " + path + " refused: " + m_loadRefusal);
        if (unreadable)
            postSelectInputEvent(this, kInputLoadFailed);
        CallAfter([done] {
            if (done)
                done(false);
        });
        return;
    }
    // Freeing a million records takes the GUI thread tens of milliseconds; the worker frees
    // them before it reads.
    beginInputFile(path, &getLogLoader().getRecords());
    wxWindow* parent = m_mainFrame;
    getLogLoader().start(path, parent, [this, path, done](LogFileLoader& loader, bool read) {
        // The memory may have run short since the check above.
        m_loadRefusal = loader.getRefusal();
        wxStringToStringHashMap header;
        bool loaded = false;
        if (read && m_logHistory != nullptr &&
            m_logHistory->takeLoadedFile(path, loader.getRecords(), loader.getHeader()))
        {
            header = m_logHistory->getHeader();
            m_logVersion = static_cast<int>(m_logHistory->getLogVersion());
            loaded = true;
        }
        const bool finished = finishInputFile(path, loaded, header);
        if (done)
            done(finished);
    });
}

bool QuorTuneController::selectInputQuorCfg(const wxString& path)
{
    if (!wxFileName::FileExists(path) || !wxFileName::IsFileReadable(path))
    {
        Logger::logMessage(0, "QuorTuneController::selectInputQuorCfg() - cannot read " + path);
        return false;
    }
    cancelLoading();
    m_logFileName.clear();
    m_filePlayCommander->resetPlayer();
    m_filePlayCommander->enableTools(false);
    leaveEcuInput();
    clearHistory();
    Logger::logMessage(0, "QuorTuneController::selectInputQuorCfg() - device: %d", getDeviceType());
    m_configFromDevice = false;
    m_configFileName = path;
    if (m_stController && m_ecuModel && m_workingModel)
    {
        // The pages the file does not hold must not keep the previous input's bytes.
        m_stController->resetInput();
        m_workingFromOtherInput = true;
        // No destination: the file is read for its own firmware. The controller's identity is
        // unset (device -1) until an ECU or a file gave one, and would refuse every file.
        FirmwareConfigLoader loader;
        loader.setConfigData(MTConfigData::getGlobal());
        wxArrayString paths;
        paths.Add(path);
        const bool parsed = loader.parse(paths);
        if (!parsed)
            Logger::logMessage(0, "QuorTuneController::selectInputQuorCfg() - cannot read " + path);
        loader.load(m_ecuModel.get());
        m_stController->setHasConfiguration(parsed);
        m_ecuModel->copyTo(*m_workingModel);
        const FirmwareInfo& fileInfo = loader.getFirmwareInfo();
        if (!fileInfo.getVersionString().empty())
            m_firmwareInfo = fileInfo;
    }
    Logger::logMessage(0, "QuorTuneController::selectInputQuorCfg() 100");
    if (m_stController)
        m_stController->refreshViewers();
    m_offlineState = 2;
    return true;
}

wxString QuorTuneController::getRealtimeSourceName() const
{
    if (m_rtInputId == kInputEcu && getDeviceType() == kDeviceK5)
        return "ECU";
    if (m_rtInputId == kInputLogFile)
        return m_logFileName;
    return "None";
}

wxString QuorTuneController::getConfigSourceName() const
{
    if (!m_configFromDevice)
        return m_configFileName;
    if (getDeviceType() == kDeviceK5)
        return "ECU";
    if (m_rtInputId == kInputLogFile && m_logVersion > 1)
        return m_logFileName;
    return "None";
}

wxString QuorTuneController::getFirmwareInfoStr() const
{
    logEntry(__PRETTY_FUNCTION__, __LINE__, m_firmwareInfo.getVersionString());
    return m_firmwareInfo.getVersionString();
}

bool QuorTuneController::isFramedChannel(const Symbol& symbol)
{
    return !symbol.m_isConst && symbol.m_expr.empty() && symbol.m_recordId >= 0;
}

void QuorTuneController::createSymbolViewers()
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (description == nullptr || !m_stController)
        return;
    // Every symbol, not only the configuration arrays that getSymbolArray lists: the value
    // map must know each value that an expression or a live-data decoder may ask for.
    SymbolMgr copy(description->getSymbolMgr());
    RPNHelper::registerExpressionVariables(&copy);
    std::vector<const Symbol*> ordered;
    for (const auto& entry : copy.getSymbols())
        if (entry.second != nullptr)
            ordered.push_back(entry.second);
    std::sort(ordered.begin(), ordered.end(),
              [](const Symbol* a, const Symbol* b) { return a->m_name < b->m_name; });
    // Built anew after the pages came (a rebuild for a new device runs after the refresh that
    // the connection posted, and a user naming the ECU holds it back for as long as the box
    // stands): each takes its value now, or the constants of calculated channels stay unread.
    const bool read = m_stController->hasConfiguration();
    for (const Symbol* symbol : ordered)
    {
        // A channel that frames carry is the decoder's alone: read from the configuration
        // image at its offset it is a made-up reading (a GPS position from a settings page)
        // that stands until its next frame, and that calculated channels take in meanwhile.
        if (isFramedChannel(*symbol))
            continue;
        auto viewer = std::make_unique<STDataViewerHash>(&m_configValues);
        viewer->m_symbol = *symbol;
        m_stController->registerViewer(viewer.get());
        if (read)
            viewer->update();
        m_symbolViewers.push_back(std::move(viewer));
    }
    if (m_logHistory != nullptr)
        m_logHistory->initConfigModel(&description->m_voruDescriptor);
}

void QuorTuneController::registerSymbolViewers()
{
    if (m_stController)
        for (const auto& viewer : m_symbolViewers)
            m_stController->unregisterViewer(viewer.get());
    m_symbolViewers.clear();
    createSymbolViewers();
}

bool QuorTuneController::exportMsq(wxString& path)
{
    const wxString source = getConfigSourceName();
    if (wxFileName::FileExists(source) && wxFileName::IsFileReadable(source))
    {
        // The extension of the file only, never a dot of a folder on the way to it.
        wxFileName name(source);
        name.SetExt("msq");
        path = name.GetFullPath();
        // Beside a shipped file it would land in the program's tree.
        if (DirHelper::isInProgramTree(path))
            path = DirHelper::makeDatedFileName(name.GetFullName(), DirHelper::getEcuSaveDir(true), true, true);
    }
    else
    {
        if (m_firmwareInfo.getDevice() != 1)
            return false;
        const wxString name = DeviceFileName::checked(m_firmwareInfo.getSerialNumber() + ".msq");
        if (name.empty())
            return false;
        path = DirHelper::makeDatedFileName(name, DirHelper::getEcuSaveDir(true), true, true);
    }
    MTConfigData* description = MTConfigData::getGlobal();
    if (description == nullptr || !m_workingModel)
        return false;
    wxArrayString texts;
    texts.Add(path);
    STDataIOMSQ writer(&description->getSymbolMgr(), &description->m_voruDescriptor.getPageList(), texts);
    writer.setModel(m_workingModel.get());
    return writer.writeAllData();
}

bool QuorTuneController::checkProjectSignature()
{
    MTConfigData* description = MTConfigData::getGlobal();
    const wxString expected = description != nullptr ? description->m_signature : wxString();
    if (m_firmwareInfo.getSignature() == expected)
        return true;
    const wxString text = "Project signature warning!\n\nExpected: " + expected + "\nECU uses: " +
                          m_firmwareInfo.getSignature() + "\n\nPlease Check Preferences/ini file config!";
    Logger::logMessage(0, text);
    if (wxTheApp != nullptr && wxTheApp->GetTopWindow() != nullptr)
        wxMessageBox(text, "Project signature warinig!", wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
    return false;
}

// ---- Device events and packets -------------------------------------------------------------

void QuorTuneController::OnInputEvent(InputEvent& event)
{
    // Others bound to the same source (the page re-read filter) see the packet too.
    event.Skip();
    if (!m_ready)
        return;
    const VORUPacket packet(event.getPacket());
    if (m_bufferTap)
        m_rawLogWriter->addPacket(packet);
    // A replayed packet counts among the stored packets; the history takes record indexes.
    int index = event.getIndex();
    if (index >= 0 && m_logHistory != nullptr && m_logHistory->isFromFile())
        index = m_logHistory->getRecordOfPacket(index);
    addToHistory(packet, index);
    if (m_mainFrame != nullptr)
        m_mainFrame->GetEventHandler()->AddPendingEvent(event);
}

void QuorTuneController::OnDeviceFound(QuorDeviceControllerEvent& event)
{
    event.Skip();
    if (!m_ready)
        return;
    m_firmwareInfo = *m_deviceController->getFirmwareInfo();
}

void QuorTuneController::feedDevicePages()
{
    feedPages(true);
}

void QuorTuneController::feedPages(bool withMarkers)
{
    if (!m_deviceController)
        return;
    const VORUPacketList& pages = m_deviceController->getMegatuneConfig().pages;
    if (pages.IsEmpty())
        return;
    if (withMarkers)
        addToHistory(pageSetMarker(Voru::PAGE_TRANSFER_START), -1);
    for (const VORUPacket* page : pages)
        if (page != nullptr)
            addToHistory(*page, -1);
    if (withMarkers)
        addToHistory(pageSetMarker(Voru::PAGE_TRANSFER_DONE), -1);
}

void QuorTuneController::restartRecordingInNewFile()
{
    if (!m_rawLogWriter->isLogging())
        return;
    m_recordFileName = fillLogHeader(false);
    m_rawLogWriter->setLogging(true);
    logConfigPages();
}

void QuorTuneController::OnDeviceConnected(QuorDeviceControllerEvent& event)
{
    event.Skip();
    if (!m_ready)
        return;
    // The same unit back after an outage: its live records go on from where they were.
    if (!continuesLiveSession(*m_deviceController->getFirmwareInfo()))
        clearHistory();
    m_offlineState = 0;
    m_rtInputId = kInputEcu;
    m_configFromDevice = true;
    m_previousFirmwareInfo = m_firmwareInfo;
    m_firmwareInfo = *m_deviceController->getFirmwareInfo();
    m_stController->setConnected(true);
    takeDevicePages();
    restartRecordingInNewFile();
    m_stController->refreshViewers();
}

void QuorTuneController::takeDevicePages()
{
    // Bytes the user changed offline survive the ECU's pages when the same firmware came
    // back: they stay in the working model and become the differences to write back.
    const STDataPageOffsets edits = m_stController->getOfflineEdits();
    const bool keepEdits = !edits.empty() && isSameFirmware() && !m_stController->isOnline();
    // Another unit of the same firmware: the changes fit its pages but were made for the last
    // unit, so they stay in the working model, unsent, and nothing is written back by itself.
    const bool editsOfAnotherUnit = !keepEdits && !m_stController->isOnline() &&
                                    (!edits.empty() || m_stController->hasPendingChanges()) &&
                                    !m_previousFirmwareInfo.getSerialNumber().empty() &&
                                    isSameLayout(m_previousFirmwareInfo);
    if (editsOfAnotherUnit)
    {
        feedDevicePages();
        m_stController->setOnline(true);
        logEntry(__PRETTY_FUNCTION__, __LINE__,
                 wxString::Format("offline edits on %d pages kept unsent: made for %s, connected %s",
                                  static_cast<int>(edits.size()), m_previousFirmwareInfo.getSerialNumber(),
                                  m_firmwareInfo.getSerialNumber()));
    }
    else if (keepEdits)
    {
        feedDevicePages();
        m_stController->setOnline(true);
        for (const auto& page : edits)
            m_configDifferences[page.first].insert(page.second.begin(), page.second.end());
        logEntry(__PRETTY_FUNCTION__, __LINE__,
                 wxString::Format("offline edits kept on %d pages", static_cast<int>(edits.size())));
    }
    else
    {
        if (!edits.empty())
        {
            logEntry(__PRETTY_FUNCTION__, __LINE__,
                     "offline edits replaced by the pages of firmware " + m_firmwareInfo.getVersionString());
            // The edits belong to another firmware's layout: none of them may come back later.
            m_stController->resetInput();
        }
        m_stController->setOnline(true);
        feedDevicePages();
    }
    m_workingFromOtherInput = false;
}

void QuorTuneController::OnDeviceDisconnected(QuorDeviceControllerEvent& event)
{
    event.Skip();
    if (!m_ready)
        return;
    m_stController->setConnected(false);
    m_stController->setOnline(false);
    m_stController->refreshViewers();
}

void QuorTuneController::OnDeviceReconnected(QuorDeviceControllerEvent& event)
{
    event.Skip();
    if (!m_ready)
        return;
    m_previousFirmwareInfo = m_firmwareInfo;
    m_firmwareInfo = *m_deviceController->getFirmwareInfo();
    logEntry(__PRETTY_FUNCTION__, __LINE__, m_firmwareInfo.getVersionString());
    if (m_workingFromOtherInput)
    {
        // The same ECU after a log or a configuration file was the input: the working model
        // holds that file's values (or none), not edits of this ECU's, and keeping them would
        // show every cell as changed and have the next Burn write them. The ECU's pages go
        // in as on a connection.
        m_stController->setConnected(true);
        takeDevicePages();
    }
    else
    {
        m_mirrorOnly = true;
        feedPages(false);
        m_mirrorOnly = false;
    }
    restartRecordingInNewFile();
    m_stController->setConnected(true);
    m_stController->setOnline(true);
    m_stController->refreshViewers();
    m_deviceController->refreshMegatuneClient();
}

void QuorTuneController::OnDeviceStopped(QuorDeviceControllerEvent& event)
{
    event.Skip();
    if (!m_ready)
        return;
    m_stController->setConnected(false);
    m_stController->refreshViewers();
    if (m_rawLogWriter->isLogging())
        toggleLogging(false);
}

void QuorTuneController::OnDeviceResumed(QuorDeviceControllerEvent& event)
{
    event.Skip();
    if (!m_ready)
        return;
    logEntry(__PRETTY_FUNCTION__, __LINE__);
    // A pause of the link (a window that borrowed it) keeps the session of the same firmware.
    if (!continuesLiveSession(*m_deviceController->getFirmwareInfo()))
        clearHistory();
    m_rtInputId = kInputEcu;
    m_configFromDevice = true;
    m_stController->setConnected(true);
    m_stController->setOnline(true);
    m_firmwareInfo = *m_deviceController->getFirmwareInfo();
    logEntry(__PRETTY_FUNCTION__, __LINE__,
             wxString::Format("pages.GetCount(): %d",
                              static_cast<int>(m_deviceController->getMegatuneConfig().pages.GetCount())));
    feedPages(false);
    m_workingFromOtherInput = false;
    restartRecordingInNewFile();
    m_stController->refreshViewers();
    m_deviceController->refreshMegatuneClient();
}

bool QuorTuneController::isSameLayout(const FirmwareInfo& other) const
{
    return !m_workingFromOtherInput && other.getVersion() == m_firmwareInfo.getVersion() &&
           other.getCompileOptionsText() == m_firmwareInfo.getCompileOptionsText();
}

bool QuorTuneController::keepsUserBytes(const VORUPacket& packet) const
{
    // Pages of a unit being connected while changes wait unsent: the user's working bytes stay,
    // the mirror takes the unit's; the connection then decides what becomes of the changes.
    if (!m_deviceController || !m_stController || m_stController->isOnline() || !m_stController->hasPendingChanges() ||
        !LogHistoryMgr::isPagePacket(packet.getType()))
        return false;
    const FirmwareInfo* unit = m_deviceController->getFirmwareInfo();
    return unit != nullptr && isSameLayout(*unit);
}

bool QuorTuneController::isSameFirmware() const
{
    return m_previousFirmwareInfo.getSerialNumber() == m_firmwareInfo.getSerialNumber() &&
           m_previousFirmwareInfo.getVersion() == m_firmwareInfo.getVersion();
}

void QuorTuneController::writeConfigDifferences()
{
    logEntry(__PRETTY_FUNCTION__, __LINE__);
    if (!m_stController || !m_workingModel || !m_ecuModel)
        return;
    for (const auto& page : m_configDifferences)
        for (const int offset : page.second)
        {
            const uint8_t value = m_workingModel->getRawData(page.first, offset);
            m_ecuModel->setByte(value, page.first, offset, STDataModelBase::USER);
            sendCommand(new WritePageCommand(page.first, offset, value));
            logEntry(__PRETTY_FUNCTION__, __LINE__,
                     wxString::Format("pageNo: %d, pageOffset: %d, value: %d", page.first, offset, value));
        }
    sendCommand(new BurnCommand());
    m_stController->refreshViewers();
}

void QuorTuneController::enableRealtime()
{
    logEntry(__PRETTY_FUNCTION__, __LINE__);
    if (m_deviceController)
        m_deviceController->refreshMegatuneClient();
}

// ---- Recording -----------------------------------------------------------------------------

wxString QuorTuneController::recordingDeviceName(int device)
{
    return device == -1 ? wxString("ECU") : ECUInfo::deviceTypeToString(device);
}

wxString QuorTuneController::fillLogHeader(bool fromSdCard)
{
    const int device = m_firmwareInfo.getDevice();
    wxString base;
    if (device == 1 || device == 2)
        base = DeviceFileName::checked(m_firmwareInfo.getSerialNumber() +
                                       (fromSdCard ? wxGetTranslation("-SDCard") : wxString()) + ".quorlog");
    // A serial number unfit for a file name loses its place in the name, not the recording.
    if (base.empty())
        base = recordingDeviceName(device) + "-.quorlog";
    const wxString directory = DirHelper::getEcuSaveDir(true);
    if (!wxFileName::DirExists(directory))
        Logger::logMessage(0, "QuorTuneController::fillLogHeader() - no folder " + directory);
    const wxString fileName = DirHelper::makeDatedFileName(base, directory, true, true);
    Logger::logMessage(0, "QuorTuneController::fillLogHeader() fileName: " + fileName);
    m_rawLogWriter->setHeaderText(RawLogHelper::getAsFileString(m_firmwareInfo, kLogVersion, false));
    m_rawLogWriter->setFileName(fileName);
    return fileName;
}

void QuorTuneController::setRawLogQueueMode(bool queue)
{
    // Switching the mode off and on again empties the held-back packets.
    m_rawLogWriter->setQueueing(false);
    m_rawLogWriter->setQueueing(queue);
}

void QuorTuneController::logConfigPages()
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (m_workingModel && description != nullptr)
        ::logConfigPages(*m_workingModel, *m_rawLogWriter, description->m_voruDescriptor);
}

void QuorTuneController::postLogEvent(int state, bool advanced)
{
    ECULogEvent event;
    event.setState(state);
    event.setAdvanced(advanced);
    AddPendingEvent(event);
}

void QuorTuneController::toggleLogging(bool start)
{
    m_bufferTap = true;
    m_rawLogWriter->setLogging(start);
    if (start)
    {
        m_recordFileName = fillLogHeader(false);
        logConfigPages();
        if (m_analyzer && m_rtDataMgr)
            m_rtDataMgr->unregisterViewer(m_analyzer.get());
        m_analyzer = std::make_unique<RTDataAnalyzer>();
        if (m_rtDataMgr)
            m_rtDataMgr->registerViewer(m_analyzer.get());
    }
    else
    {
        // A buffer recording stopped this way has no analyzer and so no analysis.
        if (m_analyzer)
        {
            DoubleHash* results = m_analyzer->getResults();
            auto result = [results](const char* name) {
                const auto found = results->find(name);
                return found == results->end() ? 0 : static_cast<int>(found->second);
            };
            Logger::logMessage(0, "QuorTuneController::toggleLogging() - %s rpmMax: %d, mapMax: %d, triggerError: %d",
                               m_recordFileName, result("rpmMax"), result("mapMax"), result("triggerError"));
            FileInfo info;
            info.ftype = "QUORLOG file";
            const FirmwareVersion version = m_firmwareInfo.getVersion();
            info.fw_major = static_cast<uint8_t>(version.m_major);
            info.fw_minor = static_cast<uint8_t>(version.m_minor);
            info.fw_build = static_cast<uint8_t>(version.m_build);
            info.rpmmax = result("rpmMax");
            info.mapmax = result("mapMax");
            info.trigerr = result("triggerError");
            info.hasGPS = m_logHistory != nullptr && m_logHistory->hasGPS() ? 1 : 0;
            // The recording is complete without its analysis: a failure here is only logged.
            if (!FileAnalyzeSQL::addData(m_recordFileName, info))
                logEntry(__PRETTY_FUNCTION__, __LINE__, "no analysis stored for " + m_recordFileName);
            if (m_rtDataMgr)
                m_rtDataMgr->unregisterViewer(m_analyzer.get());
            m_analyzer.reset();
        }
        m_lastSavedRecord = (m_logHistory != nullptr ? m_logHistory->getRecordCount(LogHistoryMgr::LHK_ALL) + m_logHistory->getDroppedRecords() : 0) - 1;
    }
    postLogEvent(start ? ECULogEvent::kLogOn : ECULogEvent::kLogOff, false);
}

void QuorTuneController::endFailedRecording(const wxString& path, const wxString& problem, bool keptData)
{
    // The writer has stopped; the recording ends as a stop by the user would end it, unless
    // the user has started a new one meanwhile.
    if (!m_rawLogWriter->isLogging())
    {
        if (m_analyzer)
            toggleLogging(false);
        else
            toggleAdvancedLogging(false);
    }
    const wxString text = "Logging stopped: " + path + " " + problem + ".\n" +
                          (keptData ? "The log keeps what was recorded up to then. " : "Nothing was recorded. ") +
                          "Press the record button to start a new log.";
    Logger::logMessage(0, "QuorTuneController::endFailedRecording() - %s", text);
    UserLog::log(UserLog::KIND_ERROR, StringHelper::escapeHtml(text));
    InfoWindow::showInfo(nullptr, "Logging stopped", text, INFO_WINDOW_WARNING | INFO_WINDOW_SLIDE | INFO_WINDOW_FADE,
                         20000, 1);
}

int QuorTuneController::getLastSavedRecord() const
{
    const int dropped = m_logHistory != nullptr ? m_logHistory->getDroppedRecords() : 0;
    return std::max(-1, m_lastSavedRecord - dropped);
}

void QuorTuneController::toggleAdvancedLogging(bool start)
{
    if (!start)
    {
        m_lastSavedRecord = (m_logHistory != nullptr ? m_logHistory->getRecordCount(LogHistoryMgr::LHK_ALL) + m_logHistory->getDroppedRecords() : 0) - 1;
        m_rawLogWriter->setLogging(false);
        postLogEvent(ECULogEvent::kLogOff, false);
        return;
    }
    const QTPreferencesBase* preferences = QTPreferencesBase::getGlobal();
    const long mode = preferences != nullptr ? preferences->getLong("quorlogpreferences", 0) : 0;
    m_bufferTap = mode == QTPreferencesBase::kAdvLogWhileOn;
    m_rawLogWriter->setLogging(true);
    m_recordFileName = fillLogHeader(false);
    logConfigPages();
    if ((mode == QTPreferencesBase::kAdvLogFullBuffer || mode == QTPreferencesBase::kAdvLogUnsavedBuffer) &&
        m_logHistory != nullptr)
    {
        for (int index = mode == QTPreferencesBase::kAdvLogFullBuffer ? 0 : getLastSavedRecord() + 1;; ++index)
        {
            const VORUPacket* record = m_logHistory->getPacket(index);
            if (record == nullptr)
                break;
            m_rawLogWriter->addPacket(*record);
        }
        m_bufferTap = true;
    }
    postLogEvent(ECULogEvent::kLogOn, true);
}
