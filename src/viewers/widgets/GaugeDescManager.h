#pragma once

#include "toolkit/bitmapcanvas/SymbolCatalogIF.h"
#include "foundation/common/wxVariantHash.h"
#include "toolkit/drawing/ThemesHelper.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "viewers/widgets/GDDescItem.h"
#include "viewers/widgets/GaugeSymbolRecord.h"
#include "viewers/widgets/QUORGaugeDesc.h"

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
// the descriptor editor. Published as "GaugeDescManager". The store owns its descriptors,
// items and sub-stores. The program runs GaugeDescManagerSQL; this base keeps what it is
// given in memory, which is what widget tests build on. The symbol chooser reads its
// symbols and flags.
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
    // false then) and the settings panel's items, and creates the sub-stores empty and closed.
    virtual bool init();
    // Loads every store from the files k5gui.cfg names for the device kind. A store whose
    // file fails is logged and told to the user, and the later stores still load; false then.
    virtual bool LoadDescriptors(int deviceKind);
    // The descriptors and the symbol table from one descriptor database.
    virtual bool LoadDescriptors(const wxString& path);
    virtual bool SaveDescriptors();
    virtual wxString GetStorageType() const;
    // Copies the default file onto the target when only the default exists.
    static void copyDefaultFile(const wxString& target, const wxString& defaultPath);

    WidgetThemeList* getWidgetThemes() const;
    MTConfigData* getConfigData() const { return m_configData; }
    GaugeGroupManagerIF* getGroupManager() const;
    QUORGaugeDescArray* getDescriptors() { return &m_descriptors; }

    // Empty for a symbol the table does not hold.
    wxString getSymbolType(const wxString& symbolName) const;
    wxString getSymbolTitle(const wxString& symbolName) const override;
    // Adds or replaces the symbol's entry.
    void setSymbolRecord(const GaugeSymbolRecord& record);
    bool isKnownSymbol(const wxString& symbolName) const { return isDefined(symbolName); }
    // Appends the entries of the symbols the description defines and sorts the whole list by
    // title without regard to case.
    void getKnownSymbols(std::vector<GaugeSymbolRecord>& records) const;
    void getSymbolsByGroup(std::map<wxString, std::vector<const GaugeSymbolRecord*>>& groups) const;
    static int compareSymbolTitles(const GaugeSymbolRecord* first, const GaugeSymbolRecord* second);
    int getSymbolGroups(wxArrayString& groups) const override;
    int getSymbolsOfGroup(const wxString& groupName, std::vector<GaugeSymbolRecord>& records) const;
    // The same records as above, still the store's, appended to what the array holds.
    int getSymbolsOfGroup(const wxString& groupName, std::vector<const SymbolRecord*>& records) const override;

    // The flag descriptor store; there from construction, empty until flags are loaded.
    QuorFlagDescManager* getFlagDescManager() const { return m_flagDescs.get(); }
    wxArrayString getFlagGroupTitles() const override;

    // The profile stores of the columns and the differential gauges, built empty and closed
    // by init; null before.
    void createColumnsGaugeStore();
    void createDiffGaugeStore();
    MultiSymbolGaugeDescMgr* getColsGaugeDescMgr() const { return colsGaugeDescMgr.get(); }
    MultiSymbolGaugeDescMgr* getDiffGaugeDescMgr() const { return diffGaugeDescMgr.get(); }
    // The log graph's profile and theme store; null before init.
    MultiGraphDescManager* getMultiGraphDescManager() const { return multiGraphDescManager.get(); }
    std::map<wxString, wxString> getFlagGroupTitleByName() const override;

    virtual int GetGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings);
    virtual int SaveGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings);
    // The settings panel's items: read by init, or from "GDDesc.xml" on first use.
    const std::vector<GDDescItem*>& getGDDescItems();
    // Appends the items of the config directory's "GDDesc.xml".
    void loadGDDesc();
    // Appends the items of an item file; false, adding nothing, when it holds none.
    bool loadGDDesc(const wxString& path);
    // Appends the items of an item file's bytes; false, adding nothing, when they are not
    // one. The caller owns what was appended.
    static bool parseGDDesc(const std::string& bytes, std::vector<GDDescItem*>& items,
                            const wxString& name = s_gdDescFileName);
    // The shipped item file is 2 KB.
    static constexpr size_t kMaxGDDescBytes = 4 * 1024 * 1024;
    // Appends the ids of the gauge type names in the text; names are neither trimmed nor
    // looked up without regard to case, and what no type has is logged and left out.
    static void GetGaugeTypesFromStr(const wxString& text, wxArrayInt& types, const wxString& separator);
    static const wxString s_gdDescFileName;
    virtual bool SaveGaugeDescriptor(QUORGaugeDesc* descriptor);
    // Takes the descriptor over on success; false when its name is taken.
    virtual bool AddGaugeDescriptor(QUORGaugeDesc* descriptor);
    virtual short ManageColoredArea(short code, ColoredArea* area, int descriptorId);
    virtual void GetTypeList(wxArrayString& types) const;
    virtual void GetSymbolGroupList(wxArrayString& groups) const;
    virtual bool AddSymbol(const wxString& name, const wxString& type, const wxString& title, const wxString& group);
    virtual wxVariant GetGaugeDescFieldBySymbolName(const wxString& symbolName, const wxString& column);
    virtual wxVariant GetGaugeDescFieldByAnyField(const wxString& column, const wxVariant& value,
                                                  const wxString& wantedColumn);
    virtual wxVariant GetSymbolFieldBySymbolName(const wxString& symbolName, const wxString& column);
    virtual bool GetColoredAreasBySymbolName(const wxString& symbolName, ColoredAreaRefArray& areas);
    virtual bool GetColoredAreaByAnyField(const wxString& column, const wxVariant& value, ColoredAreaRefArray& areas);

    // The last database error the store recorded; 0 when none.
    int lastErrorCode = 0;
    wxString lastErrorMessage;
    // The per-gauge settings database.
    wxString settingsPath;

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
    std::unique_ptr<MultiGraphDescManager> multiGraphDescManager;

private:
    wxDECLARE_DYNAMIC_CLASS(GaugeDescManager);
};
