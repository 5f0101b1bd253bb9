#pragma once

#include <cstddef>

// The main window's command ids, drawn from wxNewId while static objects are initialised.
extern const int MF_SAVE_CONFIG;
extern const int MF_QUORTUNE_INFO;
extern const int MF_FIRMWARE_INFO;
extern const int MF_FIRMWARE_PARAMETERS;
extern const int MF_PASSWORD_PROTECTION;
extern const int MF_OPEN_LOG;
extern const int MF_OPEN_LOG_FRAME;
extern const int MF_OPEN_CONFIG;
extern const int MF_INPUT_ECU;
extern const int MF_OPEN_FILES_ADVANCED;
extern const int MF_UPLOAD_ADVANCED;
extern const int MF_SET_DEFAULT_WORKING_DIR;
extern const int MF_ADD_ECUS_FROM_DIRECTORIES;
extern const int MF_SELECT_ECU_FROM_DATABASE;
extern const int MF_EXIT;
extern const int MF_SINGLE_GAUGE_GROUP_MODE;
extern const int MF_GAUGE_GROUPS_FLOATING;
extern const int MF_GAUGE_GROUPS_ATTACHED;
extern const int MF_GAUGE_GROUPS_BY_GROUP;
extern const int MF_GAUGE_GROUPS_EDITOR;
extern const int MF_NEW_SYMBOL_DESCRIPTOR;
extern const int MF_MULTI_GRAPH_PROFILES;
extern const int MF_FLAGS_DESCRIPTOR_EDITOR;
extern const int MF_RESET_LAYOUT;
extern const int MF_CLEAR_LOG_WINDOW;
extern const int MF_RESET_TOOLBAR_LAYOUT;
extern const int MF_FULL_SCREEN;
extern const int MF_TOGGLE_LOGGING;
extern const int MF_ADD_LOG_MARKER;
extern const int MF_LOG_CSV_CONVERTER;
extern const int MF_CONVERT_LAST_LOG;
extern const int MF_CONVERT_ALL_LOGS;
extern const int MF_VIEW_LAST_LOG;
extern const int MF_MSQ_EXPORT;
extern const int MF_VE_TUNE_BY_STATISTICS;
extern const int MF_LIVE_VE_ANALYZER;
extern const int MF_WBO2_CALIBRATION;
extern const int MF_WBO2_CALIBRATION_NEW;
extern const int MF_TPS_CALIBRATION;
extern const int MF_TPS_CALIBRATION_WIZARD;
extern const int MF_IGNITION_LOCK;
extern const int MF_IAC_LOCK;
extern const int MF_IAC_CONTROL;
extern const int MF_TACHOMETER_LOCK;
extern const int MF_SD_SEARCH;
extern const int MF_SD_OPEN_IMAGE;
extern const int MF_SD_CARD_READER;
extern const int MF_SD_LOG_START;
extern const int MF_SD_LOG_STOP;
extern const int MF_SD_LOG_ERASE;
extern const int MF_PLAY_TRIGGER;
extern const int MF_GENERATE_TRIGGER_WAV;
extern const int MF_TRIGGER_LOG;
extern const int MF_FIRMWARE_UPLOAD;
extern const int MF_FIRMWARE_VERIFY;
extern const int MF_CONFIG_UPLOAD;
extern const int MF_FILTERED_CONFIG_UPLOAD;
extern const int MF_AUDI_CONFIG_OPEN;
extern const int MF_CONFIG_VERIFY;
extern const int MF_CONFIG_DOWNLOAD;
extern const int MF_CONFIG_DOWNLOAD_TO;
extern const int MF_FIRMWARE_WEB_TOOL;
extern const int MF_ORBEL_EMERGENCY_REVIVAL;
extern const int MF_ECU_COMMUNICATION;
extern const int MF_GPS_COMMUNICATION;
extern const int MF_ENVIRONMENT_CONFIG;
extern const int MF_TABLE_EDITOR_3D_PREFERENCES;
extern const int MF_AUTO_UPDATE_SETTINGS;
extern const int MF_UPDATE_FILES;
extern const int MF_TRIGGER_FRAME_CREATOR;
extern const int MF_TRIGGERCALC_TEST;
extern const int MF_CALCULATION_MODEL_ANALYSIS;
extern const int MF_MIXTURE_TABLE_TEST;
extern const int MF_WINCE_TEST;
extern const int MF_WINCE_TEST_2;
extern const int MF_WINCE_TEST_3;
extern const int MF_SAVE_EEPROM_CFG;
extern const int MF_OUTPUT_CHANNELS_CONFIG;
extern const int MF_TRIGGER_SETTINGS_VISUAL;
extern const int MF_REALTIME_STATISTICS;
extern const int MF_DATA_ACQUISITION;
extern const int MF_AIM_TEST;
extern const int MF_SPARK_TESTER;
extern const int MF_SOUND_PLAYER;
extern const int MF_GAUGE_GROUP_TEST;
extern const int MF_TORQUE_CONFIG;
extern const int MF_RACE_ANALYZER;
extern const int MF_CONFIG_CHECKER_TEST;
extern const int MF_PRINT_TOOLBAR_LAYOUT;
extern const int MF_HELP_TOPICS;
extern const int MF_ERROR_REPORTING;
extern const int MF_SHARING_CENTER;
extern const int MF_PREVIOUS_REPORTS;
extern const int MF_ABOUT;
extern const int MF_BOOTLOADER_UPGRADE;
extern const int MF_PREFERENCES_DIALOG;
extern const int MF_NEW_PROJECT;
extern const int MF_CHOOSE_PROJECT;
extern const int MF_VERIFY_PROJECT;
extern const int MF_PROJECT_SETTINGS;
extern const int MF_GPS_DETECTION;
extern const int MF_SESSION_CHOOSER;
extern const int MF_WEB_BROWSER;
// Items and a timer without a command of their own in the table below.
extern const int MF_CURRENT_WORKING_DIR;
extern const int MF_CURRENT_ECU;
extern const int MF_LOGGER_SCREEN;
extern const int MF_STATUS_TIMER;

// One row of the main window's menus: a command, or an item that is no command (an
// information line, or a place where other code puts its items). The menus are built from
// these rows in their order.
struct MainFrameCommand
{
    enum Kind
    {
        COMMAND,
        CHECK,
        RADIO,
        // A disabled line: the label followed by what the window fills in.
        INFO,
        // Where the window puts items that are not in this table (id null).
        SLOT
    };
    enum Flags
    {
        SEPARATOR_BEFORE = 1,
        // Can only be chosen while an ECU is connected.
        NEEDS_ECU = 2
    };

    // Null for a slot.
    const int* id;
    const char* idName;
    // Menu path, "/" between a menu and its submenus; "" for a command without an item.
    const char* menu;
    // Before translation; a tab separates the accelerator.
    const char* label;
    // "" for a row that is no command.
    const char* handler;
    const char* help = "";
    Kind kind = COMMAND;
    int flags = 0;
    // A second item of the same command.
    const char* menu2 = "";
    const char* label2 = "";

    bool isCommand() const { return id != nullptr && kind != INFO && kind != SLOT; }
};

namespace MainFrameCommands
{
const MainFrameCommand* begin();
const MainFrameCommand* end();
size_t count();
// Null for an id that is not a table command.
const MainFrameCommand* find(int id);
// The menu of the input source: the ECU, a log, a configuration file.
extern const char* const kInputSourceMenu;
}
