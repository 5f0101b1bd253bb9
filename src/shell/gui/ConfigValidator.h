#pragma once

#include "formats/description/ConfigCriteriaData.h"
#include "shell/gui/ConfigValidatorBase.h"

// Re-evaluates the rules of the connected device kind on request and hands the dialogs
// the names and texts of what they should mark.
class ConfigValidator : public ConfigValidatorBase
{
public:
    ConfigValidator();

    // Reads the rule file only when the device kind differs from the one loaded.
    void loadCriteria();
    void validateModel(STDataModelBase* model) override;

    const ConfigCriteriaData& getRules() const { return m_rules; }
    int getLoadedKind() const { return m_loadedKind; }

private:
    ConfigCriteriaData m_rules;
    int m_loadedKind = -1;
};
