#pragma once

#include "foundation/config/SymbolTable.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <set>
#include <vector>

class STDataModelBase;
class SymbolMgr;
class wxXmlNode;

// Exports the fuel, lambda and ignition tables with their axes as an MSQ file, the XML
// configuration format of the MegaTune family: one "page" element per page of the
// description, one "constant" per exported table, values as the model gives them by name.
class STDataIOMSQ
{
public:
    // The namespace every MSQ file of the family declares.
    static constexpr const char* kNamespace = "http://www.msefi.com/:msq";

    // None is owned; texts[0] is the output path.
    STDataIOMSQ(SymbolMgr* symbols, const std::vector<int>* pages, const wxArrayString& texts);
    virtual ~STDataIOMSQ() = default;

    STDataIOMSQ(const STDataIOMSQ&) = delete;
    STDataIOMSQ& operator=(const STDataIOMSQ&) = delete;

    void setModel(STDataModelBase* model) { m_model = model; }

    // False when there is no model, no path or the file could not be written; a failed save
    // leaves an earlier file as it was.
    bool writeAllData();
    bool makeXmlStructure(const wxString& path);
    void makeSybolNodes(const SymbolArray& symbols, wxXmlNode* page);

    const std::set<wxString>& getExportedNames() const { return m_exported; }

private:
    wxString valueText(const Symbol& symbol);

    STDataModelBase* m_model = nullptr;
    SymbolMgr* m_symbols;
    const std::vector<int>* m_pages;
    wxArrayString m_texts;
    std::set<wxString> m_exported;
    SymbolPageLists m_pageSymbols;
};
