/*
 * Gives missing scalar keys a value by evaluating a replace rule for each, and reports the result
 * as one message. The configuration's own values are loaded first, then the rule file's derived
 * variables are added to the same set, and only then are the replace rules evaluated against it.
 * Results that fit 0 to 255 are written back to the configuration; the others are only listed.
 */
#include "ecudata/staticdata/ConfigReplacerMgr.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessage.h"
#include "foundation/common/QuorMessageViewerBase.h"
#include "foundation/common/StringHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/ConfigCriteriaData.h"
#include "formats/expressions/VariableDataDH.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "formats/filereaders/FirmwareConfigDiff.h"

#include <cmath>

ConfigReplacerMgr::ConfigReplacerMgr(ConfigCriteriaData* rules) : m_rules(rules) {}

ConfigReplacerMgr::~ConfigReplacerMgr() = default;

void ConfigReplacerMgr::addViewer(QuorMessageViewerBase* viewer)
{
    m_viewers.push_back(viewer);
}

void ConfigReplacerMgr::setVariableData(VariableDataDH& values,
                                        const std::map<wxString, std::unique_ptr<Symbol>>& table,
                                        const wxArrayString& keys)
{
    for (const wxString& key : keys)
    {
        const auto found = table.find(key);
        if (found == table.end() || !found->second)
            return;
        // Storing each result before the next key is evaluated lets an expression use the
        // variables derived ahead of it, so the order of keys matters.
        values.setValue(key, m_parser.calculateValue(found->second->m_expr));
    }
}

// The names list must not be the very array being walked in check, because filled keys are removed
// from it inside the loop.
void ConfigReplacerMgr::show(FirmwareConfigData& config, const FirmwareConfigDiff& check, wxArrayString& names)
{
    if (check.missingScalars.empty())
        return;
    VariableDataDH variables;
    config.fillVariables(variables);
    m_parser.setVariableData(&variables);
    if (m_rules)
        setVariableData(variables, m_rules->m_variables, m_rules->m_variableKeys);

    wxString calculated = "Missing keys that there are calculations:<br>";
    wxString ignored = "Missing keys that there are calculations but ignored (out of range):<br>";
    wxString noRule = "Missing keys that there are no calculations:<br>";
    int calculatedCount = 0;
    int ignoredCount = 0;
    int noRuleCount = 0;
    for (const wxString& key : check.missingScalars)
    {
        const Symbol* rule = nullptr;
        if (m_rules)
        {
            const auto found = m_rules->m_replaceRules.find(key);
            if (found != m_rules->m_replaceRules.end())
                rule = found->second.get();
        }
        const wxString name = StringHelper::escapeHtml(key);
        if (!rule)
        {
            noRule += name + "<br>";
            ++noRuleCount;
            continue;
        }
        double value = -1.0;
        const bool ok = m_parser.calculate(rule->m_expr, value);
        // Held before the cast so a huge or NaN result cannot overflow the integer.
        const double whole = std::isfinite(value) ? std::trunc(value) : -1.0;
        // Clamping to one step outside 0 to 255 keeps the cast in range and still fails the test
        // below: 300.7 is shown as 300, becomes 256 and is ignored, while 255.9 is cut to 255 and
        // accepted.
        const int v = whole < -1.0 ? -1 : whole > 256.0 ? 256 : static_cast<int>(whole);
        const wxString shown = std::fabs(whole) < 2e9 ? wxString::Format("%i", static_cast<int>(whole))
                                                      : wxString::Format("%.0f", whole);
        const wxString line = name + ": " + shown + " (" + StringHelper::escapeHtml(rule->m_expr) + ")<br>";
        if (ok && v >= 0 && v <= 255)
        {
            config.setScalar(key, v, -1);
            calculated += line;
            // wxArrayString::Remove asserts on an absent item, so the key is looked up first.
            if (names.Index(key) != wxNOT_FOUND)
                names.Remove(key);
            ++calculatedCount;
        }
        else
        {
            ignored += line;
            ++ignoredCount;
        }
    }
    Logger::logMessage(0, "ConfigReplacerMgr::show(): errorCount:%d", calculatedCount);
    // Without a filled key no message goes out, even when keys were ignored or had no rule.
    if (calculatedCount == 0)
        return;
    const wxString title = "Config replace summary<br>";
    wxString text = wxString::Format("Number of calculated variables: :%i<br>", calculatedCount);
    if (noRuleCount > 0)
        text += wxString::Format("Number of missing calculation rules:%i<br>", noRuleCount);
    if (ignoredCount > 0)
        text += wxString::Format("Number of ignored calculations:%i<br>", ignoredCount);
    // The short text carries the counts, the detail the three lists with their headings.
    const QuorMessage message(QuorMessage::MSG_INFO, title, text, title + calculated + ignored + noRule);
    for (QuorMessageViewerBase* viewer : m_viewers)
        viewer->addMessage(message);
}
