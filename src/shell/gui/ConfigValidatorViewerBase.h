#pragma once

#include <wx/hashmap.h>

// Anything that marks configuration fields with the findings of one validation.
class ConfigValidatorViewerBase
{
public:
    virtual ~ConfigValidatorViewerBase() = default;
    // Configuration-value name to message text.
    virtual void onValidate(const wxStringToStringHashMap& results) = 0;
};
