#pragma once

#include <wx/hashmap.h>
#include <wx/region.h>

class QuorControlBase;
class wxTopLevelWindow;
class wxWindow;

WX_DECLARE_HASH_MAP(int, QuorControlBase*, wxIntegerHash, wxIntegerEqual, WidgetByIdHash);

// What a carrier tells the factory that builds its widgets: where to build them, where to
// enter them, and how the carrier window takes their shapes.
class GaugeCarrierBaseDesc
{
public:
    GaugeCarrierBaseDesc() = default;
    virtual ~GaugeCarrierBaseDesc() = default;

    // Null for carriers that are not frames.
    wxTopLevelWindow* m_carrierWindow = nullptr;
    wxWindow* m_parentWindow = nullptr;
    // The union of the widgets' shapes, each at its record position.
    wxRegion m_shape;
    int m_gaugeType = -1;
    WidgetByIdHash m_widgets;
    // A shaped frame holding exactly one widget.
    bool m_singleWidget = false;
    // The parent window moves and sizes for the widget.
    bool m_parentFollows = true;
    bool m_showOnCreation = true;
};
