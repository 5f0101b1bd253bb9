/*
 * Reads a criteria XML file into rules, variables and replace rules. load resolves a name in the
 * config directory and passes it to loadFile, which checks the root element and sends each known
 * section to readItems or readRules. Nothing is cleared beforehand, so a second load adds to the
 * first. The two symbol sections share one reader, each with its own map and key list.
 */
#include "formats/description/ConfigCriteriaData.h"

#include "foundation/common/BoundedXmlReader.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"

#include <wx/xml/xml.h>
#include <wx/filefn.h>

wxIMPLEMENT_DYNAMIC_CLASS(ConfigCriteriaData, wxObject);

namespace
{
// Takes the content of the first child node only; an element without children gives an empty
// string.
wxString nodeText(const wxXmlNode* node)
{
    const wxXmlNode* child = node->GetChildren();
    return child == nullptr ? wxString() : child->GetContent();
}

wxArrayString splitVariables(const wxString& attribute)
{
    // Blanks are dropped everywhere, not just at the ends: "rpm, map" becomes "rpm,map" and then
    // two names. The '\0' switches wxSplit's escape character off, so a backslash is ordinary
    // text.
    wxString text = attribute;
    text.Replace(" ", "");
    wxArrayString out;
    if (!text.empty())
        out = wxSplit(text, ',', '\0');
    return out;
}

// The match is exact and case-sensitive: "warning" gives 1, while "Warning" gives -1.
int levelOf(const wxString& type)
{
    if (type == "ok")
        return 0;
    if (type == "warning")
        return 1;
    if (type == "error")
        return 2;
    return -1;
}
} // namespace

ConfigCriteriaData::ConfigCriteriaData() = default;

ConfigCriteriaData::~ConfigCriteriaData() = default;

bool ConfigCriteriaData::load(const wxString& fileName)
{
    return loadFile(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + fileName);
}

bool ConfigCriteriaData::loadFile(const wxString& path)
{
    wxXmlDocument document;
    if (!BoundedXmlReader::loadFile(document, path, kMaxFileBytes, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES))
        return false;
    // Both checks come before anything is stored, so a false result leaves the members as they
    // were.
    const wxXmlNode* root = document.GetRoot();
    if (root == nullptr || root->GetName() != "ConfigCriteria")
        return false;
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
    {
        // White space nodes are kept by the load flag, so text nodes turn up between the elements
        // and have to be skipped.
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == "Variables")
            readItems(child, m_variables, m_variableKeys);
        else if (child->GetName() == "ReplaceRules")
            readItems(child, m_replaceRules, m_replaceRuleKeys);
        else if (child->GetName() == "Validate")
            readRules(child);
    }
    return true;
}

void ConfigCriteriaData::readItems(const wxXmlNode* parent, SymbolMap& symbols,
                                   wxArrayString& keys)
{
    for (const wxXmlNode* item = parent->GetChildren(); item; item = item->GetNext())
    {
        if (item->GetType() != wxXML_ELEMENT_NODE || item->GetName() != "Item")
            continue;
        const wxString key = item->GetAttribute("key");
        if (key.empty())
            continue;
        auto symbol = std::make_unique<Symbol>();
        // The item's key serves as the symbol's name and its text as the expression. An item
        // without a key is skipped, as nothing could look it up.
        symbol->setExpression(key, nodeText(item));
        symbols[key] = std::move(symbol);
        // The map sorts by name; this list is what preserves the file order.
        keys.push_back(key);
    }
}

void ConfigCriteriaData::readRules(const wxXmlNode* validate)
{
    for (const wxXmlNode* node = validate->GetChildren(); node; node = node->GetNext())
    {
        if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "Rule")
            continue;
        auto rule = std::make_unique<CriteriaRule>(
            node->GetAttribute("key"), node->GetAttribute("errorMsg"),
            node->GetAttribute("warningMsg"), node->GetAttribute("type") == "ALL_ERROR",
            splitVariables(node->GetAttribute("var")));
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        {
            if (child->GetType() != wxXML_ELEMENT_NODE)
                continue;
            if (child->GetName() == "ErrorDetail")
            {
                rule->setErrorDetail(nodeText(child));
            }
            else if (child->GetName() == "Item")
            {
                const int level = levelOf(child->GetAttribute("type"));
                // An unknown type ends the rule: what follows it is not read.
                if (level < 0)
                    break;
                // An item without variables of its own takes over the rule's, so this needs the
                // rule built from its attributes first.
                wxArrayString vars = splitVariables(child->GetAttribute("var"));
                if (vars.empty())
                    vars = rule->m_variables;
                rule->m_items.push_back(std::make_unique<CriteriaItem>(
                    nodeText(child), level, child->GetAttribute("msg"), vars));
            }
        }
        // Reached after the early break too: a rule cut short is still added, with the items read
        // up to that point.
        m_rules.push_back(std::move(rule));
    }
}
