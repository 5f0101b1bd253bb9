#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/variant.h>

// A level selector drawn as a staircase of bars, the maximum on top; a click on a bar
// selects its value and posts wxEVT_SCROLL_CHANGED.
class bcSlider : public BitmapCanvasWidgetBase
{
public:
    enum : unsigned
    {
        PROP_VALUE = 0,
        PROP_MAX = 1,
        PROP_MIN = 2,
        PROP_GAP = 3,
        PROP_RATIO = 4,
        PROP_HIGHLIGHT = 5,
        PROP_BAR = 6,
        PROP_MARGIN = BC_THEME_MARGIN
    };

    bcSlider();
    // The int after the value is not used.
    bcSlider(BitmapCanvasParentBase* parent, int id, int minimum, int maximum, int value, int unused = 0,
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~bcSlider() override = default;

    void DrawWidget() override;
    void createFromProperties(BitmapCanvasParentBase* /*parent*/, const PropertyMap& /*properties*/) override {}

    // The three setters store what they are given, refresh and post nothing.
    void SetValue(int value);
    void SetMin(int minimum);
    void SetMax(int maximum);
    int GetValue() const { return static_cast<int>(getPropertyLong(PROP_VALUE, 0)); }
    int GetMin() const { return static_cast<int>(getPropertyLong(PROP_MIN, 0)); }
    int GetMax() const { return static_cast<int>(getPropertyLong(PROP_MAX, 0)); }

    // Limits the value to the range, stores it and posts wxEVT_SCROLL_CHANGED.
    void selectValue(int value);
    // The value of the bar band at the point's height, not limited to the range.
    int valueAtPoint(const wxPoint& point) const;
    // Whether the widget has room for bars inside its margins; without it nothing can be
    // chosen.
    bool hasRoomForBars() const;
    const wxVariant& getHoverValue() const { return m_hoverValue; }

    void OnLeftDown(wxMouseEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);

private:
    struct Geometry
    {
        double innerWidth;
        double innerHeight;
        double margin;
        double stepWidth;
        double stepHeight;
        long count;
    };
    Geometry geometry() const;
    int limited(long value) const;

    wxVariant m_hoverValue;

    wxDECLARE_DYNAMIC_CLASS(bcSlider);
    wxDECLARE_EVENT_TABLE();
};
