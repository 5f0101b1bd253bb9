#pragma once

#include "viewers/widgets/GaugeDescManager.h"

#include <functional>
#include <memory>

class wxSQLite3Database;
class wxSQLite3Exception;

// The program's gauge-descriptor store: descriptors, their coloured areas and the symbol
// table in the descriptor database, and each gauge's own settings in "GaugesSettings.db",
// one table per gauge kind. Every database error is caught and logged here. It declares no
// class information of its own, so it is registered and found as "GaugeDescManager".
class GaugeDescManagerSQL : public GaugeDescManager
{
public:
    explicit GaugeDescManagerSQL(MTConfigData* configData);
    ~GaugeDescManagerSQL() override;

    using GaugeDescManager::LoadDescriptors;
    // False for a refused file, a failed open or a failed query; what loaded stays.
    bool LoadDescriptors(const wxString& path) override;
    bool SaveDescriptors() override;
    // False when the database is closed or a statement failed; a failure undoes the save.
    bool SaveGaugeDescriptor(QUORGaugeDesc* descriptor) override;
    // Takes the descriptor over only when it was written in full.
    bool AddGaugeDescriptor(QUORGaugeDesc* descriptor) override;
    wxString GetStorageType() const override;
    // 0 done; -2 neither delete nor add; -1 nothing written (closed database, failed statement).
    short ManageColoredArea(short code, ColoredArea* area, int descriptorId) override;
    void GetTypeList(wxArrayString& types) const override;
    void GetSymbolGroupList(wxArrayString& groups) const override;
    bool AddSymbol(const wxString& name, const wxString& type, const wxString& title, const wxString& group) override;
    wxVariant GetGaugeDescFieldBySymbolName(const wxString& symbolName, const wxString& column) override;
    wxVariant GetGaugeDescFieldByAnyField(const wxString& column, const wxVariant& value,
                                          const wxString& wantedColumn) override;
    wxVariant GetSymbolFieldBySymbolName(const wxString& symbolName, const wxString& column) override;
    bool GetColoredAreasBySymbolName(const wxString& symbolName, ColoredAreaRefArray& areas) override;
    bool GetColoredAreaByAnyField(const wxString& column, const wxVariant& value, ColoredAreaRefArray& areas) override;

    // 0 read; -1 settings database closed; -2 no table for the kind; -3 no row for the gauge
    // or a failed statement.
    int GetGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings) override;
    // 0 written; -1 bad gauge id, closed database, no table to be had, or a failed statement.
    int SaveGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings) override;
    static bool CreateGSTable(wxSQLite3Database* db, const wxString& table, const wxVariantHash& settings);

    // A settings value as stored: colours in their marked form, everything else as text.
    static wxString settingToText(const wxVariant& value);
    // A stored settings text back as a value: the marked colour form gives a colour, or the
    // null value when the colour does not parse.
    static wxVariant settingFromText(const wxString& text);

private:
    void SetLastError(const wxSQLite3Exception& e);
    bool isDescriptorOpen() const;
    // Whether the table has a column of that name; lookups only take names it has.
    bool hasColumn(const wxString& table, const wxString& column) const;
    // One value from the store: the first column of the first row the query gives for bound,
    // an empty value for no row, the null value (logged under operation) when the query fails.
    // makeQuery names the statement and throws when a column it asks for is not in the store.
    wxVariant lookUpValue(const char* operation, int line, const std::function<wxString()>& makeQuery,
                          const wxString& bound, bool clearsLastError);
    bool writeAreas(QUORGaugeDesc* descriptor, bool insert, long descriptorId);

    std::unique_ptr<wxSQLite3Database> m_descDb;
    std::unique_ptr<wxSQLite3Database> m_settingsDb;
};
