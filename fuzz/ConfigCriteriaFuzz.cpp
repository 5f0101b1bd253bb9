// Reads arbitrary bytes as a rule file of the configuration check: whatever it holds, the
// rules read are whole and their items have known levels; then the rules are evaluated into
// a result map and into messages, where every outcome is counted once.
#include "foundation/config/Symbol.h"
#include "formats/description/ConfigCriteriaData.h"
#include "formats/description/MTConfigData.h"
#include "formats/expressions/VariableDataDH.h"
#include "ecudata/staticdata/ConfigValidatorMgr.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace
{
wxString g_path;
}

// The XML reader logs its parse errors: quiet, a broken file is the input's fault.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    g_path = fuzzTempPath("ConfigCriteria.xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;
    ConfigCriteriaData rules;
    const bool read = rules.loadFile(g_path);
    if (!read)
        fuzzCheck(rules.m_rules.empty() && rules.m_variables.empty() && rules.m_replaceRules.empty());
    for (const auto& rule : rules.m_rules)
    {
        fuzzCheck(rule != nullptr);
        for (const auto& item : rule->m_items)
        {
            fuzzCheck(item->m_level >= 0 && item->m_level <= 2);
            // An item without variables of its own takes the rule's.
            fuzzCheck(!item->m_variables.empty() || rule->m_variables.empty());
        }
    }
    // A key given twice keeps its last item but stays listed twice.
    for (const auto* items : {&rules.m_variables, &rules.m_replaceRules})
    {
        for (const auto& entry : *items)
            fuzzCheck(!entry.first.empty() && entry.second && entry.second->m_name == entry.first);
    }
    fuzzCheck(rules.m_variableKeys.size() >= rules.m_variables.size());
    fuzzCheck(rules.m_replaceRuleKeys.size() >= rules.m_replaceRules.size());
    for (const wxString& key : rules.m_variableKeys)
        fuzzCheck(rules.m_variables.count(key) == 1);
    for (const wxString& key : rules.m_replaceRuleKeys)
        fuzzCheck(rules.m_replaceRules.count(key) == 1);

    MTConfigData description;
    ConfigValidatorMgr manager(&rules, &description);
    wxStringToStringHashMap results;
    manager.validateRules(results);
    for (const auto& entry : results)
        fuzzCheck(entry.second.StartsWith("Warning: ") || entry.second.StartsWith("Error: "));
    VariableDataDH values;
    manager.show(values);
    fuzzCheck(manager.getPassedCount() >= 0 && manager.getWarningCount() >= 0 && manager.getErrorCount() >= 0);
    size_t normal = 0;
    for (const auto& rule : rules.m_rules)
        normal += rule->m_allError ? 0 : 1;
    fuzzCheck(static_cast<size_t>(manager.getPassedCount() + manager.getWarningCount()) <= normal);
    return 0;
}
