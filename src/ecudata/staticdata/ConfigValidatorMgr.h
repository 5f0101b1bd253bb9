#pragma once

#include "formats/expressions/RPNParser.h"
#include "formats/expressions/VariableDataDH.h"

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <vector>

class ConfigCriteriaData;
class CriteriaRule;
class FirmwareInfo;
class MTConfigData;
class QuorMessageViewerBase;
class STDataModelBase;
class Symbol;

// Evaluates one rule set against one set of configuration values, for one run: into a
// name-to-message map for the dialogs, or as messages with a closing summary for the
// message windows.
class ConfigValidatorMgr
{
public:
    // How the last run went, for the "Validate Config" button.
    enum ButtonState
    {
        NOT_RUN = 0,
        PASSED = 1,
        ONE_ERROR = 2,
        SEVERAL_ERRORS = 3,
        THREE_WARNINGS = 4,
        MANY_WARNINGS = 5
    };

    // Outcome of a rule: -1 when no item holds.
    struct Evaluation
    {
        int outcome = -1;
        int item = -1;
        wxString expression;
    };

    // Not owned; the rule set records the deciding item of each rule it is evaluated with.
    ConfigValidatorMgr(ConfigCriteriaData* rules, MTConfigData* description);
    // The variables are the model's raw bytes of the description's header symbols.
    ConfigValidatorMgr(ConfigCriteriaData* rules, MTConfigData* description, STDataModelBase* model,
                       FirmwareInfo* info);
    ConfigValidatorMgr(const ConfigValidatorMgr&) = delete;
    ConfigValidatorMgr& operator=(const ConfigValidatorMgr&) = delete;
    virtual ~ConfigValidatorMgr();

    // Not owned; each must outlive the calls that send messages.
    void addViewer(QuorMessageViewerBase* viewer);

    // Derived variables in list order; a name missing from the table ends the list.
    void setVariableData(VariableDataDH& values, const SymbolTable& table, const wxArrayString& names);
    // Both signatures of the rule file's variables map.
    template <typename Table>
    void setVariableData(VariableDataDH& values, const Table& table, const wxArrayString& names);
    Evaluation evaluateRule(CriteriaRule& rule);
    void validateRules(wxStringToStringHashMap& results);
    void show(VariableDataDH& values);
    void show(CriteriaRule& rule, int outcome, const wxString& expression);
    void showAllErrors(CriteriaRule& rule, const std::vector<bool>& records);

    // Bit fields against the description; null means the manager's model.
    void checkInvalidBits(STDataModelBase* model = nullptr);
    // The same value test for the dialogs; needs the manager's model.
    void checkBitRanges(wxStringToStringHashMap& results);
    void checkChannelCollisions(STDataModelBase* model = nullptr);
    void checkInvalidChannels(STDataModelBase* model = nullptr);
    ButtonState getButtonState() const;

    int getPassedCount() const { return m_passedCount; }
    int getWarningCount() const { return m_warningCount; }
    int getErrorCount() const { return m_errorCount; }
    VariableDataDH& getVariables() { return m_variables; }
    // Kept for the owner.
    FirmwareInfo* getFirmwareInfo() const { return m_info; }

    int m_passedCount = 0;
    int m_warningCount = 0;
    int m_errorCount = 0;
    int m_invalidChannelCount = 0;
    int m_collisionCount = 0;

private:
    void resetCounts();
    void setDerived(VariableDataDH& values, const wxString& name, const wxString& expression);
    // Whether each item held, up to and including the first holding ok item.
    std::vector<bool> recordAllError(const CriteriaRule& rule);
    wxArrayString namesFor(const wxArrayString& vars, const wxString& expression);
    // Bit fields of the description, by name so every run reads them in the same order.
    std::vector<const Symbol*> bitFields() const;
    bool isDisabled(const Symbol& symbol);
    wxString dialogList(const Symbol& symbol) const;
    void send(int type, const wxString& name, const wxString& text, const wxString& detail);

    VariableDataDH m_variables;
    STDataModelBase* m_model = nullptr;
    ConfigCriteriaData* m_rules;
    MTConfigData* m_description;
    FirmwareInfo* m_info = nullptr;
    RPNParser m_parser;
    std::vector<QuorMessageViewerBase*> m_viewers;
};

template <typename Table>
void ConfigValidatorMgr::setVariableData(VariableDataDH& values, const Table& table, const wxArrayString& names)
{
    for (const wxString& name : names)
    {
        const auto found = table.find(name);
        if (found == table.end() || !found->second)
            return;
        setDerived(values, name, found->second->m_expr);
    }
}
