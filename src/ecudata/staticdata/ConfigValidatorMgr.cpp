/*
 * Checks configuration values in two ways: by the expressions of a rule set, and by direct tests
 * of bit fields and output channels on a model. Rule runs first point the shared parser at a set
 * of variables and add the derived ones, then evaluate the rules in order; results go into a map
 * or through send to the viewers. The bit field checks point the same parser at the model instead.
 * Rule runs reset the counters and the other checks add to them, so a rule run has to come first
 * if getButtonState is to reflect both.
 */
#include "ecudata/staticdata/ConfigValidatorMgr.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessage.h"
#include "foundation/common/QuorMessageViewerBase.h"
#include "foundation/common/StringHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/ConfigCriteriaData.h"
#include "formats/description/CriteriaRule.h"
#include "formats/description/MTConfigData.h"
#include "ecudata/staticdata/MenuLinkHelper.h"
#include "ecudata/staticdata/OutputChannelChecker.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "ecudata/staticdata/loadSymbolBytesAsVariables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace
{
// "$" + key + " " becomes value + " "; a placeholder at the very end stays.
void substitute(wxString& text, const std::vector<std::pair<wxString, wxString>>& values)
{
    // The space after the key is part of the match, which keeps "$1 " from hitting the start of
    // "$12 ". It is put back after the value so that the words stay apart.
    for (const auto& entry : values)
        text.Replace("$" + entry.first + " ", entry.second + " ");
}

// Builds the keys of the result maps. Only the bracket characters go, not what they enclose, so
// "abc[2]" becomes "abc2"; both map-filling methods must use the same form.
wxString withoutBrackets(wxString name)
{
    name.Replace("[", "");
    name.Replace("]", "");
    return name;
}
} // namespace

// Leaves m_variables empty; the owner can fill it through getVariables before validateRules reads
// it.
ConfigValidatorMgr::ConfigValidatorMgr(ConfigCriteriaData* rules, MTConfigData* description)
    : m_rules(rules), m_description(description)
{
}

ConfigValidatorMgr::ConfigValidatorMgr(ConfigCriteriaData* rules, MTConfigData* description, STDataModelBase* model,
                                       FirmwareInfo* info)
    : m_model(model), m_rules(rules), m_description(description), m_info(info)
{
    // The bytes are loaded once, here, and validateRules later evaluates against this set. Without
    // a model or a description the set stays empty.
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
    // The explicit template argument picks the template; a plain call would choose this overload
    // again and recurse without end.
    setVariableData<SymbolTable>(values, table, names);
}

// Evaluates against whatever data the parser was last given, so the caller must have pointed it at
// the same values object. The result is stored at once, which lets the next expression in the list
// refer to this name.
void ConfigValidatorMgr::setDerived(VariableDataDH& values, const wxString& name, const wxString& expression)
{
    const double value = m_parser.calculateValue(expression);
    values.setValue(name, value);
    // The text is passed as an argument to "%s" because an expression may itself contain a percent
    // sign.
    if (name.StartsWith("debug"))
        Logger::logMessage(0, "%s", "void ConfigValidatorMgr::setVariableData() in line:490 " + name +
                                        wxString::Format(" %f | ", value) + expression + " |");
}

// The first item whose expression is above zero decides, so the order of items is their priority.
// With results 0, 2, 1 the second item wins and the third is not evaluated. Zero, negative and NaN
// results do not hold. If nothing holds, outcome and item stay -1, and that -1 is recorded in the
// rule too.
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

// Entry k belongs to item k, but the result can be shorter than the item list. An ok item that
// holds ends the walk without an entry of its own: for a holding error, a holding ok and another
// error the result is one entry, true.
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

// Names listed with the item take precedence; the names found in the expression are used only when
// that list is empty.
wxArrayString ConfigValidatorMgr::namesFor(const wxArrayString& vars, const wxString& expression)
{
    return vars.empty() ? m_parser.getVariableList(expression) : vars;
}

void ConfigValidatorMgr::validateRules(wxStringToStringHashMap& results)
{
    resetCounts();
    if (m_rules == nullptr)
        return;
    // Nothing turns this back on here, so the setting also applies to later runs of this manager.
    m_parser.m_logErrors = false;
    m_parser.setVariableData(&m_variables);
    // The derived variables are added to m_variables itself and remain there after the run.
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
            // Outcome and item are set together in evaluateRule, so a warning or error outcome
            // comes with a valid index.
            const CriteriaItem& item = *rule.m_items[static_cast<size_t>(result.item)];
            // A name touched by several rules keeps the text of the last one, whatever its level.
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
            // The matched item has to be set before the message is fetched, since one rule can
            // report several items here, each with its own text.
            rule.setMatchedItem(static_cast<int>(k));
            const wxString text = "Error: " + rule.getErrorMessage();
            for (const wxString& name : namesFor(item.m_variables, item.m_text))
                results[withoutBrackets(name)] = text;
        }
    }
    // This run reports only through the map, so it leaves all counters at zero. Calling it after a
    // bit field or channel check also clears what that check counted.
    resetCounts();
}

// Writes the derived variables into the caller's values before the rules are evaluated. The
// summary is sent in every case; without a rule set it shows zeros.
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
    // The total adds up outcomes. A rule with m_allError adds one for each error item that held
    // and nothing if none did, so one passed rule and one such rule with two errors give 3.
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

// Counts one outcome and, for a warning or an error, sends its message. The rule's matched item
// must already be set, because the error texts are read from the rule and not from the expression
// passed in.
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
    // Reached when no item held: the rule is logged and counted as passed, with no message to the
    // viewers.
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
        // Placeholders count from 1 in the order of the parser's variable list: with the names a
        // and b, "$1 " becomes "a " and "$2 " becomes "b ".
        const wxString key = wxString::Format("%u", static_cast<unsigned>(i + 1));
        plain.emplace_back(key, names[i]);
        html.emplace_back(key, StringHelper::escapeHtml(names[i]));
    }
    plain.emplace_back("MENU_LINK", links);
    html.emplace_back("MENU_LINK", links);
    // Escaping has to come before the substitution. The other way round, the links' own markup
    // would be escaped and show as text.
    wxString detail = StringHelper::escapeHtml(rule.getErrorDetail());
    substitute(text, plain);
    substitute(detail, html);
    send(type, rule.m_key, text, detail);
}

void ConfigValidatorMgr::showAllErrors(CriteriaRule& rule, const std::vector<bool>& records)
{
    // The records may stop before the last item, so both lengths bound the loop. Warning items
    // that held are passed over and not counted.
    for (size_t k = 0; k < records.size() && k < rule.m_items.size(); ++k)
    {
        const CriteriaItem& item = *rule.m_items[k];
        if (!records[k] || item.m_level != CriteriaItem::TYPE_ERROR)
            continue;
        rule.setMatchedItem(static_cast<int>(k));
        show(rule, CriteriaItem::TYPE_ERROR, item.m_text);
    }
}

// Hands the same message to the viewers in the order they were added. Without viewers nothing is
// sent, though the callers still keep their counts.
void ConfigValidatorMgr::send(int type, const wxString& name, const wxString& text, const wxString& detail)
{
    const QuorMessage message(type, name, text, detail);
    for (QuorMessageViewerBase* viewer : m_viewers)
        viewer->addMessage(message);
}

namespace
{
// The value names of a field, padded with the numbers of the missing positions up to the
// field's count of values; a longer list stays as it is. Looked up, not built, so a wide
// field costs nothing.
struct PaddedNames
{
    // A reference to the symbol's own list, so this view must not outlive the symbol.
    const wxArrayString& names;
    int possible;

    int size() const { return std::max(static_cast<int>(names.size()), possible); }
    bool inRange(int value) const { return value >= 0 && value < size(); }
    wxString at(int value) const
    {
        // Call only with a value that passed inRange, as a negative one would become a huge index.
        // With two names and four possible values, at(1) gives the second name and at(3) gives
        // "3".
        return value < static_cast<int>(names.size()) ? names[static_cast<size_t>(value)]
                                                       : wxString::Format("%d", value);
    }
};

int bitCount(const Symbol& symbol)
{
    // Both ends are included, so bits 2 to 4 make 3.
    return symbol.m_bitHi - symbol.m_bitLo + 1;
}

// Fields wider than an int are never enumerated; hold the count where it stays exact.
int possibleValues(const Symbol& symbol)
{
    const int bits = bitCount(symbol);
    // A field whose high bit lies below its low bit counts as having one value, which also avoids
    // a shift by a negative amount.
    if (bits <= 0)
        return 1;
    // Three bits give 8 values. From 30 bits on the count stays at 1 << 30, since a shift by 31
    // would no longer fit a 32-bit int.
    return bits >= 30 ? (1 << 30) : (1 << bits);
}

// Held to the int range before the cast: a 32-bit field can hold more than an int.
int currentValue(STDataModelBase& model, const Symbol& symbol)
{
    const double value = std::trunc(model.getValue(symbol, 0));
    // The negated comparison also catches NaN, which then becomes the lowest int and fails the
    // range test like any negative value.
    if (!(value > -2147483648.0))
        return std::numeric_limits<int>::min();
    if (value > 2147483647.0)
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
} // namespace

// The pointers still belong to the description, so the list is only for use while that is alive. A
// low bit of -1 marks a symbol that is not a bit field.
std::vector<const Symbol*> ConfigValidatorMgr::bitFields() const
{
    std::vector<const Symbol*> fields;
    if (!m_description)
        return fields;
    for (const auto& entry : m_description->getSymbolMgr().getSymbols())
        if (entry.second && entry.second->m_bitLo != -1)
            fields.push_back(entry.second);
    std::sort(fields.begin(), fields.end(),
              [](const Symbol* a, const Symbol* b) { return a->m_name < b->m_name; });
    return fields;
}

// Needs the parser pointed at the model first. Only a result of exactly zero disables the field; a
// symbol without an expression is enabled.
bool ConfigValidatorMgr::isDisabled(const Symbol& symbol)
{
    return !symbol.m_bitExpr.empty() && m_parser.calculateValue(symbol.m_bitExpr) == 0.0;
}

// An empty result means that no dialog uses the symbol, and checkInvalidBits relies on this to
// choose between its error and its warning.
wxString ConfigValidatorMgr::dialogList(const Symbol& symbol) const
{
    const MTConfigData::DialogNames* dialogs = m_description ? m_description->getSymbolValues(symbol) : nullptr;
    if (!dialogs || dialogs->empty())
        return wxString();
    wxString list = "Following dialogs are usings this symbol: ";
    for (const wxString& dialog : *dialogs)
        list += MenuLinkHelper::makeLink(dialog, m_description->getConstant(dialog), symbol.m_name) + ", ";
    // Takes off the ", " after the last link; the list has at least one dialog at this point.
    list.RemoveLast(2);
    return list;
}

void ConfigValidatorMgr::checkInvalidBits(STDataModelBase* model)
{
    if (!model)
        model = m_model;
    if (!model)
        return;
    wxString invalid = "<font size='+2'><b>Following symbols have invalid values</b></font><br><br>";
    wxString unused = "<font size='+2'><b>None of the following symbols are used in any dialog</b></font><br><br>";
    wxString notes;
    bool invalidDue = false;
    bool unusedDue = false;
    m_parser.setVariableData(model);
    for (const Symbol* symbol : bitFields())
    {
        const wxString name = StringHelper::escapeHtml(symbol->m_name);
        const int possible = possibleValues(*symbol);
        // Tested before the disabled check, so gaps in the value names are noted for disabled
        // fields too. A 2-bit field with three names is noted as 4 expected, 3 found.
        if (static_cast<int>(symbol->m_bitFields.size()) < possible)
            notes += "Some possible values of the <b>" + name + "</b> symbol are not enumerated in the INI file" +
                     wxString::Format("<br>It should contain %d values but contains only %d", possible,
                                      static_cast<int>(symbol->m_bitFields.size())) +
                     "<br><br>";
        if (isDisabled(*symbol))
        {
            Logger::logMessage(0, "%s",
                               "void ConfigValidatorMgr::checkInvalidBits() in line:312 Symbol" + symbol->m_name +
                                   " is disabled because of the validation expression");
            continue;
        }
        const int value = currentValue(*model, *symbol);
        const PaddedNames names{symbol->m_bitFields, possible};
        const wxString dialogs = dialogList(*symbol);
        if (names.inRange(value))
        {
            // Padded positions read as plain numbers, so only a name from the description can
            // match here.
            if (names.at(value) != "INVALID")
                continue;
            ++m_errorCount;
            invalid += "<b>" + name + wxString::Format("</b> has INVALID value (%d) <br>", value);
            invalid += dialogs.empty() ? wxString("This symbol is not used by any dialog") : dialogs;
            invalid += "<br><br>";
            invalidDue = true;
        }
        else if (!dialogs.empty())
        {
            invalid += "<b>" + name + "</b> is not in the allowed range<br>" +
                       wxString::Format("Current value is %d, allowed range is: 0 - %d <br>", value, possible - 1) +
                       dialogs + "<br><br>";
            invalidDue = true;
        }
        else
        {
            unused += "Unused symbol: <b>" + name + wxString::Format("</b>, value of the symbol is %d<br><br>", value);
            unusedDue = true;
        }
    }
    // Findings are gathered over the whole loop, so each kind goes out as one message however many
    // symbols it covers.
    if (invalidDue)
        send(QuorMessage::MSG_ERROR, "Invalid values", "Invalid values", invalid);
    if (unusedDue)
        send(QuorMessage::MSG_WARNING, "Symbol bits check", "Symbol bits check", unused + notes + "<br><br>");
    if (!notes.empty())
        send(QuorMessage::MSG_WARNING, "Symbol bits check", "Symbol bits check",
             "<font size='+2'><b>Check INI file</b></font><br><br>" + notes + "<br><br>");
}

// Fills the same kind of map as validateRules under the same form of key, so an entry already
// there for a symbol is replaced.
void ConfigValidatorMgr::checkBitRanges(wxStringToStringHashMap& results)
{
    if (!m_model)
        return;
    m_parser.m_logErrors = false;
    m_parser.setVariableData(m_model);
    for (const Symbol* symbol : bitFields())
    {
        if (isDisabled(*symbol))
            continue;
        const int possible = possibleValues(*symbol);
        const PaddedNames names{symbol->m_bitFields, possible};
        const int value = currentValue(*m_model, *symbol);
        const wxString key = withoutBrackets(symbol->m_name);
        if (!names.inRange(value))
            results[key] = wxString::Format("Warning: allowed range is 0 - %d", possible - 1);
        else if (names.at(value) == "INVALID")
        {
            results[key] = "Error: INVALID value";
            ++m_errorCount;
        }
    }
}

void ConfigValidatorMgr::checkChannelCollisions(STDataModelBase* model)
{
    if (!model)
        model = m_model;
    if (!model || !m_description)
        return;
    const OutputChannelChecker checker;
    const wxArrayString collisions = checker.findCollisions(*model, m_description->getSymbolMgr().getSymbols());
    // Set before the empty test, so a run without collisions brings the count back to zero.
    m_collisionCount = static_cast<int>(collisions.size());
    if (collisions.empty())
        return;
    send(QuorMessage::MSG_ERROR, "Channel collisions",
         wxString::Format("%d channels are in conflicting state", m_collisionCount),
         checker.collisionReport(collisions));
    // The whole finding counts as one error, however many channels collide.
    ++m_errorCount;
}

void ConfigValidatorMgr::checkInvalidChannels(STDataModelBase* model)
{
    if (!model)
        model = m_model;
    if (!model || !m_description)
        return;
    const wxArrayString invalid =
        OutputChannelChecker().findInvalidChannels(*model, m_description->getSymbolMgr().getSymbols());
    if (invalid.empty())
        return;
    m_invalidChannelCount = static_cast<int>(invalid.size());
    wxString detail = "<font size='+2'><b>Following channels are invalid:</b></font><br><br>";
    wxString targets;
    for (const wxString& entry : invalid)
    {
        // An entry may carry a second part after a bar: "a|b" lists a and adds b to the link's
        // targets, while a plain "a" is listed only.
        const wxString name = entry.BeforeFirst('|');
        const wxString part = entry.Find('|') == wxNOT_FOUND ? wxString() : entry.AfterFirst('|');
        if (!part.empty())
            targets += part + ",";
        detail += "<b>" + StringHelper::escapeHtml(name) + "</b><br>";
    }
    // Drops the trailing comma, so "b,c," becomes "b,c"; with no targets there is nothing to drop.
    if (!targets.empty())
        targets.RemoveLast();
    detail += "Check <a href='outputChannels' target='" + StringHelper::escapeHtml(targets) +
              "'>Output channels dialog</a><br>";
    send(QuorMessage::MSG_ERROR, "Invalid channels",
         wxString::Format("%d channels are not set correctly", m_invalidChannelCount), detail);
    ++m_errorCount;
}

ConfigValidatorMgr::ButtonState ConfigValidatorMgr::getButtonState() const
{
    Logger::logMessage(0, "%s",
                       "ConfigValidatorMgr::ButtonState ConfigValidatorMgr::getButtonState() const in line:682 " +
                           wxString::Format("m_errorCount: %d, m_warningCount: %d", m_errorCount, m_warningCount));
    // Errors outrank warnings: one error with five warnings is still ONE_ERROR. Without errors,
    // one or two warnings fall through to PASSED.
    if (m_errorCount == 1)
        return ONE_ERROR;
    if (m_errorCount >= 2)
        return SEVERAL_ERRORS;
    if (m_warningCount == 3)
        return THREE_WARNINGS;
    if (m_warningCount > 3)
        return MANY_WARNINGS;
    return PASSED;
}
