#pragma once

#include "application/app/QuorTuneInfo.h"
#include "foundation/common/FileDropTargetBase.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "application/mainwindow/FileDropManagerBase.h"
#include "application/mainwindow/LoopTurnSteps.h"

#include <wx/aui/tabmdi.h>
#include <wx/hashmap.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct MainFrameCommand;
class bcStatusBar;
class CommandRequestBase;
class CommunicationEvent;
class ConfigDownloadDirector;
class ConfigSwitchState;
class DeviceControllerProgressBarManager;
class EcuLinkProcess;
class ErrorReportManager;
class FileDropRegistrator;
class FirmwareConfigManager;
class FirmwareInfo;
class FirmwareDirector;
class FrameLayoutHandler;
class GaugeGroupManagerSQL;
class wxHotKeyProfileManager;
class InputEvent;
class LiveFrameWatch;
class LogHistoryMgr;
class Project;
class ProjectManager;
class QuorDeviceController;
class QuorDeviceControllerBase;
class QTFilesUpdater;
class QuorDeviceControllerEvent;
class QuorTableDesc;
class QuorTaskBarIcon;
class QuorTuneController;
class QuorTuneEventDispatcher;
class TriggerLogGraph;
class TriggerLogManager;
class RTDataMgrFacade;
class SelectInputEvent;
class ECULogEvent;
class SDCardDirector;
class STDataMgrFacade;
class UserDialogManager;
class UserMenuRefresher;
class WidgetFactoryManager;
class WindowReg;
class wxActivateEvent;
class wxIconizeEvent;
class wxCloseEvent;
class wxCommandEvent;
class wxMenu;
class wxMenuBar;
class wxMenuItem;

// The main window: tabbed child frames in its client area, and the owner of the program's
// long-lived objects, which its constructor creates and wires in a fixed order.
class MainFrame : public wxAuiMDIParentFrame, public FileDropManagerBase, public FileDropTargetBase
{
public:
    // The window's size at a first start and after Reset Layout, cut to the display.
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;

    // When the ECU and GPS links start: with the window, or once its owner calls
    // startDevicesOnce (the program does as soon as the window is up, so the search window
    // and the port notice do not hold the main window back).
    enum class DeviceStart
    {
        WithWindow,
        Later
    };

    // The options are the command-line switch and its value; the window acts on them once,
    // when it is up or first activated, whichever comes first.
    MainFrame(const wxString& title, const wxPoint& position, const wxSize& size,
              const wxStringToStringHashMap& options, DeviceStart deviceStart = DeviceStart::WithWindow);
    ~MainFrame() override;

    // Validates the working configuration and shows a notice when there are too many
    // findings.
    void showValidationSummary();
    // The notice for a validation result: 2 and 3 errors, 4 and 5 warnings, others none.
    static void showValidationNotice(int result);
    // The notice of a store file set aside as damaged: what happened and where the copy is.
    static void showStoreSetAsideNotice(const wxString& text);

    // The drop target part: the main window always takes drops.
    bool acceptsDrops() override { return true; }
    bool DropFiles(const wxArrayString& files) override;
    bool onDropFiles(const wxArrayString& filenames) override;

    QuorTuneController* getController() const { return m_quorTuneController; }
    QuorTuneEventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }
    FrameLayoutHandler* getFrameLayoutHandler() const { return m_frameLayoutHandler; }
    GaugeGroupManagerSQL* getGaugeGroupManager() const { return m_gaugeGroupManager; }
    UserDialogManager* getUserDialogManager() const { return m_userDialogManager; }
    QuorTaskBarIcon* getTaskBarIcon() const { return m_TaskBarIconApp; }
    WindowReg* getWindowReg() const { return m_windowReg; }
    // Whether the tray shows the program's icon, so that a hidden program can come back.
    bool isInTray() const;
    // Hides the main window and every window below it, remembering which were shown and
    // which maximised; the tray's "Restore" and the activation after it bring them back.
    // Without a tray icon nothing is hidden and false is returned.
    bool hideToTray();
    DeviceControllerProgressBarManager* getProgressBarManager() const { return m_progressBarManager; }
    ErrorReportManager* getErrorReportManager() const { return m_errorReportManager; }
    WidgetFactoryManager* getWidgetFactoryManager() const { return m_widgetFactoryManager; }
    UserMenuRefresher* getUserMenuRefresher() const { return m_userMenuRefresher; }
    ConfigSwitchState* getConfigSwitchState() const { return m_configSwitchState; }
    ConfigDownloadDirector* getConfigDownloadDirector() const { return m_configDownloadDirector; }
    FirmwareConfigManager* getFirmwareConfigManager() const { return m_firmwareConfigManager; }
    FirmwareDirector* getFirmwareDirector() const { return m_firmwareDirector; }
    SDCardDirector* getSDCardDirector() const { return m_sdCardDirector; }
    const wxString& getTrayTooltip() const { return m_trayTooltip; }
    QTFilesUpdater* getFilesUpdater() const { return m_filesUpdater; }
    FileDropRegistrator* getDropRegistrator() const { return m_dropRegistrator; }
    bcStatusBar* getQuorStatusBar() const { return m_statusBar; }
    wxMenu* getInputSourceMenu() const { return m_inputSourceMenu; }
    wxMenu* getLinkMenu() const { return m_linkMenu.get(); }
    wxTimer& getStatusTimer() { return m_statusTimer; }
    bool isFirmwareUploaded() const { return m_bFirmwareUploaded; }
    // The handler name of the last table command run, for the record.
    const wxString& getLastCommandHandler() const { return m_lastCommandHandler; }
    // The command table's handler names that have a body in this build.
    static bool hasHandlerBody(const wxString& handler);
    // Whether the row's item is in the menus: its handler does something in this build.
    static bool isRowShown(const MainFrameCommand& row);
    // Whether the command can act now: ECU commands need a connection, some tools parts of
    // the firmware description.
    bool isCommandAvailable(const MainFrameCommand& row) const;

    // The program version the tray tooltip shows.
    static wxString versionText();

    // Shown the first time at its size and where it was placed, frame and all.
    bool Show(bool show = true) override;
    // Full screen with every decoration hidden, or back.
    void applyFullScreen(bool fullScreen);
    // Entering full screen first tells the user how to leave it.
    void toggleFullScreen();
    // +1 the next document page, -1 the previous one, wrapping at both ends.
    void selectNextPage(int direction);
    // Reopens the newest of the recent log files, if there is one.
    void openLastLogFile();
    void setProgramPath(const wxString& path);
    const wxString& getProgramPath() const { return m_programPath; }
    const wxStringToStringHashMap& getOptions() const { return m_options; }
    // An error report of the kind (0: from the exception dialog) with the message in "msg".
    void createErrorReport(int kind, const wxVariantHash& values);

    // The configuration commands; without a manager they do nothing. Not owned.
    void setConfigManager(FirmwareConfigManager* manager) { m_configManager = manager; }
    FirmwareConfigManager* getConfigManager() const { return m_configManager; }
    void uploadConfig();
    void filteredUploadConfig();
    void verifyConfig();
    // The table the config switch reports (-1 when it tells none) and the target chosen:
    // 0 table A only, 1 table B only, 2 both.
    void advancedUploadConfig(int configSwitchState, int target);
    enum OpenConfigAction
    {
        OPEN_CONFIG_UPLOAD,
        OPEN_CONFIG_ADVANCED_UPLOAD,
        OPEN_CONFIG_VERIFY
    };
    // An empty path lets the user choose the file; answers the file that was used.
    wxString openConfigFile(const wxString& path, OpenConfigAction action, int configSwitchState = -1,
                            int target = 2);
    void uploadProjectConfigs();
    // The upload offered once a firmware upload has finished.
    void uploadConfigAfterFirmware(const wxString& path);

    enum class ExitAnswer
    {
        EXIT,
        STAY,
        BURN_AND_EXIT
    };
    // Asks whether the program may close, the note beside the question; the console build
    // never asks. With offerBurn the question also offers to send and burn the changes first.
    static ExitAnswer confirmExit(wxWindow* parent, const wxString& note = wxString(), bool offerBurn = false);
    // Before the working values make way for another input's: asks about the values changed and
    // not sent, and sends or drops them as answered; false when the user keeps them (Cancel).
    bool settleUnsentEdits(bool* sent = nullptr);
    // Runs then once the link has sent what waits in its queue, or after 5 s at most; a switch
    // of the input would stop the link with the values still in it.
    void whenLinkHasSent(std::function<void()> then);
    // Before a road that puts other values over the working ones (a file, a read of the ECU's
    // pages): true to go on now. False when the user keeps the values, or when they were sent:
    // then again runs once the link has sent them.
    bool unsentEditsSettled(std::function<void()> again);
    // What closing would leave behind: values not sent, or sent and uploaded ones not burned;
    // empty when nothing.
    wxString unburnedChangesNote() const;
    // Position, size, maximised and full-screen state and the docking layout into gui.cfg;
    // a maximised or full-screen window keeps the geometry it had before.
    void saveWindowState();
    // Hides the shown gauge groups, which writes their layout; failures are logged.
    // In edit mode with layout changes not saved: the user saves or drops them; false when the
    // user goes on editing.
    bool settleGaugeLayout();
    void saveGaugeGroups();

    // The command of the GUI command event that opens a log file.
    static constexpr int kCommandOpenLogFile = kGuiCommandOpenLogFile;

    // Status-bar fields: the firmware and the description version (the text is not used),
    // the text, the live-data rate.
    enum StatusField : int
    {
        kStatusFirmware = 1,
        kStatusText = 2,
        kStatusConfig = 3,
        kStatusRate = 4,
    };
    void setStatusField(int field, const wxString& text);
    // The firmware upload that follows a local save or download: the upgrade wizard for the
    // boot loaders that need it, else the Intel HEX upload.
    void uploadFirmware();
    // Saves the ECU's configuration image as a .quorcfg file in the ECU's directory; with
    // report set a failure is shown to the user.
    bool saveConfigLocally(bool report);
    const wxString& getLastSavedConfig() const { return m_lastSavedConfig; }
    // A name for a newly seen ECU serial number: letters, digits, "-", "." and "_", and not
    // dots only (it becomes a folder name).
    static bool isValidEcuName(const wxString& name);
    // Why a name typed for a new serial number is refused, ending with the rule; empty for a
    // name that is taken.
    static wxString ecuNameRefusal(const wxString& name);
    // The kind of one dropped or named file by its extension, any letter case.
    enum FileKind : int
    {
        kFileOther = 0,
        kFileConfig = 1,     // "quorcfg"
        kFileLog = 2,        // "quorlog"
        kFileTriggerLog = 3, // "triggerlog"
    };
    static int fileKindOf(const wxString& path);
    // Makes the log the input (the radio item, the tools, the status bar follow).
    void openLog(const wxString& path);
    // The log taken as the input, every question answered.
    void openLogNow(const wxString& path);
    bool isEcuNamePrompted() const { return m_bEcuNamePrompted; }
    bool isSaveDeviceConfigPending() const { return m_bSaveDeviceConfigPending; }
    bool isValidateOnConnect() const { return m_bValidateOnConnect; }
    bool isCommandLinePending() const { return !m_optionsDone; }
    // Starts the ECU and GPS links, the first time only.
    void startDevicesOnce();
    // The owner of a window whose links start later says here that the window is up: what
    // nothing on screen needs (the tray icon, the report store) follows in the next pass of
    // the loop. Any other window does that work in the loop's first pass.
    void windowIsUp();
    bool devicesStarted() const { return m_devicesStarted; }

    // Rebuilds everything that depends on the firmware description of the new input.
    void RebuildGUI();
    int getPrevDevice() const { return m_prevDevice; }
    bool isGaugesStartup() const { return m_bGaugesStartup; }
    bool isSkipUploadHelper() const { return m_bSkipUploadHelper; }
    // The newest "*.quorcfg" below the folder (hidden ones left out) whose header names the
    // serial number; later times win only when strictly later, ties go to the first by path.
    static wxString newestConfigFor(const wxString& folder, const wxString& serialNumber);

    // The roads every opened file takes; "showdialog" lets the user choose the file.
    void openQuorCfg(const wxString& path);
    void OnOpenQuorCfg(const wxString& path);
    // 0: the File menu.
    void GenerateMenu(int which);
    // Bit 1 the recent logs, bit 2 the recent configurations.
    void updateRecentMenus(int flags);
    wxMenu* getRecentLogMenu() const { return m_recentLogMenu; }
    wxMenu* getRecentConfigMenu() const { return m_recentConfigMenu; }
    TriggerLogGraph* getTriggerLogGraph() const { return m_triggerLogGraph; }
    TriggerLogManager* getTriggerLogManager() const { return m_triggerLogManager; }
    void setRtDataStatId(int id) { m_rtDataStatId = id; }

private:
    using CommandHandler = void (MainFrame::*)(wxCommandEvent&);
    // The command table's handler names that have a body, with their members.
    static const std::map<wxString, CommandHandler>& handlerTable();
    void createMenuBar();
    // Puts a slot row's items into the menu.
    using MenuSlot = std::function<void(wxMenu*, const MainFrameCommand&)>;
    // Appends the rows of the menu path in table order, each submenu where its first row is.
    void appendMenuRows(wxMenu* menu, const wxString& path, const MenuSlot& slot);
    // An information line: its label and what it tells now (the ECU, the folder of the ECUs).
    wxString infoLabel(const MainFrameCommand& row) const;
    // The information lines say what is current again.
    void updateInfoItems();
    // Deletes a removed menu item (and its submenu) once the current event is done, or with
    // the window when it goes first.
    void disposeLater(wxMenuItem* item);
    void disposeItems();
    wxMenu* findViewMenu();
    void buildStatusBar();
    void checkCommPort();
    // The construction steps, in the order the constructor takes them.
    void openPreferences();
    void buildFrameChrome();
    // The tab notebook answers only its own page events, not those of a tool's notebook.
    void keepForeignBookEventsOut();
    void paintBookOnlyWhereSeen();
    void createController();
    // Returns the device the dispatcher was handed to (none without a device).
    QuorDeviceController* createEventDispatcher();
    void createLayoutHandler(wxMenu* toolBarMenu, wxMenu* fixedTabMenu);
    void fillViewMenu(wxMenu* view, wxMenu* toolBarMenu, wxMenu* fixedTabMenu);
    void shareGaugeGroupManager();
    void registerWidgetFactories();
    void createUserDialogs(QuorDeviceController* device);
    void createTrayIcon();
    // Now in the loop's first pass, or kept until windowIsUp for a window whose links start later.
    void afterWindowUp(std::function<void()> step);
    void createDirectors(QuorDeviceController* device);
    void bindFrameEvents();
    // Before the start page is built, which lists the recent files; what went wrong is told
    // by openRecentStores, once the log window exists.
    void openRecentFilesStore();
    void openRecentStores();
    // Opens the device's layout store; false when there is none.
    bool openFrameLayout();
    void initFrameLayout();
    void bindCommands();
    void OnCommand(wxCommandEvent& event);
    void OnQuorTuneInfo(wxCommandEvent& event);
    void OnPasswordProtection(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnSaveEepromCfg(wxCommandEvent& event);
    void OnCalculationModelAnalysis(wxCommandEvent& event);
    void OnDevTriggerFrameCreator(wxCommandEvent& event);
    void OnOutputChannelsConfig(wxCommandEvent& event);
    void OnTriggerSettingsVisual(wxCommandEvent& event);
    void OnTableEditor3DPreferences(wxCommandEvent& event);
    void OnSaveQuorCfg(wxCommandEvent& event);
    void OnAimTest(wxCommandEvent& event);
    // The sound-card spark tester with a live chain of its own; it goes with the main window.
    void OnSparkTester(wxCommandEvent& event);
    void OnSoundPlayer(wxCommandEvent& event);
    void OnTriggerCalcTest(wxCommandEvent& event);
    // A trigger WAV file from the "trigger.ini" of a directory the user picks.
    void OnGenTrigger(wxCommandEvent& event);
    void OnSoundConfig(wxCommandEvent& event);
    void OnRaceAnalyzer(wxCommandEvent& event);
    void OnMixtureTableTest(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnFullScreen(wxCommandEvent& event);
    void OnGaugeGroupTest(wxCommandEvent& event);
    void OnWinceTest(wxCommandEvent& event);
    // The support files: a check by the user, or the update policy's dialog.
    void OnFilesUpdate(wxCommandEvent& event);
    void OnWinceTest2(wxCommandEvent& event);
    void OnWinceTest3(wxCommandEvent& event);
    void OnConfigUpload(wxCommandEvent& event);
    void OnFilteredConfigUpload(wxCommandEvent& event);
    void OnConfigVerify(wxCommandEvent& event);
    void OnGaugeGroupMode(wxCommandEvent& event);
    void OnGaugeGroupFloatBehaviour(wxCommandEvent& event);
    void OnResetLayout(wxCommandEvent& event);
    void OnFirmwareUploaded(wxEvent& event);
    void OnFirmwareUploadEvent(wxEvent& event);
    void OnFirmwareVerifyEvent(wxEvent& event);
    void OnDeviceEvent(QuorDeviceControllerEvent& event);
    void OnGUICommand(QuorGUICommandEvent& event);
    void OnDeviceConnected(QuorDeviceControllerEvent& event);
    void OnDeviceResumed(QuorDeviceControllerEvent& event);
    void OnDeviceDisconnected(QuorDeviceControllerEvent& event);
    void OnDeviceReconnected(QuorDeviceControllerEvent& event);
    void OnDeviceStopped(QuorDeviceControllerEvent& event);
    // Once for a link whose answers came damaged: the line, not the firmware, is at fault.
    void showLineErrorNotice();
    void OnDeviceNotFound(QuorDeviceControllerEvent& event);
    void OnDeviceProtected(QuorDeviceControllerEvent& event);
    void OnDeviceCannotConnect(QuorDeviceControllerEvent& event);
    // The ECU answers with a firmware of which no description reads: which one, and what to do.
    void OnFirmwareNotDescribed(QuorDeviceControllerEvent& event);
    // A page came whole but of another size than expected: which page, and both sizes.
    void OnPageSizeMismatch(QuorDeviceControllerEvent& event);
    // What both say of a device whose configuration is not read, its text made for the port
    // the link names: logged, shown in an error notice, and handed to the tool bars.
    void reportDeviceUnread(QuorDeviceControllerEvent& event,
                            const std::function<wxString(const wxString& port)>& describe);
    // Port failures: a port that cannot be opened is told in a notice, once for each start.
    void OnCommunicationError(CommunicationEvent& event);
    // A device found in its boot loader: the user stays there or leaves it.
    void OnDeviceFound(QuorDeviceControllerEvent& event);
    void OnEcuCommunication(wxCommandEvent& event);
    void OnAddEcusFromDirectories(wxCommandEvent& event);
    void OnSetDefaultWorkingDir(wxCommandEvent& event);
    void OnSelectEcuFromDatabase(wxCommandEvent& event);
    void OnFirmwareUpload(wxCommandEvent& event);
    void OnFirmwareVerify(wxCommandEvent& event);
    void OnFirmwareWebTool(wxCommandEvent& event);
    void OnBootLoaderUpgrade(wxCommandEvent& event);
    void OnConfigVerified(wxCommandEvent& event);
    void updateToolMenus();
    void updateEcuWorkingDir(const QuorDeviceControllerEvent& event);
    // Names and records the ECU in the ECU database; raises what the database raises.
    void recordEcu(const QuorDeviceControllerEvent& event);
    // Whether an ECU has been connected before; false when the ECU database cannot be read.
    static bool usedEcuBefore();
    void postToToolBars(const wxEvent& event);
    // The online/offline button's partners: its menu, the link as a process, and the link's
    // state as it stands now.
    void handOverLinkTools();
    // Port failures the device controller passes on go on to the tool bars.
    void OnCommunicationEvent(CommunicationEvent& event);
    // Tells the tools whether the ECU link is up, through the controller they listen on.
    void reportEcuLink(bool linked);
    void OnLinkMenu(wxCommandEvent& event);
    // The input the controller selected, whoever asked for it: the input tool and the
    // input menu follow.
    void OnSelectInput(SelectInputEvent& event);
    // A finished recording heads the recent logs, as a log the user opened does.
    void OnRecordingEvent(ECULogEvent& event);
    wxString lastEcuLabel() const;
    void OnVORUInput(InputEvent& event);
    // The ECU's values stopped being live: gauges, flags and the RT flow stop showing them.
    // A log or configuration file as the input is left alone.
    void withdrawLiveValues();
    // The key that takes a paused live graph back to the ECU, given while the keyboard is
    // elsewhere in the window: every paused graph shown follows again. False when none did.
    bool followPausedGraphs(const wxKeyEvent& event);
    // The GPS receiver fell silent or its link stopped: its values are not live, the ECU's stay.
    void withdrawGpsValues();
    // The link is gone, whoever noticed: status, tools and values say so.
    void showEcuLinkGone();
    // Live frames stopped while expected; a port that vanished under a window holding the link
    // is a lost link.
    void onLiveFramesStopped();
    void checkBorrowedPort();
    void startLiveFrameWatch();
    void OnConfigDownloaded(wxCommandEvent& event);
    void OnConfigDownloadFailed(wxCommandEvent& event);
    void OnRefreshUserMenu(wxCommandEvent& event);
    void OnStatusTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnConfigVerifyFinished(wxCommandEvent& event);
    void actOnOptionsOnce();
    void actOnOptions();
    // A fresh firmware starts from a configuration the user picks, so the rebuild after a
    // firmware upload offers to upload one; false when the user skipped it.
    bool offerConfigUploadAfterFirmware();
    void rebuildOnce();
    // The user learns that the firmware's description could not be read, once for each case.
    void tellDescriptionUnread(const FirmwareInfo& firmware);
    // Ends the output tests before the link stops; true while the close waits for the link to
    // send that, and comes again.
    bool endTestsBeforeClosing();
    // Every changed cell written to the ECU, then the burn; the close waits for the link to
    // send them as it waits for the ended tests.
    void burnBeforeClosing();
    // The steps of rebuildOnce that stand on their own.
    void clearForRebuild();
    // What a new device takes down before its window is built: the groups, the bars and the
    // descriptors of the old one; the descriptors of the new one in their place.
    void prepareForDevice(int device);
    void rebuildUserMenus(wxMenuBar* bar, const FirmwareInfo& firmware);
    // The layout's partners again, after a device change cleared the layout.
    void handOverToLayoutAgain(FirmwareInfo& firmware);
    void showStartupGaugeGroups(int offline);
    void loadUserDataToModels();
    // A recorded log with no ECU connected can be played back.
    void enableReplayTools(LogHistoryMgr* history);
    void OnSelectRecentLog(wxCommandEvent& event);
    void OnSelectRecentConfig(wxCommandEvent& event);
    void OnOpenQuorFilesAdvanced(wxCommandEvent& event);
    void OnFileOpenCommand(wxCommandEvent& event);
    void openTriggerLog(const wxString& path);
    // The source is asked for: the ECU, or a file chosen then.
    void OnTriggerLog(wxCommandEvent& event);
    // Help's report rows; the list of sent reports for "Previously sent reports".
    void OnErrorReports(wxCommandEvent& event);
    void showTriggerLogGraph(QuorDeviceControllerBase* device, const wxString& path, int mode);
    // The steps of openLog that follow the reading of the log.
    void logOpened(const wxString& path, bool loaded);
    void openLogInSeparateFrame(const wxString& path);
    void OnLiveVeAnalyzer(wxCommandEvent& event);
    // The VE table over the load axis in use (throttle or pressure); null without one. A
    // description without the load switch has no answer unless the pressure table is taken.
    QuorTableDesc* veTableDescriptor(bool pressureWithoutSwitch) const;
    // A new statistics window each time; "VE Tune by statistics" opens it in VE-tune mode.
    void OnRealtimeStatistics(wxCommandEvent& event);
    // A new data acquisition window over the VE table each time.
    void OnDataAcquisition(wxCommandEvent& event);
    void OnWizards(wxCommandEvent& event);
    void OnGaugeGroupsEditor(wxCommandEvent& event);
    // The calibration windows: a dialog of the description beside its live gauge.
    void OnAdvFrame(wxCommandEvent& event);
    // The lock tools: each opens a new lock frame over this window.
    void OnIgnitionLock(wxCommandEvent& event);
    void OnIacLock(wxCommandEvent& event);
    void OnIacControl(wxCommandEvent& event);
    void OnTachometerLock(wxCommandEvent& event);
    // The device controller's command interface, or none.
    CommandRequestBase* lockCommands() const;
    void closeLockFrames();
    // Steps of openQuorCfg.
    wxString askConfigPath();
    bool configFileAccepted(const wxString& path);
    void showOpenedConfig(const wxString& path);
    // Steps of the destructor: the device's link and the dispatcher let go, then what the
    // window registered and the rest it made.
    void detachFromDevice();
    void deleteRegisteredParts();
    void OnNewSymbolDescriptor(wxCommandEvent& event);
    void OnFlagsDescriptorEditor(wxCommandEvent& event);
    void OnMultiGraphProfiles(wxCommandEvent& event);
    // The SD-card entries of the Tools menu share this handler name.
    void OnSdCard(wxCommandEvent& event);
    // The SD-card overview over the connected ECU, or over a card image the user chooses.
    void searchSdFiles();
    void openSdImageFile();
    // "SD Card Reader": saves the card of a card reader into an image file, then opens the
    // overview over that image.
    void saveSdCardImage();
    void openSdCardImage(const wxString& path);
    // Catches a device whose firmware no longer starts in its boot loader.
    void OnOrbelEmergencyRevival(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnClearLogWindow(wxCommandEvent& event);
    // Reset or print, by the command.
    void OnToolbarLayout(wxCommandEvent& event);
    void OnGpsCommunication(wxCommandEvent& event);
    void OnEnvironmentConfig(wxCommandEvent& event);
    void OnTorqueConfig(wxCommandEvent& event);
    void OnFirmwareParameters(wxCommandEvent& event);
    void OnFirmwareInfo(wxCommandEvent& event);
    // To table A, B or both, as the configuration-switch dialog chooses.
    void OnUploadAdvanced(wxCommandEvent& event);
    void OnToggleLogging(wxCommandEvent& event);
    void OnAddLogMarker(wxCommandEvent& event);
    // The converter empty, with the newest recorded log, or with all of them.
    void OnLogToCsvConverter(wxCommandEvent& event);
    void OnConvertLastLog(wxCommandEvent& event);
    void OnConvertAllLog(wxCommandEvent& event);
    void openLogConverter(const wxArrayString& inputs);
    void convertRecordedLogs(bool all);
    // The newest CSV log in the viewer the settings name.
    void OnOpenLastLog(wxCommandEvent& event);
    void OnMsqExport(wxCommandEvent& event);
    void OnConfigCheckerTest(wxCommandEvent& event);
    // Into the ECU's folder, or into a file the user chooses.
    void OnConfigDownload(wxCommandEvent& event);
    // A project file chosen with "Open...", or one of the recent projects listed below it:
    // made current, shown, and its configuration files offered for upload.
    void OnAudiConfigUpload(wxCommandEvent& event);
    // The recent projects below "Open...", in the manager's order.
    void fillRecentProjects();
    // Made current and its configuration files offered for upload.
    void openProject(Project* project);
    // Made current only.
    void selectProject(Project* project);
    // A project file from the file dialog, added to the manager's list; null when cancelled
    // or when the file is no project.
    Project* askProjectFile();
    // One of the manager's projects, picked in the chooser; null when cancelled.
    Project* chooseProject();
    // The current project, or the one the user opens or picks when none is current.
    Project* currentProjectOrAsk();
    void OnNewProject(wxCommandEvent& event);
    void OnChooseProject(wxCommandEvent& event);
    void OnVerifyProject(wxCommandEvent& event);
    void OnProjectSettings(wxCommandEvent& event);
    // The automatic search for the GPS receiver.
    void OnGpsDetection(wxCommandEvent& event);
    void OnSessionChooser(wxCommandEvent& event);
    void OnWebBrowser(wxCommandEvent& event);
    // The project upload chooses its files in the configuration-set dialog.
    void installProjectDialog();

    wxStringToStringHashMap m_options;
    wxString m_programPath;
    bool m_optionsDone = false;
    bool m_devicesStarted = false;
    bool m_keepStepsForWindowUp = false;
    wxString m_recentStoreTrouble;
    std::vector<std::function<void()>> m_stepsForWindowUp;
    FirmwareConfigManager* m_configManager = nullptr;

    ProjectManager* m_projectManager = nullptr;
    FileDropRegistrator* m_dropRegistrator = nullptr;
    FrameLayoutHandler* m_frameLayoutHandler = nullptr;
    QTFilesUpdater* m_filesUpdater = nullptr;
    bool m_bFirmwareUploaded = false;
    // The window was rebuilt for a connection since the last firmware upload started.
    bool m_rebuiltSinceFirmwareUpload = false;
    // What the user was last told of a description that could not be read; empty once one was.
    wxString m_toldUnreadDescription;
    bool m_bSkipUploadHelper = false;
    wxTimer m_statusTimer;
    std::unique_ptr<wxTimer> m_sentWait;
    std::function<void()> m_afterSent;
    int m_sentQuietTurns = 0;
    wxStopWatch m_sentWatch;
    // A close that came while the connection window let events run, carried out after it.
    wxTimer m_closeRetry;
    bool m_closeRetryForce = false;
    // A close ends the output tests first and lets the link send that: for this long at most,
    // and until its queue was found empty three times in a row.
    static constexpr long kTestsEndMs = 3000;
    bool m_testsEnding = false;
    wxStopWatch m_testsEndWatch;
    int m_testsSent = 0;
    QuorTuneController* m_quorTuneController = nullptr;
    RTDataMgrFacade* m_rtDataMgr = nullptr;
    STDataMgrFacade* m_stDataMgr = nullptr;
    GaugeGroupManagerSQL* m_gaugeGroupManager = nullptr;
    // The Preferences menu's "Hotkey config"; on the event-handler chain while the window lives.
    wxHotKeyProfileManager* m_hotKeyProfileManager = nullptr;
    ErrorReportManager* m_errorReportManager = nullptr;
    WidgetFactoryManager* m_widgetFactoryManager = nullptr;
    QuorTaskBarIcon* m_TaskBarIconApp = nullptr;
    wxString m_trayTooltip;
    WindowReg* m_windowReg = nullptr;
    UserDialogManager* m_userDialogManager = nullptr;
    int m_rtDataStatId = 0;
    bool m_bGaugesStartup = true;
    UserMenuRefresher* m_userMenuRefresher = nullptr;
    int m_prevDevice = -1;
    // Taken down for this device and waiting for its rebuild.
    bool m_devicePrepared = false;
    int m_preparedDevice = -1;
    // Frozen from the taking down until the new bars are in: the frame is laid out without
    // bars and with them, and neither is worth a paint.
    bool m_frozenForDevice = false;
    // What follows the reading of a log, a step at a turn.
    LoopTurnSteps m_logSteps;
    std::vector<wxMenuItem*> m_itemsToDispose;
    // A rebuild asked for from a running one's modal loop waits until that one ends.
    bool m_rebuildRunning = false;
    bool m_rebuildPending = false;
    ConfigSwitchState* m_configSwitchState = nullptr;
    ConfigDownloadDirector* m_configDownloadDirector = nullptr;
    // Owned; m_configManager points to it unless another manager was set.
    FirmwareConfigManager* m_firmwareConfigManager = nullptr;
    FirmwareDirector* m_firmwareDirector = nullptr;
    SDCardDirector* m_sdCardDirector = nullptr;
    QuorTuneEventDispatcher* m_eventDispatcher = nullptr;
    bool m_bSaveDeviceConfigPending = false;
    bool m_bEcuNamePrompted = false;
    bool m_bValidateOnConnect = true;
    // The line-error notice is shown once between a start of the link and its stop; the
    // statistics' counts at the last stop are where its counts begin.
    bool m_lineNoticeShown = false;
    unsigned m_crcErrorsAtStop = 0;
    unsigned m_pageErrorsAtStop = 0;
    // The ECU the configuration image was read from; a reconnection writes to no other.
    wxString m_imageSerial;
    wxString m_imageVersion;
    wxString m_lastSavedConfig;
    QuorTuneInfo m_quorTuneInfo;
    DeviceControllerProgressBarManager* m_progressBarManager = nullptr;
    bcStatusBar* m_statusBar = nullptr;
    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_toolsMenu = nullptr;
    wxMenu* m_inputSourceMenu = nullptr;
    // "Online" and "Offline", kept in step by the online/offline button.
    std::unique_ptr<wxMenu> m_linkMenu;
    std::unique_ptr<EcuLinkProcess> m_linkProcess;
    bool m_ecuLinked = false;
    std::unique_ptr<LiveFrameWatch> m_liveFrameWatch;
    int m_onlineItemId = wxID_NONE;
    int m_offlineItemId = wxID_NONE;
    wxString m_lastCommandHandler;
    wxMenu* m_recentLogMenu = nullptr;
    wxMenu* m_recentConfigMenu = nullptr;
    TriggerLogGraph* m_triggerLogGraph = nullptr;
    TriggerLogManager* m_triggerLogManager = nullptr;
};
