/*
 * Lays down the files and symbols that a test of the output-channel panel needs, with values small
 * enough to work out results by hand. The position of a name in settingNames() is its byte offset,
 * which offsetOf() finds and addSymbols() gives to the symbol manager. install() has to run before
 * a panel reads the database or the pictures. rowNames() is the result expected from databaseSql()
 * and the symbols together, so a change to either may need a matching change there.
 */
#pragma once

#include "foundation/common/DirHelper.h"
#include "foundation/config/OutputChannelSQL.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "support/SqlScript.h"
#include "support/TestPaths.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <string>
#include <vector>

// A small output-channel database made by sqlite3, the connector pictures and the warning
// icon in the program tree, and a description that defines the settings the panel reads, all
// one byte each on page 1 from offset 0 (the row symbols first).
namespace OutputChannelsFixture
{
inline const std::vector<std::string>& settingNames()
{
    // Positions are offsets: iac_type, the seventh name, sits at byte 6. A name put in the middle
    // moves those after it, so reach the bytes by name. absent_channel is not listed, which makes
    // it the database row without a symbol.
    static const std::vector<std::string> names = {
        // The rows.
        "pump_channel", "fan_channel", "vvti_channel", "iac_sol_channel", "boost_channel", "hidden_channel",
        // What reserves outputs.
        "iac_type", "iac_step_seq_1", "iac_step_seq_2", "iac_step_seq_3", "iac_step_seq_4", "camshaft_out_type",
        "vvti_channel_names", "vvti_channel_bits", "iac_dualsol", "iac_sol_channel_names",
        "iac_sol_channel_bits_dual", "alternateCyl",
        // The injector groups' pins.
        "h00", "h01", "h02", "h03", "h04", "h05", "h06", "h07"};
    return names;
}

inline int offsetOf(const std::string& name)
{
    const auto& names = settingNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return int(i);
    // An unknown name gives -1, which is no usable offset, so a new setting has to be added to
    // settingNames() first.
    return -1;
}

// Type 5 "Out" on the 36-pin connector, type 6 "Step" on the 18-pin one, injector groups,
// and type 9 with no channel listed.
inline const char* databaseSql()
{
    // The order of the inserts matters: the panel lists outputs in the order of the
    // output_channels rows, with type 5 channel 0 last. The injector channels have empty pins
    // because theirs come from injgrouppins and the h00 to h07 bytes. The symbols are inserted out
    // of order so that sorting by s_order shows. ignitionmap stays empty, so it names no ignition
    // outputs.
    return "CREATE TABLE output_types (types_id INTEGER, name TEXT, title TEXT, type TEXT, connector_type INTEGER,"
           " current TEXT);"
           "INSERT INTO output_types VALUES (0, 'inj', 'Inj', 'SAT', 36, '2');"
           "INSERT INTO output_types VALUES (5, 'out', 'Out', 'LS', 36, '2');"
           "INSERT INTO output_types VALUES (6, 'stp', 'Step', 'ST', 18, '1');"
           "INSERT INTO output_types VALUES (9, 'odd', 'Odd', 'LS', 36, '1');"
           "CREATE TABLE output_channels (type_id INTEGER, channel_id INTEGER, pin TEXT);"
           "INSERT INTO output_channels VALUES (5, 2, '17');"
           "INSERT INTO output_channels VALUES (5, 3, '18');"
           "INSERT INTO output_channels VALUES (5, 6, '21');"
           "INSERT INTO output_channels VALUES (5, 7, '22');"
           "INSERT INTO output_channels VALUES (6, 0, '1');"
           "INSERT INTO output_channels VALUES (6, 3, '4');"
           "INSERT INTO output_channels VALUES (6, 4, '5');"
           "INSERT INTO output_channels VALUES (6, 5, '6');"
           "INSERT INTO output_channels VALUES (6, 6, '7');"
           "INSERT INTO output_channels VALUES (0, 0, '');"
           "INSERT INTO output_channels VALUES (0, 1, '');"
           "INSERT INTO output_channels VALUES (5, 0, '15');"
           "CREATE TABLE injgrouppins (bit INTEGER, pin TEXT);"
           "INSERT INTO injgrouppins VALUES (0, '7');"
           "INSERT INTO injgrouppins VALUES (2, '8');"
           "CREATE TABLE ignitionmap (type_id INTEGER, channel_id INTEGER, dual INTEGER, h2x INTEGER);"
           "CREATE TABLE symbols (name TEXT, fullname TEXT, dualsymbol TEXT, s_order INTEGER);"
           "INSERT INTO symbols VALUES ('fan_channel', 'Fan channel', '', 2);"
           "INSERT INTO symbols VALUES ('pump_channel', 'Fuel pump channel', '', 0);"
           "INSERT INTO symbols VALUES ('absent_channel', 'Not in the firmware', '', 1);"
           "INSERT INTO symbols VALUES ('hidden_channel', 'Never shown', '', -1);"
           "INSERT INTO symbols VALUES ('vvti_channel', 'Camshaft Intake channel', '', 3);"
           "INSERT INTO symbols VALUES ('iac_sol_channel', 'Idle valve channel', '', 4);"
           "INSERT INTO symbols VALUES ('boost_channel', 'Boost control channel', '', 5);";
}

// The rows as the panel must list them.
inline std::vector<std::string> rowNames()
{
    // Sorted by s_order, without hidden_channel, whose order is -1, and without absent_channel,
    // which has no symbol.
    return {"pump_channel", "fan_channel", "vvti_channel", "iac_sol_channel", "boost_channel"};
}

// Call with the program tree in place (a SettingsDir).
inline void install()
{
    // wxWidgets reads PNG files only once their handler is registered, and the connector pictures
    // are PNG.
    wxInitAllImageHandlers();
    // Drops what an earlier test may have left cached, so that labels and rows come from the
    // database written below.
    OutputChannelSQL::clearCache();
    const wxString resources = wxString(TestPaths::dataDir()) + "/../../resources/tree/graphics/";
    const wxString graphics = DirHelper::getDir(DirHelper::DIR_GRAPHICS, true);
    const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    const wxString config = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    // The folders must exist before the copies, as wxCopyFile creates none. wxPATH_MKDIR_FULL also
    // makes missing parents.
    for (const wxString& dir : {graphics, icons, config})
        if (!wxDirExists(dir))
            wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (const char* name : {"econoseal36.png", "econoseal18.png"})
        wxCopyFile(resources + name, graphics + name);
    wxCopyFile(resources + "icons/ul-warning-m.png", icons + "ul-warning-m.png");
    SqlScript::run(OutputChannelSQL::getDatabasePath(), databaseSql());
}

inline void addSymbols(SymbolMgr& symbols)
{
    // Names in the list are unique, so each symbol gets a byte of its own and setting one leaves
    // the others alone.
    for (const std::string& name : settingNames())
        symbols.addSymbol(Symbol::newConstant(name, 1, offsetOf(name)));
}
}
