#pragma once

#include "foundation/config/OutputChannelSQL.h"
#include "foundation/sqlite/SQLiteRegistry.h"

#include <wx/wxsqlite3.h>

// A real outputchannels.s3db where the configuration folder of the test's settings has it:
// output types 0 (injector drivers), 2 (coil drivers), 3 and 6 (stepper phases) with eight
// channels each, 5 none; coils mapped to channels straight for single and reversed for dual.
// Made after the settings folder, gone before it.
class OutputChannelsDatabase : public wxSQLite3Database
{
public:
    OutputChannelsDatabase()
    {
        OutputChannelSQL::clearCache();
        Open(OutputChannelSQL::getDatabasePath());
        ExecuteUpdate("CREATE TABLE symbols (name TEXT, fullname TEXT, s_order INTEGER)");
        ExecuteUpdate("CREATE TABLE output_channels (type_id INTEGER, channel_id INTEGER, name TEXT)");
        ExecuteUpdate("CREATE TABLE ignitionmap (dual INTEGER, h2x INTEGER, type_id INTEGER, channel_id INTEGER)");
        for (int type : {0, 2, 3, 6})
            for (int channel = 0; channel < 8; ++channel)
                ExecuteUpdate(wxString::Format("INSERT INTO output_channels VALUES (%d, %d, 'out')", type, channel));
        for (int h = 0; h < 8; ++h)
        {
            ExecuteUpdate(wxString::Format("INSERT INTO ignitionmap VALUES (0, %d, 2, %d)", h, h));
            ExecuteUpdate(wxString::Format("INSERT INTO ignitionmap VALUES (1, %d, 2, %d)", h, 7 - h));
        }
    }
    ~OutputChannelsDatabase() override
    {
        Close();
        SQLiteRegistry::closeAll();
        OutputChannelSQL::clearCache();
    }
    OutputChannelsDatabase(const OutputChannelsDatabase&) = delete;
    OutputChannelsDatabase& operator=(const OutputChannelsDatabase&) = delete;
};
