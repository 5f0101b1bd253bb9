#pragma once

#include "formats/description/CriteriaRule.h"

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

class Symbol;
class wxXmlNode;

// The rules of a configuration sanity check, read from "ConfigCriteria.xml" (K5) or
// "Orbel-ConfigCriteria.xml" (Orbel): validation rules with their message items, named
// variables and replace rules.
class ConfigCriteriaData : public wxObject
{
public:
    using SymbolMap = std::map<wxString, std::unique_ptr<Symbol>>;

    // A firmware's rule file holds a few hundred rules, tens of kilobytes.
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

    ConfigCriteriaData();
    ~ConfigCriteriaData() override;

    // Appends the rules of the file in the config directory; false when it is no rule file.
    bool load(const wxString& fileName);
    bool loadFile(const wxString& path);

    const std::vector<std::unique_ptr<CriteriaRule>>& getRules() const { return m_rules; }
    const SymbolMap& getVariables() const { return m_variables; }
    const wxArrayString& getVariableNames() const { return m_variableKeys; }
    const SymbolMap& getReplaceRules() const { return m_replaceRules; }
    const wxArrayString& getReplaceRuleNames() const { return m_replaceRuleKeys; }

    std::vector<std::unique_ptr<CriteriaRule>> m_rules;
    SymbolMap m_variables;
    wxArrayString m_variableKeys;
    SymbolMap m_replaceRules;
    wxArrayString m_replaceRuleKeys;

private:
    void readItems(const wxXmlNode* parent, SymbolMap& symbols, wxArrayString& keys);
    void readRules(const wxXmlNode* validate);

    wxDECLARE_DYNAMIC_CLASS(ConfigCriteriaData);
};
