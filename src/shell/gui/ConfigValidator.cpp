/*
 * Keeps the rules for one device kind in memory, runs them over a model and hands the same result
 * map to each registered viewer. Every validation asks loadCriteria first, so a changed device
 * kind takes effect there.
 */
#include "shell/gui/ConfigValidator.h"

#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "formats/description/CriteriaRule.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/ConfigValidatorViewerBase.h"

#include <wx/hashmap.h>

ConfigValidator::ConfigValidator()
{
    loadCriteria();
}

void ConfigValidator::loadCriteria()
{
    const int kind = m_info ? m_info->getDevice() : -1;
    if (kind == m_loadedKind)
        return;
    m_rules.m_rules.clear();
    m_rules.m_variables.clear();
    m_rules.m_variableKeys.clear();
    m_rules.m_replaceRules.clear();
    m_rules.m_replaceRuleKeys.clear();
    const wxString file = criteriaFileFor(kind);
    if (!file.empty())
        m_rules.load(file);
    // Also set for a kind without a rule file, so its emptied rules are not cleared again on each
    // call.
    m_loadedKind = kind;
}

void ConfigValidator::validateModel(STDataModelBase* model)
{
    loadCriteria();
    ConfigValidatorMgr manager(&m_rules, MTConfigData::getGlobal(), model, m_info);
    wxStringToStringHashMap results;
    manager.validateRules(results);
    manager.checkBitRanges(results);
    for (ConfigValidatorViewerBase* viewer : m_viewers)
        viewer->onValidate(results);
}
