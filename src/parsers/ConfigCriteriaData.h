#pragma once

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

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
    struct Item
    {
        Item(int level, const wxString& text, const wxString& message, const wxArrayString& vars);

        // 0 ok, 1 warning, 2 error.
        int m_level;
        wxString m_text;
        wxString m_message;
        wxArrayString m_variables;
    };

    struct Rule
    {
        Rule(const wxString& key, const wxString& errorMessage, const wxString& warningMessage,
             bool allError, const wxArrayString& vars);

        std::vector<std::unique_ptr<Item>> m_items;
        wxString m_key;
        wxString m_errorMessage;
        wxString m_errorDetail;
        wxString m_warningMessage;
        wxArrayString m_variables;
        int m_index1;
        int m_index2;
        bool m_allError;
    };

    using SymbolMap = std::map<wxString, std::unique_ptr<Symbol>>;

    ConfigCriteriaData();
    ~ConfigCriteriaData() override;

    // Appends the rules of the file in the config directory; false when it is no rule file.
    bool load(const wxString& fileName);
    bool loadFile(const wxString& path);

    std::vector<std::unique_ptr<Rule>> m_rules;
    SymbolMap m_variables;
    wxArrayString m_variableKeys;
    SymbolMap m_replaceRules;
    wxArrayString m_replaceRuleKeys;

private:
    void readItems(const wxXmlNode* parent, SymbolMap& symbols, wxArrayString& keys);
    void readRules(const wxXmlNode* validate);

    wxDECLARE_DYNAMIC_CLASS(ConfigCriteriaData);
};
