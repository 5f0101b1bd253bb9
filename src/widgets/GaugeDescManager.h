#pragma once

#include "bitmapcanvas/SymbolCatalogIF.h"
#include "common/wxVariantHash.h"
#include "drawing/ThemesHelper.h"
#include "widgets/GDDescItem.h"
#include "widgets/GaugeSymbolRecord.h"
#include "widgets/MultiSymbolGaugeDescMgr.h"
#include "widgets/QuorFlagDescManager.h"
#include "widgets/QUORGaugeDesc.h"

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ColoredArea;
class GaugeGroupManager;
class GaugeGroupManagerIF;
class MTConfigData;

// The gauge-descriptor store: the descriptors every widget chooses from, the symbol table
// that links live symbols to descriptor types and titles, widget settings and the items of
// the descriptor editor. Published as "GaugeDescManager". The store owns its descriptors
// and items. Its database side comes with the descriptor store itself; until then it keeps
// what it is given in memory. The symbol chooser reads its symbols and flags.
class GaugeDescManager : public wxObject, public SymbolCatalogIF
{
public:
    GaugeDescManager();
    // The description the descriptors refer to; not owned, may be null.
    explicit GaugeDescManager(MTConfigData* configData);
    ~GaugeDescManager() override;

    GaugeDescManager(const GaugeDescManager&) = delete;
    GaugeDescManager& operator=(const GaugeDescManager&) = delete;

    // The store registered in the program-wide registry, or null.
    static GaugeDescManager* getInstance();

    // Loads the widget themes ("theme_file_error" to the user when they cannot be read;
    // false then) and the settings panel's items.
    virtual bool initStores();
    // The descriptors for the identity's device kind.
    virtual bool LoadDescriptors(int deviceKind);

    WidgetThemeList* getWidgetThemes() const;
    MTConfigData* getConfigData() const { return m_configData; }
    GaugeGroupManagerIF* getGroupManager() const;
    QUORGaugeDescArray* getDescriptors() { return &m_descriptors; }

    // Empty for a symbol the table does not hold.
    wxString getSymbolType(const wxString& symbolName) const;
    wxString getSymbolTitle(const wxString& symbolName) const override;
    // Adds or replaces the symbol's entry.
    void setSymbolRecord(const GaugeSymbolRecord& record);
    // The entries of the symbols the description defines, by title without regard to case.
    void getKnownSymbols(std::vector<GaugeSymbolRecord>& records) const;
    int getSymbolGroups(wxArrayString& groups) const override;
    int getSymbolsOfGroup(const wxString& groupName, std::vector<GaugeSymbolRecord>& records) const;
    // The same records as above, still the store's, appended to what the array holds.
    int getSymbolsOfGroup(const wxString& groupName, std::vector<const SymbolRecord*>& records) const override;

    // The flag descriptor store; there from construction, empty until flags are loaded.
    QuorFlagDescManager* getFlagDescManager() const { return m_flagDescs.get(); }
    wxArrayString getFlagGroupTitles() const override;

    // The profile stores of the columns and the differential gauges, built empty and closed
    // by initStores; null before.
    void createColumnsGaugeStore();
    void createDiffGaugeStore();
    MultiSymbolGaugeDescMgr* getColsGaugeDescMgr() const { return colsGaugeDescMgr.get(); }
    MultiSymbolGaugeDescMgr* getDiffGaugeDescMgr() const { return diffGaugeDescMgr.get(); }
    std::map<wxString, wxString> getFlagGroupTitleByName() const override;

    virtual int GetGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings);
    virtual int SaveGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings);
    // The settings panel's items: read by initStores, or from "GDDesc.xml" on first use.
    const std::vector<GDDescItem*>& getGDDescItems();
    // Appends the items of the config directory's "GDDesc.xml".
    void loadGDDesc();
    // Appends the items of an item file; false, adding nothing, when it holds none.
    bool loadGDDesc(const wxString& path);
    // Appends the items of an item file's bytes; false, adding nothing, when they are not
    // one. The caller owns what was appended.
    static bool parseGDDesc(const std::string& bytes, std::vector<GDDescItem*>& items);
    // Appends the ids of the gauge type names in the text; names are neither trimmed nor
    // looked up without regard to case, and what no type has is logged and left out.
    static void GetGaugeTypesFromStr(const wxString& text, wxArrayInt& types, const wxString& separator);
    static const wxString s_gdDescFileName;
    virtual bool SaveGaugeDescriptor(QUORGaugeDesc* descriptor);
    // Takes the descriptor over on success; false when its name is taken.
    virtual bool AddGaugeDescriptor(QUORGaugeDesc* descriptor);
    virtual short ManageColoredArea(short code, ColoredArea* area, int descriptorId);
    void GetTypeList(wxArrayString& types) const;

    // Set by whoever creates both; not owned.
    GaugeGroupManager* m_groupManager = nullptr;

protected:
    bool isDefined(const wxString& symbolName) const;

    MTConfigData* m_configData = nullptr;
    QUORGaugeDescArray m_descriptors;
    std::vector<GDDescItem*> m_gdDescItems;
    bool m_gdDescLoaded = false;
    // The in-memory store's next area id.
    int32_t m_nextAreaId = 1;
    // Kept in name order; getSymbolGroups walks it in that order.
    std::map<wxString, GaugeSymbolRecord> m_symbols;
    std::unique_ptr<QuorFlagDescManager> m_flagDescs = std::make_unique<QuorFlagDescManager>();
    std::unique_ptr<MultiSymbolGaugeDescMgr> colsGaugeDescMgr;
    std::unique_ptr<MultiSymbolGaugeDescMgr> diffGaugeDescMgr;

private:
    wxDECLARE_DYNAMIC_CLASS(GaugeDescManager);
};
