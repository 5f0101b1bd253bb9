#pragma once

#include "formats/expressions/RPNParser.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class ConfigCriteriaData;
class FirmwareConfigData;
class FirmwareConfigDiff;
class QuorMessageViewerBase;
class Symbol;
class VariableDataDH;

// Fills the scalar keys a configuration file lacks from the rule file's replace rules,
// calculated over the file's own values, and sums up what it did for the message viewers.
class ConfigReplacerMgr
{
public:
    // Not owned.
    explicit ConfigReplacerMgr(ConfigCriteriaData* rules);
    ConfigReplacerMgr(const ConfigReplacerMgr&) = delete;
    ConfigReplacerMgr& operator=(const ConfigReplacerMgr&) = delete;
    virtual ~ConfigReplacerMgr();

    // Not owned.
    void addViewer(QuorMessageViewerBase* viewer);

    // The names come in as the check's missing scalars; the filled ones leave the list.
    void show(FirmwareConfigData& config, const FirmwareConfigDiff& check, wxArrayString& names);
    // Derived variables in file order; a name missing from the map ends the list.
    void setVariableData(VariableDataDH& values, const std::map<wxString, std::unique_ptr<Symbol>>& table,
                         const wxArrayString& keys);

private:
    ConfigCriteriaData* m_rules;
    RPNParser m_parser;
    std::vector<QuorMessageViewerBase*> m_viewers;
};
