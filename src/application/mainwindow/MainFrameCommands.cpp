/*
 * Holds the main window's menus as one static table and gives each command its numeric id at
 * start-up. A row ties the address of an id to its name, menu path, label and the name of a
 * handler, so the table itself holds text and pointers and calls nothing. Code that builds menus
 * walks the rows from begin() to end(); code that has an id from an event gets its row through
 * find(). The ids are filled in during static initialisation, so a lookup by id makes sense only
 * after this unit's initialisers have run. The header has to come first, because its extern
 * declarations give these const objects external linkage.
 */
#include "application/mainwindow/MainFrameCommands.h"

#include <wx/utils.h>
#include <wx/windowid.h>

// The rows spell this text out again as a literal instead of using the constant, so a change here
// must be repeated in the menu and menu2 fields that carry it. Compare it by content, not by
// pointer, since equal literals need not share an address.
const char* const MainFrameCommands::kInputSourceMenu = "input-source menu";

// Defined in this order, in this unit, before the table that points at them.
const int MF_SAVE_CONFIG = wxNewId();
// Each id is a number handed out at run time, so it depends on how many ids were drawn before it.
// Inserting a definition shifts the ones after it. Do not store these numbers between runs; idName
// is the text that stays the same. They are no constant expressions either, so they cannot be case
// labels in a switch.
const int MF_QUORTUNE_INFO = wxNewId();
// The label of this row ends in a tab with nothing after it, which gives an empty accelerator and
// so no shortcut. Several other rows do the same.
const int MF_FIRMWARE_INFO = wxNewId();
const int MF_FIRMWARE_PARAMETERS = wxNewId();
const int MF_PASSWORD_PROTECTION = wxNewId();
// One command with two items: "Open Log file" in File, and "&QuorLog" in the input-source menu
// through menu2 and label2. Both send the same id. The handler name OnFileOpenCommand also stands
// in the rows of MF_OPEN_LOG_FRAME, MF_OPEN_CONFIG and MF_INPUT_ECU, so the id is what tells the
// four apart.
const int MF_OPEN_LOG = wxNewId();
const int MF_OPEN_LOG_FRAME = wxNewId();
const int MF_OPEN_CONFIG = wxNewId();
// Its item sits in the input-source menu and not in File. To collect that menu, look at both menu
// and menu2: this row names it in menu, while the log and config rows name it in menu2. Taken in
// table order the items are QuorLog, QuorCfg, ECU.
const int MF_INPUT_ECU = wxNewId();
const int MF_OPEN_FILES_ADVANCED = wxNewId();
const int MF_UPLOAD_ADVANCED = wxNewId();
const int MF_SET_DEFAULT_WORKING_DIR = wxNewId();
const int MF_ADD_ECUS_FROM_DIRECTORIES = wxNewId();
const int MF_SELECT_ECU_FROM_DATABASE = wxNewId();
const int MF_EXIT = wxNewId();
const int MF_SINGLE_GAUGE_GROUP_MODE = wxNewId();
// The rows for floating, attached and by-group are RADIO and stand next to each other in one
// submenu. wxWidgets forms a radio group from consecutive radio items, so a row of another kind
// placed between them would split the choice into two independent groups.
const int MF_GAUGE_GROUPS_FLOATING = wxNewId();
const int MF_GAUGE_GROUPS_ATTACHED = wxNewId();
const int MF_GAUGE_GROUPS_BY_GROUP = wxNewId();
const int MF_GAUGE_GROUPS_EDITOR = wxNewId();
const int MF_NEW_SYMBOL_DESCRIPTOR = wxNewId();
const int MF_MULTI_GRAPH_PROFILES = wxNewId();
const int MF_FLAGS_DESCRIPTOR_EDITOR = wxNewId();
const int MF_RESET_LAYOUT = wxNewId();
const int MF_CLEAR_LOG_WINDOW = wxNewId();
// Shares the handler name OnToolbarLayout with MF_PRINT_TOOLBAR_LAYOUT, which sits in the Dev
// menu. Renaming the handler means changing both rows.
const int MF_RESET_TOOLBAR_LAYOUT = wxNewId();
const int MF_FULL_SCREEN = wxNewId();
const int MF_TOGGLE_LOGGING = wxNewId();
const int MF_ADD_LOG_MARKER = wxNewId();
const int MF_LOG_CSV_CONVERTER = wxNewId();
const int MF_CONVERT_LAST_LOG = wxNewId();
const int MF_CONVERT_ALL_LOGS = wxNewId();
const int MF_VIEW_LAST_LOG = wxNewId();
const int MF_MSQ_EXPORT = wxNewId();
// Opens through OnRealtimeStatistics, the same handler name as MF_REALTIME_STATISTICS in Dev, so
// the two items differ by id and not by handler.
const int MF_VE_TUNE_BY_STATISTICS = wxNewId();
const int MF_LIVE_VE_ANALYZER = wxNewId();
// The calibration rows come in two pairs. This one and MF_TPS_CALIBRATION name OnAdvFrame and
// carry no flags; MF_WBO2_CALIBRATION_NEW and MF_TPS_CALIBRATION_WIZARD name OnWizards and need a
// connected ECU.
const int MF_WBO2_CALIBRATION = wxNewId();
const int MF_WBO2_CALIBRATION_NEW = wxNewId();
const int MF_TPS_CALIBRATION = wxNewId();
const int MF_TPS_CALIBRATION_WIZARD = wxNewId();
const int MF_IGNITION_LOCK = wxNewId();
const int MF_IAC_LOCK = wxNewId();
const int MF_IAC_CONTROL = wxNewId();
const int MF_TACHOMETER_LOCK = wxNewId();
// The six MF_SD_ ids share the handler name OnSdCard. Search, start, stop and erase are flagged as
// needing an ECU, while opening an image file and the card reader are not.
const int MF_SD_SEARCH = wxNewId();
const int MF_SD_OPEN_IMAGE = wxNewId();
const int MF_SD_CARD_READER = wxNewId();
const int MF_SD_LOG_START = wxNewId();
const int MF_SD_LOG_STOP = wxNewId();
const int MF_SD_LOG_ERASE = wxNewId();
const int MF_PLAY_TRIGGER = wxNewId();
const int MF_GENERATE_TRIGGER_WAV = wxNewId();
const int MF_TRIGGER_LOG = wxNewId();
const int MF_FIRMWARE_UPLOAD = wxNewId();
const int MF_FIRMWARE_VERIFY = wxNewId();
const int MF_CONFIG_UPLOAD = wxNewId();
const int MF_FILTERED_CONFIG_UPLOAD = wxNewId();
// Its menu path has three levels, "Tools/Firmware/Audi config upload". In that submenu opening,
// choosing and verifying need an ECU; MF_NEW_PROJECT and MF_PROJECT_SETTINGS do not.
const int MF_AUDI_CONFIG_OPEN = wxNewId();
const int MF_CONFIG_VERIFY = wxNewId();
// Shares the handler name OnConfigDownload with MF_CONFIG_DOWNLOAD_TO, so the id decides which of
// the two downloads was asked for.
const int MF_CONFIG_DOWNLOAD = wxNewId();
const int MF_CONFIG_DOWNLOAD_TO = wxNewId();
const int MF_FIRMWARE_WEB_TOOL = wxNewId();
const int MF_ORBEL_EMERGENCY_REVIVAL = wxNewId();
const int MF_ECU_COMMUNICATION = wxNewId();
const int MF_GPS_COMMUNICATION = wxNewId();
const int MF_ENVIRONMENT_CONFIG = wxNewId();
const int MF_TABLE_EDITOR_3D_PREFERENCES = wxNewId();
// Shares the handler name OnFilesUpdate with MF_UPDATE_FILES, although the first is about settings
// and the second starts a manual update.
const int MF_AUTO_UPDATE_SETTINGS = wxNewId();
const int MF_UPDATE_FILES = wxNewId();
const int MF_TRIGGER_FRAME_CREATOR = wxNewId();
const int MF_TRIGGERCALC_TEST = wxNewId();
const int MF_CALCULATION_MODEL_ANALYSIS = wxNewId();
const int MF_MIXTURE_TABLE_TEST = wxNewId();
const int MF_WINCE_TEST = wxNewId();
const int MF_WINCE_TEST_2 = wxNewId();
const int MF_WINCE_TEST_3 = wxNewId();
const int MF_SAVE_EEPROM_CFG = wxNewId();
const int MF_OUTPUT_CHANNELS_CONFIG = wxNewId();
const int MF_TRIGGER_SETTINGS_VISUAL = wxNewId();
const int MF_REALTIME_STATISTICS = wxNewId();
const int MF_DATA_ACQUISITION = wxNewId();
const int MF_AIM_TEST = wxNewId();
const int MF_GAUGE_GROUP_TEST = wxNewId();
const int MF_TORQUE_CONFIG = wxNewId();
const int MF_RACE_ANALYZER = wxNewId();
const int MF_CONFIG_CHECKER_TEST = wxNewId();
const int MF_PRINT_TOOLBAR_LAYOUT = wxNewId();
const int MF_HELP_TOPICS = wxNewId();
// Error reporting, the sharing center and the previous reports all name OnErrorReports, so that
// handler has to go by the id.
const int MF_ERROR_REPORTING = wxNewId();
const int MF_SHARING_CENTER = wxNewId();
const int MF_PREVIOUS_REPORTS = wxNewId();
const int MF_ABOUT = wxNewId();
// Its row has an empty menu and an empty label, so it describes no menu item, yet it is a full
// command: find() returns the row and its handler name. Code that builds menus must expect the
// empty path.
const int MF_BOOTLOADER_UPGRADE = wxNewId();
const int MF_PREFERENCES_DIALOG = wxNewId();
// This id and MF_CURRENT_ECU belong to INFO rows. They have an id so that the line can be
// addressed, but isCommand() is false for them and find() returns null.
const int MF_CURRENT_WORKING_DIR = wxNewId();
const int MF_CURRENT_ECU = wxNewId();
// Its row is of kind COMMAND with an empty handler name. isCommand() looks at the id and the kind,
// not at the handler, so find() does return this row, and a caller must be ready for a handler of
// "".
const int MF_LOGGER_SCREEN = wxNewId();
// Appears in no row of the table, so find() returns null for it.
const int MF_STATUS_TIMER = wxNewId();
const int MF_SPARK_TESTER = wxNewId();
const int MF_SOUND_PLAYER = wxNewId();
// Ids defined this late still show up early in the menus: the rows of the project commands stand
// in the middle of Tools. The order of definitions sets the numbers, the order of rows sets the
// menus.
const int MF_NEW_PROJECT = wxNewId();
const int MF_CHOOSE_PROJECT = wxNewId();
const int MF_VERIFY_PROJECT = wxNewId();
const int MF_PROJECT_SETTINGS = wxNewId();
const int MF_GPS_DETECTION = wxNewId();
const int MF_SESSION_CHOOSER = wxNewId();
const int MF_WEB_BROWSER = wxNewId();

namespace
{
using C = MainFrameCommand;
// Short names that keep the rows readable. Rows are filled by position and flags is the eighth
// field, so a row with a flag must also write out help and kind, and a row with a second item must
// write flags even when it is 0.
constexpr int SEP = C::SEPARATOR_BEFORE;
// The flags are separate bits, 1 and 2, so a row that wants both takes SEP | ECU, which is 3; test
// them with & and not with ==. The table only records the need: find() returns such a row whether
// or not an ECU is connected.
constexpr int ECU = C::NEEDS_ECU;

// The menus in their order. View follows the order its menu shows; File, Tools, Preferences,
// Dev and Help the command order.
const MainFrameCommand kCommands[] = {
    {&MF_SAVE_CONFIG, "MF_SAVE_CONFIG", "File", "&Save Config file", "OnSaveQuorCfg"},
    {&MF_QUORTUNE_INFO, "MF_QUORTUNE_INFO", "File", "QuorTuneInfo", "OnQuorTuneInfo"},
    {&MF_FIRMWARE_INFO, "MF_FIRMWARE_INFO", "File", "&Firmware Info\t", "OnFirmwareInfo"},
    {&MF_FIRMWARE_PARAMETERS, "MF_FIRMWARE_PARAMETERS", "File", "&Firmware Parameters\t", "OnFirmwareParameters"},
    {&MF_PASSWORD_PROTECTION, "MF_PASSWORD_PROTECTION", "File", "&Password Protection\t", "OnPasswordProtection"},
    {&MF_OPEN_LOG, "MF_OPEN_LOG", "File", "Open Log file", "OnFileOpenCommand", "", C::COMMAND, 0,
     "input-source menu", "&QuorLog"},
    {&MF_OPEN_LOG_FRAME, "MF_OPEN_LOG_FRAME", "File", "Open Log file to separated frame", "OnFileOpenCommand"},
    {&MF_OPEN_CONFIG, "MF_OPEN_CONFIG", "File", "&Open Config file", "OnFileOpenCommand", "", C::COMMAND, 0,
     "input-source menu", "&QuorCfg"},
    {&MF_INPUT_ECU, "MF_INPUT_ECU", "input-source menu", "&ECU", "OnFileOpenCommand"},
    {&MF_OPEN_FILES_ADVANCED, "MF_OPEN_FILES_ADVANCED", "File", "Open Quor files advanced", "OnOpenQuorFilesAdvanced"},
    {&MF_UPLOAD_ADVANCED, "MF_UPLOAD_ADVANCED", "File", "&Upload Advanced (to table A and B)", "OnUploadAdvanced"},
    {nullptr, "", "File", "Recent log files", "", "", C::SLOT, SEP},
    {nullptr, "", "File", "Recent config files", "", "", C::SLOT},
    {&MF_CURRENT_ECU, "MF_CURRENT_ECU", "File", "Current ECU: ", "", "", C::INFO, SEP},
    {&MF_CURRENT_WORKING_DIR, "MF_CURRENT_WORKING_DIR", "File/Default working directory settings",
     "Current working directory:", "", "", C::INFO},
    {&MF_SET_DEFAULT_WORKING_DIR, "MF_SET_DEFAULT_WORKING_DIR", "File/Default working directory settings", "Set &default working directory...", "OnSetDefaultWorkingDir"},
    {&MF_ADD_ECUS_FROM_DIRECTORIES, "MF_ADD_ECUS_FROM_DIRECTORIES", "File", "Add ECUs from directories to database...", "OnAddEcusFromDirectories"},
    {&MF_SELECT_ECU_FROM_DATABASE, "MF_SELECT_ECU_FROM_DATABASE", "File", "Select ECU from database...", "OnSelectEcuFromDatabase"},
    {&MF_EXIT, "MF_EXIT", "File", "Exit", "OnExit", "", C::COMMAND, SEP},

    {nullptr, "", "View", "ToolBars", "", "", C::SLOT},
    {&MF_RESET_TOOLBAR_LAYOUT, "MF_RESET_TOOLBAR_LAYOUT", "View", "Reset &Toolbar Layout", "OnToolbarLayout", "Reset Toolbar Layout"},
    {nullptr, "", "View", "Fixed tabs", "", "", C::SLOT},
    {&MF_FULL_SCREEN, "MF_FULL_SCREEN", "View", "Full screen\tShift-F11", "OnFullScreen", "Full screen", C::COMMAND, SEP},
    {&MF_SINGLE_GAUGE_GROUP_MODE, "MF_SINGLE_GAUGE_GROUP_MODE", "View", "Single gauge-group mode", "OnGaugeGroupMode", "", C::CHECK, SEP},
    {&MF_GAUGE_GROUPS_FLOATING, "MF_GAUGE_GROUPS_FLOATING", "View/Gauge group layout behaviour", "Floating over the mainframe", "OnGaugeGroupFloatBehaviour", "", C::RADIO},
    {&MF_GAUGE_GROUPS_ATTACHED, "MF_GAUGE_GROUPS_ATTACHED", "View/Gauge group layout behaviour", "Attach within the mainframe", "OnGaugeGroupFloatBehaviour", "", C::RADIO},
    {&MF_GAUGE_GROUPS_BY_GROUP, "MF_GAUGE_GROUPS_BY_GROUP", "View/Gauge group layout behaviour", "Dependig on the group settings", "OnGaugeGroupFloatBehaviour", "", C::RADIO},
    {&MF_GAUGE_GROUPS_EDITOR, "MF_GAUGE_GROUPS_EDITOR", "View/Editors", "&Gauge Groups Editor", "OnGaugeGroupsEditor", "Gauge Groups Editor"},
    {&MF_NEW_SYMBOL_DESCRIPTOR, "MF_NEW_SYMBOL_DESCRIPTOR", "View/Editors", "&Add new symbol descriptor", "OnNewSymbolDescriptor", "Add new symbol descriptor"},
    {&MF_MULTI_GRAPH_PROFILES, "MF_MULTI_GRAPH_PROFILES", "View/Editors", "&Multi Graph profiles", "OnMultiGraphProfiles", "Multi Graph profiles", C::COMMAND, SEP},
    {&MF_FLAGS_DESCRIPTOR_EDITOR, "MF_FLAGS_DESCRIPTOR_EDITOR", "View/Editors", "&Quor Flags descriptor editor", "OnFlagsDescriptorEditor", "Quor Flags descriptor editor"},
    {nullptr, "", "View", "Group", "", "", C::SLOT, SEP},
    {&MF_RESET_LAYOUT, "MF_RESET_LAYOUT", "View", "&Reset Layout", "OnResetLayout", "Reset Layout", C::COMMAND, SEP},
    {&MF_CLEAR_LOG_WINDOW, "MF_CLEAR_LOG_WINDOW", "View", "&Clear log window\t", "OnClearLogWindow", "Clear log window"},

    {&MF_TOGGLE_LOGGING, "MF_TOGGLE_LOGGING", "Tools", "&Start new quorlog\tAlt+L", "OnToggleLogging"},
    {&MF_ADD_LOG_MARKER, "MF_ADD_LOG_MARKER", "Tools", "&Add marker to quorlog\tAlt+K", "OnAddLogMarker"},
    {&MF_LOG_CSV_CONVERTER, "MF_LOG_CSV_CONVERTER", "Tools", "&QuorLog to csv Converter\t", "OnLogToCsvConverter"},
    {&MF_CONVERT_LAST_LOG, "MF_CONVERT_LAST_LOG", "Tools", "&Convert last quorlog to csv\t", "OnConvertLastLog"},
    {&MF_CONVERT_ALL_LOGS, "MF_CONVERT_ALL_LOGS", "Tools", "&Convert all quorlog to csv\t", "OnConvertAllLog"},
    {&MF_VIEW_LAST_LOG, "MF_VIEW_LAST_LOG", "Tools", "&View last log with Ext. Viewer\t", "OnOpenLastLog"},
    {&MF_MSQ_EXPORT, "MF_MSQ_EXPORT", "Tools", "MSQ export", "OnMsqExport"},
    {&MF_VE_TUNE_BY_STATISTICS, "MF_VE_TUNE_BY_STATISTICS", "Tools", "VE Tune by statistics", "OnRealtimeStatistics"},
    {&MF_LIVE_VE_ANALYZER, "MF_LIVE_VE_ANALYZER", "Tools", "Live VE analyzer", "OnLiveVeAnalyzer"},
    {&MF_WBO2_CALIBRATION, "MF_WBO2_CALIBRATION", "Tools", "WBO2 Calibration", "OnAdvFrame"},
    {&MF_WBO2_CALIBRATION_NEW, "MF_WBO2_CALIBRATION_NEW", "Tools", "WBO2 Calibration (new)", "OnWizards", "", C::COMMAND, ECU},
    {&MF_TPS_CALIBRATION, "MF_TPS_CALIBRATION", "Tools", "TPS Calibration", "OnAdvFrame"},
    {&MF_TPS_CALIBRATION_WIZARD, "MF_TPS_CALIBRATION_WIZARD", "Tools", "TPS Calibration Wizard", "OnWizards", "", C::COMMAND, ECU},
    {&MF_IGNITION_LOCK, "MF_IGNITION_LOCK", "Tools", "Ignition Lock", "OnIgnitionLock"},
    {&MF_IAC_LOCK, "MF_IAC_LOCK", "Tools", "IAC Lock", "OnIacLock"},
    {&MF_IAC_CONTROL, "MF_IAC_CONTROL", "Tools", "IAC Control", "OnIacControl"},
    {&MF_TACHOMETER_LOCK, "MF_TACHOMETER_LOCK", "Tools", "Tachometer Lock", "OnTachometerLock"},
    {&MF_SD_SEARCH, "MF_SD_SEARCH", "Tools/SD Card log", "Search SD files", "OnSdCard", "", C::COMMAND, ECU},
    {&MF_SD_OPEN_IMAGE, "MF_SD_OPEN_IMAGE", "Tools/SD Card log", "Open image file", "OnSdCard"},
    {&MF_SD_CARD_READER, "MF_SD_CARD_READER", "Tools/SD Card log", "SD Card Reader", "OnSdCard"},
    {&MF_SD_LOG_START, "MF_SD_LOG_START", "Tools/SD Card log", "Start", "OnSdCard", "", C::COMMAND, ECU},
    {&MF_SD_LOG_STOP, "MF_SD_LOG_STOP", "Tools/SD Card log", "Stop", "OnSdCard", "", C::COMMAND, ECU},
    {&MF_SD_LOG_ERASE, "MF_SD_LOG_ERASE", "Tools/SD Card log", "Erase", "OnSdCard", "", C::COMMAND, ECU},
    {&MF_PLAY_TRIGGER, "MF_PLAY_TRIGGER", "Tools", "&Play Trigger\t", "OnSoundConfig"},
    {&MF_GENERATE_TRIGGER_WAV, "MF_GENERATE_TRIGGER_WAV", "Tools", "&Generate Trigger waw\t", "OnGenTrigger", "Generate Trigger waw"},
    {&MF_TRIGGER_LOG, "MF_TRIGGER_LOG", "Tools", "Analyze/record trigger log", "OnTriggerLog"},
    {&MF_FIRMWARE_UPLOAD, "MF_FIRMWARE_UPLOAD", "Tools/Firmware", "Firmware upload", "OnFirmwareUpload"},
    {&MF_FIRMWARE_VERIFY, "MF_FIRMWARE_VERIFY", "Tools/Firmware", "Firmware verify", "OnFirmwareVerify"},
    {&MF_CONFIG_UPLOAD, "MF_CONFIG_UPLOAD", "Tools/Firmware", "Config upload", "OnConfigUpload", "", C::COMMAND, ECU},
    {&MF_FILTERED_CONFIG_UPLOAD, "MF_FILTERED_CONFIG_UPLOAD", "Tools/Firmware", "Filtered config upload", "OnFilteredConfigUpload", "", C::COMMAND, ECU},
    {&MF_AUDI_CONFIG_OPEN, "MF_AUDI_CONFIG_OPEN", "Tools/Firmware/Audi config upload", "Open...", "OnAudiConfigUpload", "", C::COMMAND, ECU},
    {&MF_NEW_PROJECT, "MF_NEW_PROJECT", "Tools/Firmware/Audi config upload", "New project...", "OnNewProject", "", C::COMMAND, SEP},
    {&MF_CHOOSE_PROJECT, "MF_CHOOSE_PROJECT", "Tools/Firmware/Audi config upload", "Choose project...", "OnChooseProject", "", C::COMMAND, ECU},
    {&MF_VERIFY_PROJECT, "MF_VERIFY_PROJECT", "Tools/Firmware/Audi config upload", "Verify project configs...", "OnVerifyProject", "", C::COMMAND, ECU},
    {&MF_PROJECT_SETTINGS, "MF_PROJECT_SETTINGS", "Tools/Firmware/Audi config upload", "Project settings...", "OnProjectSettings"},
    {&MF_CONFIG_VERIFY, "MF_CONFIG_VERIFY", "Tools/Firmware", "Config verify", "OnConfigVerify", "", C::COMMAND, ECU},
    {&MF_CONFIG_DOWNLOAD, "MF_CONFIG_DOWNLOAD", "Tools/Firmware", "Config Download", "OnConfigDownload", "", C::COMMAND, ECU},
    {&MF_CONFIG_DOWNLOAD_TO, "MF_CONFIG_DOWNLOAD_TO", "Tools/Firmware", "Config Download To", "OnConfigDownload", "", C::COMMAND, ECU},
    {&MF_FIRMWARE_WEB_TOOL, "MF_FIRMWARE_WEB_TOOL", "Tools/Firmware", "Firmware &web tool\t", "OnFirmwareWebTool"},
    {&MF_ORBEL_EMERGENCY_REVIVAL, "MF_ORBEL_EMERGENCY_REVIVAL", "Tools/Firmware", "Orbel emergency revival", "OnOrbelEmergencyRevival"},

    {&MF_ECU_COMMUNICATION, "MF_ECU_COMMUNICATION", "Preferences", "E&CU Communication\t", "OnEcuCommunication"},
    {&MF_GPS_COMMUNICATION, "MF_GPS_COMMUNICATION", "Preferences", "GPS Communication", "OnGpsCommunication"},
    {&MF_GPS_DETECTION, "MF_GPS_DETECTION", "Preferences", "GPS detection", "OnGpsDetection"},
    {&MF_ENVIRONMENT_CONFIG, "MF_ENVIRONMENT_CONFIG", "Preferences", "&Environment Config\t", "OnEnvironmentConfig"},
    {&MF_TABLE_EDITOR_3D_PREFERENCES, "MF_TABLE_EDITOR_3D_PREFERENCES", "Preferences", "&TableEditor3D Preferences\t", "OnTableEditor3DPreferences"},
    {nullptr, "", "Preferences", "Hotkey config", "", "", C::SLOT, SEP},
    {&MF_AUTO_UPDATE_SETTINGS, "MF_AUTO_UPDATE_SETTINGS", "Preferences", "Automatic updates settings", "OnFilesUpdate", "", C::COMMAND, SEP},
    {&MF_UPDATE_FILES, "MF_UPDATE_FILES", "Preferences", "Update files manually", "OnFilesUpdate", "Update/restore files manually"},
    {&MF_PREFERENCES_DIALOG, "MF_PREFERENCES_DIALOG", "Preferences", "QuorTune Preferences...", "OnPreferences", "", C::COMMAND, SEP},

    {&MF_TRIGGER_FRAME_CREATOR, "MF_TRIGGER_FRAME_CREATOR", "Dev", "Triggerframe creator", "OnDevTriggerFrameCreator"},
    {&MF_TRIGGERCALC_TEST, "MF_TRIGGERCALC_TEST", "Dev", "&Triggercalc Test\t", "OnTriggerCalcTest"},
    {&MF_CALCULATION_MODEL_ANALYSIS, "MF_CALCULATION_MODEL_ANALYSIS", "Dev", "Calculation modell analysis", "OnCalculationModelAnalysis"},
    {&MF_MIXTURE_TABLE_TEST, "MF_MIXTURE_TABLE_TEST", "Dev", "&Mixture Table Test\t", "OnMixtureTableTest"},
    {&MF_WINCE_TEST, "MF_WINCE_TEST", "Dev", "&wince test\t", "OnWinceTest", "wince test"},
    {&MF_WINCE_TEST_2, "MF_WINCE_TEST_2", "Dev", "&wince test 2\t", "OnWinceTest2", "wince test 2"},
    {&MF_WINCE_TEST_3, "MF_WINCE_TEST_3", "Dev", "wince test 3\t", "OnWinceTest3", "wince test 3"},
    {&MF_SAVE_EEPROM_CFG, "MF_SAVE_EEPROM_CFG", "Dev", "Save EEPROM cfg", "OnSaveEepromCfg"},
    {&MF_OUTPUT_CHANNELS_CONFIG, "MF_OUTPUT_CHANNELS_CONFIG", "Dev", "Output channels config", "OnOutputChannelsConfig"},
    {&MF_TRIGGER_SETTINGS_VISUAL, "MF_TRIGGER_SETTINGS_VISUAL", "Dev", "Trigger Settings Visual", "OnTriggerSettingsVisual"},
    {&MF_REALTIME_STATISTICS, "MF_REALTIME_STATISTICS", "Dev", "RealTime data statistics", "OnRealtimeStatistics"},
    {&MF_DATA_ACQUISITION, "MF_DATA_ACQUISITION", "Dev", "Data aquisition", "OnDataAcquisition"},
    {&MF_AIM_TEST, "MF_AIM_TEST", "Dev", "AIM test", "OnAimTest"},
    {&MF_SPARK_TESTER, "MF_SPARK_TESTER", "Dev", "Spark tester", "OnSparkTester"},
    {&MF_SOUND_PLAYER, "MF_SOUND_PLAYER", "Dev", "Sound player", "OnSoundPlayer"},
    {&MF_GAUGE_GROUP_TEST, "MF_GAUGE_GROUP_TEST", "Dev", "gauge group test", "OnGaugeGroupTest"},
    {&MF_TORQUE_CONFIG, "MF_TORQUE_CONFIG", "Dev", "&Torque config\t", "OnTorqueConfig"},
    {&MF_SESSION_CHOOSER, "MF_SESSION_CHOOSER", "Dev", "Session chooser", "OnSessionChooser"},
    {&MF_RACE_ANALYZER, "MF_RACE_ANALYZER", "Dev", "&Race Analizer\t", "OnRaceAnalyzer"},
    {&MF_CONFIG_CHECKER_TEST, "MF_CONFIG_CHECKER_TEST", "Dev", "ConfigChecker test", "OnConfigCheckerTest"},
    {&MF_PRINT_TOOLBAR_LAYOUT, "MF_PRINT_TOOLBAR_LAYOUT", "Dev", "Print &Toolbar Layout", "OnToolbarLayout"},
    {&MF_LOGGER_SCREEN, "MF_LOGGER_SCREEN", "Dev", "Lo&gger Screen\t", ""},

    {&MF_HELP_TOPICS, "MF_HELP_TOPICS", "Help", "&Help Topics\tF1", "OnHelp"},
    {&MF_ERROR_REPORTING, "MF_ERROR_REPORTING", "Help", "&Error reporting", "OnErrorReports"},
    {&MF_SHARING_CENTER, "MF_SHARING_CENTER", "Help", "Quor &Sharing Center", "OnErrorReports"},
    {&MF_PREVIOUS_REPORTS, "MF_PREVIOUS_REPORTS", "Help", "&Previously sent reports", "OnErrorReports"},
    {&MF_WEB_BROWSER, "MF_WEB_BROWSER", "Help", "&Web browser", "OnWebBrowser"},
    {&MF_ABOUT, "MF_ABOUT", "Help", "&About", "OnAbout"},
    {&MF_BOOTLOADER_UPGRADE, "MF_BOOTLOADER_UPGRADE", "", "", "OnBootLoaderUpgrade"},
};
}

// The rows have static storage, so the pointer stays valid for the whole run and the caller must
// not free it. The walk includes slots, whose id is null, so check isCommand() or the id before
// reading through it.
const MainFrameCommand* MainFrameCommands::begin()
{
    return kCommands;
}

// One past the last row: a bound to compare with, never a row to read.
const MainFrameCommand* MainFrameCommands::end()
{
    return kCommands + count();
}

size_t MainFrameCommands::count()
{
    // Works because kCommands is visible here as an array, so a new row is counted without further
    // edits. The same division on the pointer from begin() would use the size of a pointer
    // instead. Slots and information lines are counted too, so this is the number of rows, not of
    // commands.
    return sizeof(kCommands) / sizeof(kCommands[0]);
}

// Searches the rows from the top and returns the first match. Before the ids are initialised they
// all read as 0, so a call from another unit's static initialiser could miss a command or, for id
// 0, match the wrong one.
const MainFrameCommand* MainFrameCommands::find(int id)
{
    // The order of the test matters: isCommand() is false for a null id, so && stops before *c->id
    // is read for a slot. It also passes over information lines: for MF_CURRENT_ECU the ids would
    // be equal, but the kind is INFO, so the loop goes on to the end.
    for (const MainFrameCommand* c = begin(); c != end(); ++c)
        if (c->isCommand() && *c->id == id)
            return c;
    // An ordinary result, not an error: ids from elsewhere in the program end up here as well, so
    // callers must check for null before using the row.
    return nullptr;
}
