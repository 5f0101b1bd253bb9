#pragma once

#include "foundation/common/wxVariantHash.h"
#include "toolkit/gaugestores/GUIDescFieldArray.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "toolkit/gaugestores/MultiGraphTheme.h"
#include "toolkit/gaugestores/ThemePropertyDef.h"

#include <wx/string.h>
#include <wx/wxsqlite3.h>

#include <map>
#include <memory>
#include <vector>

// A new row id that a save puts into a record once the save has been committed.
struct MultiGraphIdUpdate
{
    wxVariantHash* target;
    const char* key;
    wxVariant value;
};

// The log graph's profiles (lanes and their symbols, "MultiGraphDesc.db") and themes
// ("MultiGraphTheme.db"). Both files are brought to their schema and given their default
// content when a table is empty. Database errors leave as wxSQLite3Exception; a write that
// fails undoes what its transaction did before the error goes on. Records handed out by
// pointer stay the manager's and are invalid after the next OpenDatabases.
class MultiGraphDescManager
{
public:
    MultiGraphDescManager();
    virtual ~MultiGraphDescManager();

    MultiGraphDescManager(const MultiGraphDescManager&) = delete;
    MultiGraphDescManager& operator=(const MultiGraphDescManager&) = delete;

    // Empty paths put the files in the configuration directory.
    void OpenDatabases(const wxString& descPath, const wxString& themePath);
    void CheckMultiGraphDescDB();
    void CheckMultiGraphThemeDB();
    void InitSymbolFields();

    // The profile under the id, else the first one loaded, else the manager's empty record.
    MultiGraphProfile* getProfile(int id);
    // Takes the record over; the one it replaces is deleted.
    void setProfile(MultiGraphProfile* profile, int id);
    MultiGraphTheme* getTheme(int id);
    void setTheme(MultiGraphTheme* theme, int id);

    bool LoadMultiGraphDesc();
    std::unique_ptr<MultiGraphProfile> LoadProfile(int id);
    // The new record is the manager's.
    MultiGraphProfile* SaveAsMultiGraphDesc(int sourceId, const wxString& title);
    void getProfileList(wxVariantHashArray& list);
    wxString getProfileTitle(int id);
    void renameProfile(int id, const wxString& title);
    void DeleteProfile(int id);

    // The new row id, or -1 when it could not be inserted (logged).
    long InsertSymbol(const wxVariantHash& symbol, long nodeId);
    long InsertNode(const MultiGraphNode& node, long profileId);
    void UpdateSymbol(const wxVariantHash& symbol);
    void UpdateNode(const MultiGraphNode& node);
    // Inserted lanes and entries take their new ids, so saving again inserts nothing twice.
    void SaveMultiGraphDesc(int id);

    void LoadThemes();
    std::unique_ptr<MultiGraphTheme> LoadThemeValues(int id);
    void getThemeList(wxVariantHashArray& list);
    wxString getThemeTitle(int id);
    void renameTheme(int id, const wxString& title);
    // Writes a modified theme; a property the theme has no row for gets one.
    void UpdateThemeValues(int id);
    // The new record is the manager's.
    MultiGraphTheme* SaveAsMultiGraphTheme(int sourceId, const wxString& title);
    void DeleteTheme(int id);

    std::map<int, std::unique_ptr<MultiGraphProfile>> profiles;
    std::map<int, std::unique_ptr<MultiGraphTheme>> themes;
    wxString descDbPath;
    wxString themeDbPath;
    GUIDescFieldArray symbolFields;
    wxSQLite3Database descDb;
    wxSQLite3Database themeDb;
    ThemePropertyDefArray propertyDefs;
    std::map<wxString, int> propertyIds;

private:
    wxVariant symbolColumnValue(const GUIDescField& field, const wxVariant& value) const;
    long insertNodeRow(const MultiGraphNode& node, long profileId);
    void saveNode(const MultiGraphNode& node, std::vector<MultiGraphIdUpdate>* idUpdates);
    void writeThemeValue(int propertyId, int themeId, const wxString& text, bool insertOnly);

    // Handed out while nothing is loaded, so no caller has to own what it gets.
    MultiGraphProfile m_emptyProfile;
    MultiGraphTheme m_emptyTheme;
};
