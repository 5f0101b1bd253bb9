#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/string.h>
#include <wx/variant.h>

// One row of the gauge-group store's groups table, keyed by column name; a NULL column is
// absent and its getter gives the default.
class GaugeGroupDesc
{
public:
    GaugeGroupDesc() = default;
    GaugeGroupDesc(int id, const wxString& name);
    virtual ~GaugeGroupDesc() = default;

    GaugeGroupDesc(const GaugeGroupDesc&) = default;
    GaugeGroupDesc& operator=(const GaugeGroupDesc&) = default;

    // The stored value, or the default; never adds the key.
    wxVariant get(const wxString& key, const wxVariant& defaultValue) const;

    int getId() const;
    wxString getName() const;
    wxString getShortName() const;
    wxString getHotkey() const;
    bool isSticked() const;
    wxString getTheme() const;
    bool isFloated() const;
    int getSetToFocusGaugeId() const;
    // 2 shown at start with a log file, else 1 when online, else 3 with a configuration
    // file, else 0.
    int getStartupMode() const;

    wxVariantHash properties;

private:
    wxString getText(const wxString& key) const;
    bool getFlag(const wxString& key) const;
};
