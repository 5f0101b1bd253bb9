/*
 * Reads the modes, dot titles and channel records of the AiM display settings from an SQLite file
 * that the constructor opens read-only. Failures to open or query are logged, not passed on: the
 * readers test isOpen first and catch SQLite exceptions, so the caller sees an empty result. A
 * reader that fails halfway drops the rows it already has, so a list is never partial. Channel
 * rows pass through AimDisplayVocabulary, which holds their numbers within bounds.
 */
#include "tuning/aim/AimDisplaySettingsDb.h"

#include "tuning/aim/AimDisplayVocabulary.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

const char* const AimDisplaySettingsDb::FILE_NAME = "aimdsettings.db";

// When neither copy exists the writable path is returned, so that is the path open then names in
// the log.
wxString AimDisplaySettingsDb::defaultPath()
{
    const wxString writable = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + FILE_NAME;
    if (wxFileName::FileExists(writable))
        return writable;
    const wxString shipped =
        DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "config" + DirHelper::getSeparator() + FILE_NAME;
    return wxFileName::FileExists(shipped) ? shipped : writable;
}

AimDisplaySettingsDb::AimDisplaySettingsDb() : AimDisplaySettingsDb(defaultPath())
{
}

// The database object exists even when opening fails, which is why isOpen can ask it without a
// null test.
AimDisplaySettingsDb::AimDisplaySettingsDb(const wxString& path) : m_path(path), m_db(new wxSQLite3Database)
{
    open();
}

AimDisplaySettingsDb::~AimDisplaySettingsDb() = default;

void AimDisplaySettingsDb::open()
{
    // Asking SQLite about a missing file read-only is an error anyway; saying so here keeps
    // the log line plain.
    if (!wxFileName::FileExists(m_path))
    {
        logFailure("open", "no such file");
        return;
    }
    try
    {
        m_db->Open(m_path, wxString(), WXSQLITE_OPEN_READONLY);
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("open", e.GetMessage());
    }
}

bool AimDisplaySettingsDb::isOpen() const
{
    return m_db->IsOpen();
}

void AimDisplaySettingsDb::logFailure(const wxString& where, const wxString& why) const
{
    Logger::log(Logger::LEVEL_ERROR, "AimDisplaySettingsDb::" + where + "() - " + m_path + ": " + why);
}

// An empty list can mean that no row matches, that the file is not open or that the query failed;
// only the log tells these apart.
std::vector<AimDisplaySettingsDb::Mode> AimDisplaySettingsDb::readModes(bool bottom, bool aim)
{
    std::vector<Mode> modes;
    if (!isOpen())
        return modes;
    try
    {
        wxSQLite3Statement statement = m_db->PrepareStatement(
            "SELECT name, iscustom, isfixedvar FROM aimmodes WHERE isbottom=? AND isaim=? ORDER BY id ASC");
        statement.Bind(1, bottom ? 1 : 0);
        statement.Bind(2, aim ? 1 : 0);
        wxSQLite3ResultSet rows = statement.ExecuteQuery();
        while (rows.NextRow())
        {
            Mode mode;
            mode.name = wxSqliteHelper::ReadText(rows, "name");
            mode.isCustom = rows.GetBool("iscustom");
            mode.isFixedVar = rows.GetBool("isfixedvar");
            modes.push_back(mode);
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("readModes", e.GetMessage());
        modes.clear();
    }
    return modes;
}

wxArrayString AimDisplaySettingsDb::readDotTitles(bool bottom)
{
    wxArrayString titles;
    if (!isOpen())
        return titles;
    try
    {
        wxSQLite3Statement statement =
            m_db->PrepareStatement("SELECT title FROM aimdotposition WHERE isbottom=? ORDER BY value");
        statement.Bind(1, bottom ? 1 : 0);
        wxSQLite3ResultSet rows = statement.ExecuteQuery();
        while (rows.NextRow())
        {
            const wxString title = wxSqliteHelper::ReadText(rows, "title");
            // Dropping a row moves the later titles up, so a position in the list is a rank among
            // the kept titles, not the value column itself.
            if (title != "INVALID")
                titles.Add(title);
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("readDotTitles", e.GetMessage());
        titles.Clear();
    }
    return titles;
}

// names and records are filled together and share their index, duplicates included, while ids
// holds one entry per name. Two rows named "P" with the in-range ids 7 and 9 give two names, two
// records and ids["P"] = "9".
AimDisplaySettingsDb::ChannelCatalogue AimDisplaySettingsDb::readChannels()
{
    ChannelCatalogue catalogue;
    if (!isOpen())
        return catalogue;
    try
    {
        // Rows sharing a name keep their order in the file, so the later one's id is kept.
        wxSQLite3ResultSet rows = m_db->ExecuteQuery(
            "SELECT channelname, channelid, a, b, conversion, dottop, dotbottom FROM aimchannels "
            "ORDER BY channelname, rowid");
        while (rows.NextRow())
        {
            const wxString name = wxSqliteHelper::ReadText(rows, "channelname");
            AIMCustomValues record = AimDisplayVocabulary::channelRecordFromRow(
                wxSqliteHelper::ReadText(rows, "channelid"), wxSqliteHelper::ReadText(rows, "a"),
                wxSqliteHelper::ReadText(rows, "b"), wxSqliteHelper::ReadText(rows, "conversion"),
                wxSqliteHelper::ReadText(rows, "dottop"), wxSqliteHelper::ReadText(rows, "dotbottom"));
            // Taken from the record and not from the row, so the id is the one already held within
            // bounds.
            catalogue.ids[name] = record.channel;
            catalogue.names.Add(name);
            catalogue.records.push_back(record);
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("readChannels", e.GetMessage());
        // Resetting the whole catalogue keeps names, records and ids in step after a failure.
        catalogue = ChannelCatalogue();
    }
    return catalogue;
}
