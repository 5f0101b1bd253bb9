#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/RealtimeInputId.h"
#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/QuorTuneControllerIF.h"
#include "ecu/eculink/DeviceInfo.h"

#include <functional>
#include <wx/event.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

class ConfigSwitchViewer;
class FilePlayCommander;
class wxFrame;
class GaugeDescManager;
class GPSCommunicationController;
class InputEvent;
class LogFileLoader;
class LogHistoryMgr;
class Observable;
class QUORLogBuffer;
class Symbol;
class QuorCommand;
class QuorDeviceController;
class QuorDeviceControllerEvent;
class RTDataAnalyzer;
class RTDataInputVORU;
class RTDataMgrFacade;
class RealtimeDataChecker;
class STDataIOSIPR;
class STDataMgrFacade;
class STDataModelSerial;
class STDataViewerHash;
class UserDialogBase;
class VORUFileLogger;
class VORUPacket;

// The application controller, one per main window: creates the data managers, the models
// and the device controller, decides which input feeds the program (the ECU, a data log or a
// configuration file), reacts to the device's states, hands every received packet on and
// records live data into log files. GUI thread only.
class QuorTuneController : public wxEvtHandler, public QuorTuneControllerIF
{
public:
    // Page numbers to the byte offsets that are to be written back to the ECU.
    using ConfigDifferences = std::map<int, std::set<int>>;

    static constexpr int kInputEcu = kRtInputEcu;
    static constexpr int kInputLogFile = kRtInputLogFile;
    static constexpr int kInputLoadFailed = kRtInputLoadFailed;
    static constexpr int kLogVersion = 2;

    // The main window is not owned; null for a controller without one. It lives in an area
    // above this one, so the controller knows it only as a frame.
    explicit QuorTuneController(wxFrame* mainFrame);
    ~QuorTuneController() override;

    QuorTuneController(const QuorTuneController&) = delete;
    QuorTuneController& operator=(const QuorTuneController&) = delete;

    // Creates the modules once; a second call only logs.
    void init();
    void startDevices();
    void restartDevices();
    void stopDevices();
    void startDevice(bool start) override;
    void pauseDevice(const wxString& holder) override;
    wxString getPauseHolder() const override { return m_pauseHolder; }
    void enableGPS(bool enable) override;
    DeviceInfo getConnectionInfo() const override;

    bool isConnected() const override;
    bool isDeviceRunning() const override;
    void connectDevice() override;
    void disconnectDevice() override;
    bool isEcuConnected() const;
    bool isBootMode() const;
    bool isDeviceWorking() const;
    int getDeviceType() const;
    bool isGPSRunning() const override;
    int getGpsState() const;
    bool isLogging() const override;
    bool isAdvLogging() const;
    // The writer's running flag, as isLogging: the writer is shared by both recordings.
    bool isAdvancedLogging() const override;
    int getRealtimeInputId() const override { return m_rtInputId; }
    int getOfflineState() const { return m_offlineState; }
    FirmwareInfo& getFirmwareInfo() { return m_firmwareInfo; }
    const FirmwareInfo* getFirmwareIdentity() const override { return &m_firmwareInfo; }
    const FirmwareInfo& getPreviousFirmwareInfo() const { return m_previousFirmwareInfo; }
    QuorDeviceController* getDevice() const override { return m_deviceController.get(); }
    LogHistoryMgr* getLogHistory() const { return m_logHistory; }
    LogHistoryMgr* getLogHistory2() const { return m_logHistory; }
    Observable* getLogHistoryObservable() const;
    // The records of the log history; null without one.
    QUORLogBuffer* getLogRecords() const;
    FilePlayCommander* getFilePlayCommander() const { return m_filePlayCommander.get(); }
    GPSCommunicationController* getGPSController() const { return m_gpsController.get(); }
    GaugeDescManager* getGaugeDescManager() const { return m_gaugeDescManager.get(); }
    RTDataMgrFacade* getRTDataMgrFacade() const { return m_rtDataMgr.get(); }
    STDataMgrFacade* getSTDataMgr() const { return m_stController.get(); }
    STDataModelSerial* getWorkingModel() const { return m_workingModel.get(); }
    STDataModelSerial* getEcuModel() const { return m_ecuModel.get(); }
    VORUFileLogger* getRawLogWriter() const { return m_rawLogWriter.get(); }
    DoubleHash& getConfigValues() { return m_configValues; }
    size_t getSymbolViewerCount() const { return m_symbolViewers.size(); }
    // Takes the command; without a device controller it is deleted.
    void sendCommand(QuorCommand* command);

    wxFrame* getMainFrame() const { return m_mainFrame; }
    // The main window's user-dialog manager, set once it exists; not owned. Only the interface,
    // so that the controller does not depend on the manager's class.
    void setUserDialogManager(UserDialogBase* manager) { m_userDialogManager = manager; }
    UserDialogBase* getUserDialogManager() const { return m_userDialogManager; }
    // The settings read by the last startDevice(true) or init.
    const CommunicationConfig& getCommunicationConfig() const { return m_commConfig; }

    // Input selection.
    void selectInputECU() override;
    void selectInputFile(const wxString& path) override;
    // Makes the log the input as the form above does, but reads its records on a worker
    // while a progress dialog shows how far it is, and calls `done` on the GUI thread at the
    // end (false when it could not be read), always later from the event loop. A reading
    // superseded by another input selection, or by the controller's end, stops and never
    // calls its `done`.
    void selectInputFile(const wxString& path, std::function<void(bool loaded)> done);
    // Why the last log of the callback form was refused unread, too large for the memory
    // free (the input and the history then stay as they were); empty when it was not.
    const wxString& getLoadRefusal() const { return m_loadRefusal; }
    // What of the log last opened was not read (it ends inside a block); empty when all was.
    const wxString& getLoadNotice() const { return m_loadNotice; }
    bool isLoadingFile() const;
    // The worker reading of the callback form, made at the first call.
    LogFileLoader& getLogLoader();
    // Makes the configuration file the input, with the description of the file's own
    // firmware; false, with nothing changed, when the file cannot be read.
    bool selectInputQuorCfg(const wxString& path);
    wxString getRealtimeSourceName() const;
    wxString getConfigSourceName() const;
    wxString getFirmwareInfoStr() const;
    // A value holder for every setting of the description (not for the channels frames carry).
    void createSymbolViewers();
    // A channel of a live record, not a setting and not calculated.
    static bool isFramedChannel(const Symbol& symbol);
    // The value holders of the previous description go; new ones for the loaded one.
    void registerSymbolViewers();
    bool exportMsq(wxString& path);
    // True when the signatures match; otherwise the warning is shown (or only logged
    // without a display).
    bool checkProjectSignature();
    static void postSelectInputEvent(wxEvtHandler* target, int code);
    const wxString& getLogFileName() const { return m_logFileName; }
    const wxString& getConfigFileName() const { return m_configFileName; }
    int getLogVersion() const { return m_logVersion; }
    bool isConfigFromDevice() const { return m_configFromDevice; }

    // Device events and packets.
    void OnInputEvent(InputEvent& event);
    void OnDeviceFound(QuorDeviceControllerEvent& event);
    void OnDeviceConnected(QuorDeviceControllerEvent& event);
    void OnDeviceDisconnected(QuorDeviceControllerEvent& event);
    void OnDeviceReconnected(QuorDeviceControllerEvent& event);
    void OnDeviceStopped(QuorDeviceControllerEvent& event);
    void OnDeviceResumed(QuorDeviceControllerEvent& event);
    void feedDevicePages();
    bool isSameFirmware() const;
    // The firmware's version and options are this one's, and the ECU is the input: the same
    // pages, whichever unit.
    bool isSameLayout(const FirmwareInfo& other) const;
    // A page of the unit being connected goes to the ECU mirror only (see addToHistory).
    bool keepsUserBytes(const VORUPacket& packet) const;
    bool hasNoConfigDifferences() const { return m_configDifferences.empty(); }
    const ConfigDifferences& getConfigDifferences() const { return m_configDifferences; }
    void writeConfigDifferences();
    void enableRealtime();

    // Recording.
    void toggleLogging(bool start) override;
    void toggleAdvancedLogging(bool start) override;
    wxString fillLogHeader(bool fromSdCard);
    void setRawLogQueueMode(bool queue);
    void logConfigPages();
    const wxString& getRecordFileName() const { return m_recordFileName; }
    // In the live history as it stands now; -1 when nothing saved is left in it.
    int getLastSavedRecord() const;
    bool isBufferTapOn() const { return m_bufferTap; }
    RTDataAnalyzer* getAnalyzer() const { return m_analyzer.get(); }
    // The base name of a recording for a device code other than 1 and 2.
    static wxString recordingDeviceName(int device);

private:
    void initDeviceController();
    void initRTModule();
    void initSTModule();
    void initGPSModule();
    void initGaugeDescManager();

    // The in-memory log history: the records of the current input, and the road by which
    // they reach the live-data and configuration managers.
    void clearHistory();
    // The history is the live session of this very unit and firmware, which came back after
    // an outage or a pause of the link: it goes on instead of starting again.
    bool continuesLiveSession(const FirmwareInfo& peer) const;
    // Why the log cannot be read at all (its header, or a firmware whose description is not
    // installed), for the user; empty when it can be.
    wxString unreadableLog(const wxString& path) const;
    // What both forms of selectInputFile do before the reading and after it. The previous
    // records go into `dropInto` when one is given, to be freed off the GUI thread.
    void beginInputFile(const wxString& path, QUORLogBuffer* dropInto = nullptr);
    bool finishInputFile(const wxString& path, bool loaded, const wxStringToStringHashMap& header);
    void cancelLoading();
    void addToHistory(const VORUPacket& packet, int index);
    bool loadHistory(const wxString& path, wxStringToStringHashMap& header);
    void gotoFirstRecord();
    void feedPages(bool withMarkers);
    // The device's pages into both models, as a connection takes them.
    void takeDevicePages();
    // Stops the ECU and GPS for a file input and takes the configuration manager offline.
    void leaveEcuInput();
    // The input switched between the ECU and a log: what the one gave is withdrawn from the
    // live values and the gauges' markers before the other gives anything.
    void leaveReadingsOfInput();
    void restartRecordingInNewFile();
    void postLogEvent(int state, bool advanced);
    // A recording whose file could not be written is ended, and the user told.
    void endFailedRecording(const wxString& path, const wxString& problem, bool keptData);
    bool isReady() const { return m_ready; }

    std::unique_ptr<RTDataMgrFacade> m_rtDataMgr;
    std::unique_ptr<STDataMgrFacade> m_stController;
    DoubleHash m_configValues;
    std::vector<std::unique_ptr<STDataViewerHash>> m_symbolViewers;
    FirmwareInfo m_firmwareInfo;
    FirmwareInfo m_previousFirmwareInfo;
    std::unique_ptr<QuorDeviceController> m_deviceController;
    std::unique_ptr<VORUFileLogger> m_rawLogWriter;
    wxString m_logFileName;
    int m_logVersion;
    wxFrame* m_mainFrame;
    UserDialogBase* m_userDialogManager = nullptr;
    int m_rtInputId;
    bool m_configFromDevice;
    wxString m_configFileName;
    wxString m_recordFileName;
    // The registered history; owned through m_ownLogHistory when this controller made it.
    LogHistoryMgr* m_logHistory;
    std::unique_ptr<RTDataAnalyzer> m_analyzer;
    int m_offlineState;
    ConfigDifferences m_configDifferences;
    // Counted from the start of the session, dropped records included.
    int m_lastSavedRecord;
    bool m_bufferTap;

    // What init made besides the managers; kept here so that they go with the controller.
    std::unique_ptr<STDataModelSerial> m_workingModel;
    std::unique_ptr<STDataModelSerial> m_ecuModel;
    std::unique_ptr<STDataIOSIPR> m_pageIO;
    std::unique_ptr<RTDataInputVORU> m_rtInput;
    std::unique_ptr<RealtimeDataChecker> m_realtimeChecker;
    std::unique_ptr<ConfigSwitchViewer> m_configSwitchViewer;
    std::unique_ptr<GPSCommunicationController> m_gpsController;
    // Set when this controller made the history (the registry's one may be another's).
    std::unique_ptr<LogHistoryMgr> m_ownLogHistory;
    std::unique_ptr<FilePlayCommander> m_filePlayCommander;
    // Made by the first reading on a worker.
    std::unique_ptr<LogFileLoader> m_logLoader;
    wxString m_loadRefusal;
    wxString m_loadNotice;
    // Registered as "GaugeDescManager".
    std::unique_ptr<GaugeDescManager> m_gaugeDescManager;
    CommunicationConfig m_commConfig;
    // The window that paused the device controller; empty when none does.
    wxString m_pauseHolder;
    // Page packets update only the ECU mirror while set (a reconnection).
    bool m_mirrorOnly;
    // Set while the working model holds what a log or a configuration file brought since the
    // ECU's pages went in last.
    bool m_workingFromOtherInput = false;
    // Device events and packets are taken only between the end of init and the start of
    // the destructor.
    bool m_ready;

    wxDECLARE_EVENT_TABLE();
};
