#pragma once

#include "common/wxVariantHash.h"

#include <wx/string.h>

// The record of one dashboard widget: where it sits, what it shows and how. Integers are -1
// until set; the symbol is "rpm" until a record says otherwise.
class GaugeProperties
{
public:
    GaugeProperties();
    virtual ~GaugeProperties() = default;

    GaugeProperties(const GaugeProperties&) = default;
    GaugeProperties& operator=(const GaugeProperties&) = default;

    // The default record the control bases start from; it lives as long as the program.
    static GaugeProperties& defaultRecord();

    int gaugeId = -1;
    int windowId = -1;
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
    wxString symbolName;
    wxString descriptorName;
    int gaugeType = -1;
    wxString groupName;
    wxString themeName;
    wxString hotKey;
    // "showBorder", "windowStyle", "hasTitleBar", "hasControlPanel" and whatever else a
    // widget stores with its record.
    wxVariantHash properties;
};
