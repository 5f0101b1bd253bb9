#pragma once

#include "foundation/config/BoolHash.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/EditorEntry.h"
#include "formats/description/ExpressionGridDescriptor.h"
#include "formats/description/InterpolationWidgetDescriptor.h"
#include "formats/description/QuorCurveDialogDesc.h"
#include "formats/description/QuorTableDesc.h"
#include "formats/description/SuperCurveDescriptor.h"
#include "formats/description/SuperTableDescriptor.h"
#include "formats/description/TblMapDesc.h"
#include "formats/description/UserDataEntry.h"
#include "formats/description/UserDialogList.h"
#include "formats/description/UserMenuList.h"
#include "formats/description/VORUDescriptor.h"
#include "formats/filereaders/DatalogEntry.h"

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class Symbol;
class SymbolGroup;

// Everything one parsed firmware description defines. One instance is the program's
// description of the current firmware; others are made where a second one is needed. A
// passive store: the section readers fill the public collections, everybody else looks
// things up by name. Pointers into it are valid until the next clear().
class MTConfigData
{
public:
    using DialogNames = std::set<wxString>;
    // Page, byte offset and bit mask to the dialogs that show the setting.
    using SymbolDialogIndex = std::map<int, std::map<int, std::map<uint32_t, DialogNames>>>;

    MTConfigData() = default;
    MTConfigData(const MTConfigData&) = delete;
    MTConfigData& operator=(const MTConfigData&) = delete;
    virtual ~MTConfigData();

    static MTConfigData* getGlobal();
    // Held by every reading of a description into the global container (the link reads one on
    // its own thread) and by a live decoder while it decodes a frame by the symbols held there,
    // so that no frame is decoded by symbols being freed or half read in.
    static std::recursive_mutex& globalChange();
    // A new empty container becomes the global one; the previous one is left to its holders.
    static MTConfigData* createGlobal();
    static void destroyGlobal();

    // Empties the description before another one is read into the container. The version,
    // the loaded flag, the number table and the firmware-header symbols stay.
    void clear();

    // The container takes ownership. False when a symbol of the name was there already.
    bool addSymbol(Symbol* symbol);
    Symbol* getSymbol(const wxString& name) const;
    // -1 when there is no such symbol.
    int getSymbolPage(const wxString& name) const;
    // "BIT", "ARRAY", "EXPR", "SCALAR", or "" when there is no such symbol.
    wxString getSymbolKind(const wxString& name) const;
    Symbol* findHeaderSymbol(const wxString& name) const;
    void addSymbolGroup(const wxString& name);
    void setSymbolGroupNumber(const wxString& name, int number);
    SymbolGroup* getSymbolGroup(const wxString& name) const;

    // Nothing happens for a symbol the description does not know.
    void addSymbolDialog(const wxString& dialogName, const wxString& symbolName);
    // Null when no dialog shows the symbol.
    const DialogNames* getSymbolDialogs(const Symbol& symbol) const;
    // The dialogs that show a field at the symbol's page, offset and bit mask; null for none.
    const DialogNames* getSymbolValues(const Symbol& symbol) const { return getSymbolDialogs(symbol); }
    // "menu:label" under which the dialog is offered; empty when it is in no menu.
    wxString getConstant(const wxString& dialogName) const { return getMenuPath(dialogName); }
    // Texts are taken by value and swapped in: the toolkit's strings do not move.
    void setMenuPath(const wxString& itemName, wxString path);
    wxString getMenuPath(const wxString& itemName) const;
    void addDatalogEntry(wxString name, wxString label, wxString type, wxString format);
    // The first grid of that name; null when there is none.
    ExpressionGridDescriptor* findExpressionGrid(const wxString& name) const;
    bool useRawLambdaTable() const;

    SymbolMgr& getSymbolMgr() { return m_symbolMgr; }
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    const wxString& getVersion() const { return m_version; }
    void setVersion(const wxString& version) { m_version = version; }

    // Owned descriptors. Removing one from its collection leaves it to whoever removed it.
    std::vector<ExpressionGridDescriptor*> m_expressionGrids;
    std::map<wxString, InterpolationWidgetDescriptor*> m_interpolationWidgets;
    std::vector<UserDataEntry> m_userData;
    std::map<wxString, TblMapDesc*> m_tableMapperDescs;
    std::map<wxString, wxString> m_helpTexts;
    // The highest byte offset a Constants entry occupies, by page.
    std::map<int, int> m_pageHighWater;
    // The highest byte offset a live channel occupies; -1 for none.
    int m_outputChannelHighWater = -1;
    // A later entry of a name replaces (and destroys) the earlier one.
    std::map<wxString, std::unique_ptr<EditorEntry>> m_editorIndex;
    SymbolMgr m_symbolMgr;
    // 2D tables and their 3D twins alike.
    std::map<wxString, QuorTableDesc*> m_tableDescs;
    std::map<wxString, SuperTableDescriptor*> m_superTableDescs;
    std::map<wxString, QuorCurveDialogDesc*> m_curveDescs;
    std::map<wxString, SuperCurveDescriptor*> m_superCurveDescs;
    std::vector<DatalogEntry> m_datalogEntries;
    UserMenuList m_userMenus;
    UserDialogList m_userDialogs;
    wxString m_signature;
    wxString m_version;
    VORUDescriptor m_voruDescriptor;
    BoolHash m_paramFlags;
    // Not owned; nothing in the description fills it.
    std::map<wxInt32, void*> m_numberTable;
    SymbolDialogIndex m_symbolDialogs;
    // Item name to "menu:label".
    std::map<wxString, wxString> m_menuPaths;
    bool m_loaded = false;
};
