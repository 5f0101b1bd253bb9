#pragma once

#include "toolkit/drawing/DisplayCopy.h"
#include "viewers/widgets/QuorWidgetBase.h"
#include "viewers/gauges/KeptTextLayout.h"
#include "viewers/gauges/SegmentDesc.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/region.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <vector>

class wxDC;
class wxTimerEvent;

// The arc bar gauge (gauge type 5): segments along a wide, shallow arc light up from its left
// end as the value rises, over a scale of labels and ticks, with the value below the arc in
// seven-segment digits. The bar's states are rendered in advance for the current size, theme
// and descriptor: every kKeptStateStep-th state whole, and for each lit position the segment
// it adds, cut to the segment's pixels; a paint copies the nearest whole state below, lays at
// most kKeptStateStep - 1 segments over it, and writes the value. One whole picture for each
// of the 53 states held some 20 MB for a gauge of 540 x 180.
class ArcBarGauge : public QuorWidgetBase
{
public:
    // Where a scale label went, in degrees along the arc and in window pixels.
    struct LabelPlacement
    {
        wxString text;
        double angle;
        wxPoint topLeft;
        // The label's whole extent there.
        wxRect box;
    };

    // Sets the record's height to a third of its width: the gauge keeps that shape.
    ArcBarGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                GaugeProperties& properties);
    ~ArcBarGauge() override;
    ArcBarGauge(const ArcBarGauge&) = delete;
    ArcBarGauge& operator=(const ArcBarGauge&) = delete;

    // Takes the theme, then lays out again.
    void applyTheme(const WidgetThemeTable* theme) override;
    // Geometry, colours, value text and every state picture for the current size and theme.
    void updateWidget() override;
    void refreshView() override {}
    void SetValue(double value) override;
    // The window's full rectangle.
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnResizeTimer(wxTimerEvent& event);
    // What a paint draws, onto any DC of the widget's size.
    void render(wxDC& dc);

    int16_t getLitCount() const { return m_litCount; }
    double getDisplayValue() const { return m_displayValue; }
    const wxString& getValueText() const { return m_valueText; }
    wxRect getValueTextRect() const;
    // The pixels the last paint's value text took.
    const wxRect& getValueInkRect() const { return m_valueInk; }
    int getSegmentCount() const { return m_segmentCount; }
    const std::vector<std::unique_ptr<SegmentDesc>>& getSegments() const { return m_segments; }
    // How many whole states are kept between two states held whole.
    static constexpr size_t kKeptStateStep = 8;
    size_t getStateCount() const { return m_stateCount; }
    // The picture of the bar with index positions lit, as a paint draws it; an invalid bitmap
    // when there is no such state.
    wxBitmap getStateBitmap(size_t index) const;
    size_t getKeptStateCount() const { return m_keptStates.size(); }
    const std::vector<LabelPlacement>& getLabelPlacements() const { return m_labelPlacements; }
    // Where the title and the unit went in the lower corners (empty when not drawn).
    const wxRect& getTitleRect() const { return m_titleRect; }
    const wxRect& getUnitRect() const { return m_unitRect; }
    // The faces the last paint drew the title, the unit and the scale's labels in.
    const wxFont& getTitleFont() const { return m_titleFont; }
    const wxFont& getUnitFont() const { return m_unitFont; }
    wxFont getScaleLabelFont() const { return labelFont(); }
    int getRadius() const { return m_radius; }
    int getCentreX() const { return m_centreX; }
    int getCentreY() const { return m_centreY; }
    int getStartAngle() const { return m_startAngle; }
    int getEndAngle() const { return m_endAngle; }
    const wxFont& getValueFont() const { return m_valueFont; }
    unsigned getLayoutCount() const { return m_layoutCount; }
    unsigned getFullRefreshes() const { return m_fullRefreshes; }
    unsigned getTextRefreshes() const { return m_textRefreshes; }
    const wxRect& getLastTextRefresh() const { return m_lastTextRefresh; }
    bool isResizeTimerRunning() const { return m_resizeTimer.IsRunning(); }

private:
    void CreateSegments();
    void CreateBmpStates();
    // The value's text again; a text unchanged in an unchanged place draws nothing, unless the
    // layout asks for it.
    void updateValueText(bool placeAgain = false);
    void assignSegmentColours();
    void updateSegmentGeometry();
    // Where each scale label goes for the current geometry.
    void layoutScaleLabels();
    wxFont labelFont() const;
    // The value's face as large as the Part asks, or as large as leaves the widest value it
    // shows clear of the scale's labels.
    void fitValueFont();
    // The pixels the value's text takes at its place in the value's font.
    wxRect valueInkAt(const wxString& text) const;
    // Whether the box lies inside the widget, clear of the labels and a pixel off the others.
    bool clearOfLabels(const wxRect& box, const std::vector<wxRect>& others) const;
    void drawScaleLabels(wxDC& dc);
    void drawScale(wxDC& dc);
    void drawTitleAndUnit(wxDC& dc);
    wxFont captionFont(int points) const;
    // Value position (0 at the left end) of a value, as a real number of segments; false
    // when the descriptor's range gives no position.
    bool valuePosition(double value, double& position);
    wxColour namedColour(const wxString& name) const;
    const WidgetThemeTable& theme() const;
    void refreshAll();
    void releaseStates();
    // The bar with index positions lit, onto a DC of the widget's size.
    void drawState(wxDC& dc, size_t index) const;

    std::vector<std::unique_ptr<SegmentDesc>> m_segments;
    int m_segmentCount = 53;
    double m_segmentStep = 1.0;
    int m_startAngle = 65;
    int m_endAngle = 118;
    int m_radius = 0;
    int m_centreX = 0;
    int m_centreY = 0;
    // What a lit position adds to the state below it, and where.
    struct SegmentPatch
    {
        wxBitmap picture;
        wxPoint at;
    };
    size_t m_stateCount = 0;
    // States 0, kKeptStateStep, 2 * kKeptStateStep, ...
    std::vector<wxBitmap> m_keptStates;
    // Indexed by the lit position; the first is empty, as position 0 never lights.
    std::vector<SegmentPatch> m_patches;
    // The kept states and the patches as the display keeps them, made as a paint first needs
    // each; drawing them is what a paint of a window does.
    mutable std::vector<DisplayCopy> m_stateCopies;
    mutable std::vector<DisplayCopy> m_patchCopies;
    int16_t m_litCount = 0;
    int16_t m_shownLitCount = 0;
    double m_displayValue = 0.0;
    wxFont m_valueFont;
    wxString m_valueText;
    // The value's text, laid out once per change; measuring a new text lays it out.
    mutable KeptTextLayout m_valueLayout;
    // The measured extent of the value text and what it was measured for: measuring asks the
    // toolkit's style every time, and a frame mostly brings the text it had.
    mutable wxSize m_valueTextExtent;
    mutable wxString m_measuredText;
    mutable int m_measuredPoints = -1;
    int m_textCentreX = 0;
    int m_textBottom = 0;
    int m_textX = 0;
    int m_textY = 0;
    wxTimer m_resizeTimer;
    // A size event dropped while the timer ran: the layout is rebuilt when it ends.
    bool m_resizePending = false;

    std::vector<LabelPlacement> m_labelPlacements;
    wxRect m_titleRect;
    wxRect m_unitRect;
    wxFont m_titleFont;
    wxFont m_unitFont;
    // Where the widest value the range shows is drawn, and where the last paint's value was.
    wxRect m_valueRoom;
    wxRect m_valueInk;
    unsigned m_layoutCount = 0;
    unsigned m_fullRefreshes = 0;
    unsigned m_textRefreshes = 0;
    wxRect m_lastTextRefresh;

    wxDECLARE_EVENT_TABLE();
};
