#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/string.h>

// The record of one dashboard widget: where it sits, what it shows and how. Integers are -1
// until set; the symbol is "rpm" until a record says otherwise. A copy shares nothing with
// its source.
class GaugeProperties
{
public:
    // The kinds of widget a record builds, as the gauge-group stores keep them.
    enum Kind : int
    {
        KIND_DIAL = 0,
        KIND_DIGITAL = 1,
        KIND_TEXT = 2,
        KIND_GRAPH = 3,
        KIND_FLAG = 4,
        KIND_ARC_BAR = 5,
        KIND_MULTI_VALUE_GRAPH = 7,
        KIND_DIFFERENTIAL = 8,
        KIND_EXPRESSION_GRID = 10,
        KIND_GPS_COMPASS = 11,
        KIND_GPS_ROUTE = 12,
        KIND_COLUMNS = 13,
        KIND_CUSTOM_VALUE = 15,
        KIND_OPENGL_GRAPH = 50,
    };

    GaugeProperties();
    virtual ~GaugeProperties();

    GaugeProperties(const GaugeProperties& other);
    GaugeProperties& operator=(const GaugeProperties& other);

    // Row id in the gauge-group database; -1 while the gauge is not stored.
    int id = -1;
    int windowId = -1;
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
    // The live symbol shown; for tables the table's name.
    wxString name;
    wxString descriptor;
    // A Kind.
    int type = -1;
    wxString groupName;
    int extra = -1;
    wxString theme;
    wxString hotkey;
    // Made without its first layout: the owner calls InitGauge at a later turn of the event
    // loop. Never stored.
    bool initLater = false;
    // "showBorder", "windowStyle", "hasTitleBar", "hasControlPanel", "isCloseMenu" and
    // whatever else a widget stores with its record.
    wxVariantHash properties;
};

// The record a widget starts from when it is built without one of its own.
extern GaugeProperties defaultGaugeProperties;
