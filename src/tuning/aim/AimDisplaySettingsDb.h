#pragma once

#include "tuning/aim/AIMCustomValues.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class wxSQLite3Database;

// The fixed vocabulary of the display's AiM settings that ships with the program: the modes
// offered for each row, the dot positions and the catalogue of predefined AiM channels. The
// file is only ever read: it is opened read-only, never created, and a file that is missing,
// broken or lacks a table gives empty lists and a log line, never an exception.
class AimDisplaySettingsDb
{
public:
    static const char* const FILE_NAME;

    struct Mode
    {
        wxString name;
        // The mode shows a custom AiM channel.
        bool isCustom = false;
        // The mode shows a standard live value of the ECU.
        bool isFixedVar = false;
    };

    struct ChannelCatalogue
    {
        // By channel name, one record and one name per row.
        std::vector<AIMCustomValues> records;
        wxArrayString names;
        // Name to channel id; of rows sharing a name, the later one's.
        std::map<wxString, wxString> ids;
    };

    // The copy in the writable settings folder when there is one, else the program's own.
    static wxString defaultPath();

    AimDisplaySettingsDb();
    explicit AimDisplaySettingsDb(const wxString& path);
    ~AimDisplaySettingsDb();
    AimDisplaySettingsDb(const AimDisplaySettingsDb&) = delete;
    AimDisplaySettingsDb& operator=(const AimDisplaySettingsDb&) = delete;

    bool isOpen() const;
    const wxString& getPath() const { return m_path; }

    // The modes of the top (bottom false) or bottom row for the AiM dash or the Orbel
    // display, in display order; as many as the file holds.
    std::vector<Mode> readModes(bool bottom, bool aim);
    // The dot titles of a row by dot value, without the ones marked "INVALID".
    wxArrayString readDotTitles(bool bottom);
    // The predefined channels, their numbers held to the bounds of a typed value.
    ChannelCatalogue readChannels();

private:
    void open();
    void logFailure(const wxString& where, const wxString& why) const;

    wxString m_path;
    std::unique_ptr<wxSQLite3Database> m_db;
};
