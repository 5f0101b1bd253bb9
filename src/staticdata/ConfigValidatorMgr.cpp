#include "staticdata/ConfigValidatorMgr.h"

#include "common/Logger.h"
#include "common/QuorMessage.h"
#include "common/QuorMessageViewerBase.h"
#include "common/StringHelper.h"
#include "config/Symbol.h"
#include "parsers/ConfigCriteriaData.h"
#include "parsers/CriteriaRule.h"
#include "parsers/MTConfigData.h"
#include "parsers/MenuLinkHelper.h"
#include "staticdata/loadSymbolBytesAsVariables.h"

#include <utility>

namespace
{
// "$" + key + " " becomes value + " "; a placeholder at the very end stays.
void substitute(wxString& text, const std::vector<std::pair<wxString, wxString>>& values)
{
    for (const auto& entry : values)
        text.Replace("$" + entry.first + " ", entry.second + " ");
}

wxString withoutBrackets(wxString name)
{
    name.Replace("[", "");
    name.Replace("]", "");
    return name;
}
} // namespace

ConfigValidatorMgr::ConfigValidatorMgr(ConfigCriteriaData* rules, MTConfigData* description)
    : m_rules(rules), m_description(description)
{
}

ConfigValidatorMgr::ConfigValidatorMgr(ConfigCriteriaData* rules, MTConfigData* description, STDataModelBase* model,
                                       FirmwareInfo* info)
    : m_model(model), m_rules(rules), m_description(description), m_info(info)
{
    if (m_model && m_description)
        loadSymbolBytesAsVariables(*m_model, m_description->getSymbolMgr().m_headerSymbols, m_variables);
}

ConfigValidatorMgr::~ConfigValidatorMgr() = default;

void ConfigValidatorMgr::addViewer(QuorMessageViewerBase* viewer)
{
    m_viewers.push_back(viewer);
}

void ConfigValidatorMgr::resetCounts()
{
    m_passedCount = 0;
    m_warningCount = 0;
    m_errorCount = 0;
    m_invalidChannelCount = 0;
    m_collisionCount = 0;
}

void ConfigValidatorMgr::setVariableData(VariableDataDH& values, const SymbolTable& table, const wxArrayString& names)
{
    setVariableData<SymbolTable>(values, table, names);
}

void ConfigValidatorMgr::setDerived(VariableDataDH& values, const wxString& name, const wxString& expression)
{
    const double value = m_parser.calculateValue(expression);
    values.setValue(name, value);
    if (name.StartsWith("debug"))
        Logger::logMessage(0, "%s", "void ConfigValidatorMgr::setVariableData() in line:490 " + name +
                                        wxString::Format(" %f | ", value) + expression + " |");
}

ConfigValidatorMgr::Evaluation ConfigValidatorMgr::evaluateRule(CriteriaRule& rule)
{
    Evaluation result;
    for (size_t i = 0; i < rule.m_items.size(); ++i)
    {
        const CriteriaItem& item = *rule.m_items[i];
        if (m_parser.calculateValue(item.m_text) > 0)
        {
            result.outcome = item.m_level;
            result.item = static_cast<int>(i);
            result.expression = item.m_text;
            break;
        }
    }
    // Recorded so the deciding item's own text reaches the error message.
    rule.setMatchedItem(result.item);
    return result;
}

std::vector<bool> ConfigValidatorMgr::recordAllError(const CriteriaRule& rule)
{
    std::vector<bool> records;
    for (const auto& item : rule.m_items)
    {
        const bool held = m_parser.calculateValue(item->m_text) > 0;
        if (held && item->m_level == CriteriaItem::TYPE_OK)
            break;
        records.push_back(held);
    }
    return records;
}

wxArrayString ConfigValidatorMgr::namesFor(const wxArrayString& vars, const wxString& expression)
{
    return vars.empty() ? m_parser.getVariableList(expression) : vars;
}

void ConfigValidatorMgr::validateRules(wxStringToStringHashMap& results)
{
    resetCounts();
    if (m_rules == nullptr)
        return;
    m_parser.m_logErrors = false;
    m_parser.setVariableData(&m_variables);
    setVariableData(m_variables, m_rules->m_variables, m_rules->m_variableKeys);
    for (const auto& owned : m_rules->m_rules)
    {
        CriteriaRule& rule = *owned;
        if (!rule.m_allError)
        {
            const Evaluation result = evaluateRule(rule);
            wxString text;
            if (result.outcome == CriteriaItem::TYPE_WARNING)
                text = "Warning: " + rule.getErrorDetail();
            else if (result.outcome == CriteriaItem::TYPE_ERROR)
                text = "Error: " + rule.getErrorDetail();
            else
                continue;
            const CriteriaItem& item = *rule.m_items[static_cast<size_t>(result.item)];
            for (const wxString& name : namesFor(item.m_variables, result.expression))
                results[withoutBrackets(name)] = text;
            continue;
        }
        const std::vector<bool> records = recordAllError(rule);
        for (size_t k = 0; k < records.size(); ++k)
        {
            const CriteriaItem& item = *rule.m_items[k];
            if (!records[k] || item.m_level != CriteriaItem::TYPE_ERROR)
                continue;
            rule.setMatchedItem(static_cast<int>(k));
            const wxString text = "Error: " + rule.getErrorMessage();
            for (const wxString& name : namesFor(item.m_variables, item.m_text))
                results[withoutBrackets(name)] = text;
        }
    }
    resetCounts();
}

void ConfigValidatorMgr::show(VariableDataDH& values)
{
    resetCounts();
    m_parser.setVariableData(&values);
    if (m_rules)
    {
        setVariableData(values, m_rules->m_variables, m_rules->m_variableKeys);
        for (const auto& owned : m_rules->m_rules)
        {
            CriteriaRule& rule = *owned;
            if (!rule.m_allError)
            {
                const Evaluation result = evaluateRule(rule);
                show(rule, result.outcome, result.expression);
            }
            else
            {
                showAllErrors(rule, recordAllError(rule));
            }
            Logger::logMessage(0, "ConfigValidatorMgr::show():2 errorCount:%d", m_errorCount);
        }
    }
    const int total = m_passedCount + m_warningCount + m_errorCount;
    const wxString text = wxString::Format("Number of rules: %d, ", total) +
                          wxString::Format("Number of passed rules: %d, ", m_passedCount) +
                          wxString::Format("Number of warning: %d, ", m_warningCount) +
                          wxString::Format("Number of error: %d", m_errorCount);
    const wxString detail =
        wxString::Format("<table border=\"1px\"><tr><td>Number of rules: </td><td>%d</td></tr>", total) +
        wxString::Format("<tr><td>Number of passed rules: </td><td>%d</td></tr>", m_passedCount) +
        wxString::Format("<tr><td>Number of warning: </td><td>%d</td></tr>", m_warningCount) +
        wxString::Format("<tr><td>Number of error: </td><td>%d</td></tr></table>", m_errorCount);
    send(QuorMessage::MSG_INFO, "Validation summary", text, detail);
}

void ConfigValidatorMgr::show(CriteriaRule& rule, int outcome, const wxString& expression)
{
    wxString text;
    int type = 0;
    switch (outcome)
    {
    case CriteriaItem::TYPE_OK:
        ++m_passedCount;
        return;
    case CriteriaItem::TYPE_WARNING:
        ++m_warningCount;
        type = QuorMessage::MSG_WARNING;
        text = rule.m_warningMessage;
        break;
    case CriteriaItem::TYPE_ERROR:
        ++m_errorCount;
        type = QuorMessage::MSG_ERROR;
        text = rule.getErrorMessage();
        break;
    default:
        Logger::logMessage(0, "%s", rule.m_key + ": matching rule not found!");
        ++m_passedCount;
        return;
    }
    const wxArrayString names = m_parser.getVariableList(expression);
    Logger::logMessage(0, "ConfigValidatorMgr::show(): errorCount:%d", m_errorCount);
    Logger::logMessage(0, "%s", rule.m_key + " msg:" + text);
    const wxString links = m_description ? MenuLinkHelper::showExpressionSymbols(*m_description, expression) : wxString();

    // The short text is plain; the detail is HTML, where every text of the rule file and
    // every name shows as text. The links are markup of our own, escaped where they are made.
    std::vector<std::pair<wxString, wxString>> plain;
    std::vector<std::pair<wxString, wxString>> html;
    for (size_t i = 0; i < names.size(); ++i)
    {
        const wxString key = wxString::Format("%u", static_cast<unsigned>(i + 1));
        plain.emplace_back(key, names[i]);
        html.emplace_back(key, StringHelper::escapeHtml(names[i]));
    }
    plain.emplace_back("MENU_LINK", links);
    html.emplace_back("MENU_LINK", links);
    wxString detail = StringHelper::escapeHtml(rule.getErrorDetail());
    substitute(text, plain);
    substitute(detail, html);
    send(type, rule.m_key, text, detail);
}

void ConfigValidatorMgr::showAllErrors(CriteriaRule& rule, const std::vector<bool>& records)
{
    for (size_t k = 0; k < records.size() && k < rule.m_items.size(); ++k)
    {
        const CriteriaItem& item = *rule.m_items[k];
        if (!records[k] || item.m_level != CriteriaItem::TYPE_ERROR)
            continue;
        rule.setMatchedItem(static_cast<int>(k));
        show(rule, CriteriaItem::TYPE_ERROR, item.m_text);
    }
}

void ConfigValidatorMgr::send(int type, const wxString& name, const wxString& text, const wxString& detail)
{
    const QuorMessage message(type, name, text, detail);
    for (QuorMessageViewerBase* viewer : m_viewers)
        viewer->addMessage(message);
}
