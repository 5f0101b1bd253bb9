#pragma once

#include "config/SymbolMgr.h"
#include "parsers/QuorTableDesc.h"
#include "parsers/UserDialogList.h"
#include "parsers/UserMenuList.h"

#include <wx/object.h>
#include <wx/string.h>

#include <map>

// Everything one parsed firmware description defines. One instance is the program's
// description of the current firmware; others are made where a second one is needed.
class MTConfigData
{
public:
    MTConfigData() = default;
    MTConfigData(const MTConfigData&) = delete;
    MTConfigData& operator=(const MTConfigData&) = delete;
    virtual ~MTConfigData();

    static MTConfigData* getGlobal();
    // A new empty container becomes the global one; the previous one is left to its holders.
    static MTConfigData* createGlobal();
    static void destroyGlobal();

    // Empties the container before a description is read into it again.
    void rebuildIndexes();

    SymbolMgr& getSymbolMgr() { return m_symbolMgr; }
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    const wxString& getVersion() const { return m_version; }
    void setVersion(const wxString& version) { m_version = version; }

    SymbolMgr m_symbolMgr;
    // Owned descriptors by name. Removing a name leaves its record to whoever removed it.
    std::map<wxString, QuorTableDesc*> m_tableDescs;
    std::map<wxString, wxObject*> m_curveDescs;
    std::map<wxString, wxObject*> m_superCurveDescs;
    std::map<wxString, wxObject*> m_tableMapperDescs;
    std::map<wxString, wxObject*> m_superTableDescs;
    UserMenuList m_userMenus;
    UserDialogList m_userDialogs;
    wxString m_version;
    bool m_loaded = false;
};
