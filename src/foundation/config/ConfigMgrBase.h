#pragma once

#include "foundation/common/Logger.h"

#include <wx/object.h>
#include <wx/string.h>

class ConfigFile;

// Moves one settings record between a settings file and memory. The file belongs to the
// registry; a manager only borrows it, so a manager is a short-lived local.
class ConfigMgrBase
{
public:
    explicit ConfigMgrBase(ConfigFile* file) : m_configFile(file) {}
    virtual ~ConfigMgrBase() = default;

    // The record must be of the manager's own record class; any other object is left alone.
    virtual void load(wxObject* record) = 0;
    // False when nothing was saved: a foreign record, or a file that could not be written
    // (logged, and the user is told; the file on disk stays as it was). A file held back for
    // another running copy takes the record in memory for this run: true.
    virtual bool save(wxObject* record) = 0;

    // A stored number read the way the settings files have always been read: leading blanks,
    // an optional sign, then the digits up to the first other character; 0 without digits.
    // Values beyond the int range stop at its ends.
    static int toInt(const wxString& text);

protected:
    // The record as the manager's own record class, or null after logging the failure line
    // (none for a null line).
    template <class Record>
    static Record* castRecord(wxObject* record, const char* failureLine)
    {
        auto* own = dynamic_cast<Record*>(record);
        if (!own && failureLine)
            Logger::logMessage(0, failureLine);
        return own;
    }

    // Writes the borrowed file and reports a failure.
    bool saveFile();

    ConfigFile* m_configFile;
};
