#pragma once

#include "foundation/common/wxVariantHash.h"
#include "foundation/config/ConfigBase.h"

#include <wx/arrstr.h>

#include <memory>
#include <vector>

class wxFileConfig;
class wxObject;

// One settings file, read whole into memory when the object is made and written back whole
// by save(), in the text format of wxFileConfig (UTF-8).
class ConfigFile : public ConfigBase
{
public:
    // The group whose one entry is the last line of every file this program saved whole.
    static const char* const kEndGroup;
    static const char* const kEndKey;

    explicit ConfigFile(const wxString& path);
    // A file the program writes whole: every save ends it with the end entry. A file without
    // that end (cut short, or written by hand) is still read as it stands, and never written
    // before a save; cutReport() says where it ends and which of the entries take defaults.
    ConfigFile(const wxString& path, std::vector<wxString> neededEntries);
    ~ConfigFile() override;
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    bool save() override;
    // False when an existing file could not be read; such a store never overwrites it.
    bool open() override;
    bool flush() override;
    void setPath(const wxString& path) override;
    const wxString& getPath() const override;

    using ConfigBase::read;
    using ConfigBase::write;
    bool read(const wxString& key, wxString& value) const override;
    bool read(const wxString& key, wxString& value, const wxString& defaultValue) const override;
    wxString read(const wxString& key, const wxString& defaultValue) const override;
    bool read(const wxString& key, long& value) const override;
    bool read(const wxString& key, long& value, long defaultValue) const override;
    long read(const wxString& key, const long& defaultValue) const override;
    bool read(const wxString& key, double& value) const override;
    bool read(const wxString& key, double& value, double defaultValue) const override;
    double read(const wxString& key, const double& defaultValue) const override;
    bool read(const wxString& key, bool& value) const override;
    bool read(const wxString& key, bool& value, bool defaultValue) const override;
    bool read(const wxString& key, const bool& defaultValue) const override;

    wxString readFromGroup(const wxString& group, const wxString& key, const wxString& defaultValue) override;
    bool writeToGroup(const wxString& group, const wxString& key, const wxString& value) override;

    bool write(const wxString& key, const wxString& value) override;
    bool write(const wxString& key, long value) override;
    bool write(const wxString& key, double value) override;
    bool write(const wxString& key, bool value) override;

    size_t getNumberOfEntries(bool recursive) const override;
    bool getFirstEntry(wxString& name, long& index) const override;
    bool getNextEntry(wxString& name, long& index) const override;
    ConfigEntryType getEntryType(const wxString& name) const override;
    bool hasEntry(const wxString& name) const override;

    // The names of the group's direct subgroups; none for a missing group, which stays missing.
    wxArrayString getGroupNames(const wxString& group) const;

    const wxString& getFilePath() const { return m_path; }
    // What the user must hear of a file that ends short of what the program writes whole;
    // empty for a whole file, an empty one, and once a save wrote it whole.
    const wxString& cutReport() const { return m_cutReport; }
    // The file was read, not empty, without the end line a save writes last; false once saved.
    bool lacksEndLine() const { return m_endLineMissing; }
    // From now on save() leaves the file as it is on disk and says why in the log: for a file
    // that another running copy of the program keeps. Reads and changes in memory go on, and
    // save() answers true, as the settings hold for this run; the user hears so once.
    void refuseSaving(const wxString& reason) { m_refusal = reason; }
    bool refusesSaving() const { return !m_refusal.empty(); }
    // Creates the file empty when there is none (never truncates one).
    static bool createIfMissing(const wxString& path);

private:
    // The entry's text as stored, "$NAME" unexpanded; false when there is no such entry.
    bool storedText(const wxString& key, wxString& text) const;

    wxString m_path;
    std::unique_ptr<wxFileConfig> m_config;
    // Set when an existing file could not be read: saving would replace it with nothing.
    bool m_unreadable = false;
    // Something was written that the file on disk does not hold yet.
    bool m_changed = false;
    wxString m_refusal;
    bool m_checked = false;
    std::vector<wxString> m_neededEntries;
    wxString m_cutReport;
    // The file was read without the end line a whole save writes last.
    bool m_endLineMissing = false;

    void checkWhole(const char* bytes, size_t length);
    void dropEndEntry();
};

// The two settings files by index: the program's settings (k5gui.cfg) and the windows' places
// and layouts (gui.cfg).
enum SettingsFileIndex : int
{
    SETTINGS_PROGRAM = 0,
    SETTINGS_WINDOWS = 1,
};

// The settings file registered under the index, made on first use; null for other indexes.
ConfigFile* getConfigFile(int index);
// The configuration directory followed by the file name registered under the index.
wxString getConfigFilePath(int index);
// The file name of the device kind's gauge-group database ("groupFile" of "/devices/k5" or
// "/devices/orbel"); empty for other kinds or without the key.
wxString getDeviceGroupFile(ConfigFile* file, int deviceType);
// The file name of the device kind's gauges database for the display's shape; empty when
// there is none. The file's current group stays as it was.
wxString getDeviceGaugesFile(ConfigFile* file, int deviceType);

// A file name in the directory (which ends with a separator) from a free text: only ASCII
// letters, digits and "_" kept, "-<n>" added until no such file exists.
wxString makeUniqueFileName(const wxString& name, const wxString& directory, const wxString& extension);

// A window's own values under "/autosaveddata/" followed by its name, each stored as text;
// the file is written at once and its current group stays at the window's group. False
// when the file could not be written.
bool saveAutosavedData(const wxString& name, const wxVariantHash& values, ConfigFile* file);
// Reads them back into the same map: the type each value holds ("long", "double", "bool",
// else text) decides how its entry is read; absent entries keep their values.
void loadAutosavedData(const wxString& name, wxVariantHash& values, ConfigFile* file);
// The same under the window's run-time class name (empty when it has none).
bool saveAutosavedDataOfFrame(const wxObject* frame, const wxVariantHash& values, ConfigFile* file);
void loadAutosavedDataOfFrame(const wxObject* frame, wxVariantHash& values, ConfigFile* file);

// A ";"-joined list in the key "history" of the group, which stays the current group.
// Loading replaces the items, keeps empty items between two separators and drops an empty
// last one; it gives false for no file or no item.
bool loadHistory(const wxString& group, wxArrayString& items, ConfigFile* file);
// Writes the file at once; false for no file, for a list that joins to nothing (nothing is
// written then) and when the file could not be written.
bool saveHistory(const wxString& group, const wxArrayString& items, ConfigFile* file);
