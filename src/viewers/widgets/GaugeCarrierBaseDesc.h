#pragma once

#include <wx/hashmap.h>
#include <wx/region.h>

#include <cstdint>

class QuorControlBase;
class wxPanel;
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

    // The carrier's frame, of any kind; null for carriers that are not frames.
    wxTopLevelWindow* m_carrierWindow = nullptr;
    // The carrier as a panel; null for frames.
    wxPanel* m_panel = nullptr;
    // The parent of every widget the carrier builds.
    wxWindow* m_parentWindow = nullptr;
    // The union of the widgets' shapes, each at its record position.
    wxRegion m_shape;
    // The type of the widget built last.
    int m_gaugeType = -1;
    // By window id; the widgets belong to their parent window.
    WidgetByIdHash m_widgets;
    // A carrier holding exactly one widget; it takes that widget's size and shape.
    bool m_singleWidget = false;
    // The parent window moves and sizes for the widget.
    bool m_parentFollows = true;
    // Widgets are shown as they are built; creators that want it say so.
    bool m_showOnCreation = false;
    // Widgets built here get a control panel, unless the creator switches it off; a carrier
    // with one closes on its own.
    bool m_carrierOptionA = true;
    // A double-click may switch the frame between its widget's shape and a plain frame.
    bool m_reshapable = false;
    // Drawing quality of the carrier; written by the carriers, read by nobody yet.
    uint8_t m_quality = 0;
};
