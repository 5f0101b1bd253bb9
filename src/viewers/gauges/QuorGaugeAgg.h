#pragma once

#include "toolkit/drawing/DisplayCopy.h"
#include "viewers/gauges/KeptTextLayout.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/region.h>
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct _cairo_surface;
class wxAgg;
class wxBitmap;
class wxDC;
class wxGraphicsContext;

// The round needle gauge (gauge type 0): a needle over a circular scale with ticks, number
// labels, coloured zones, value, unit and title texts, and two thin peak needles. At graphics
// quality 2 the bezel, face, zones and ticks and the centre cap are rendered anti-aliased
// into cached bitmaps that every paint blits; at any other quality everything is drawn
// straight onto a black background, without face, gradients or zones.
class QuorGaugeAgg : public QuorWidgetBase
{
public:
    // What the last paint put on screen, for whoever checks a gauge without reading pixels.
    struct PaintRecord
    {
        int labels = 0;
        bool value = false;
        bool unit = false;
        bool title = false;
        bool titleOnArc = false;
        wxString titleText;
        // Where the scale's numbers and the title landed, in window pixels.
        std::vector<wxRect> labelRects;
        wxRect titleRect;
        // The texts beside the peak needles, maximum first; none while they lie under the needle.
        std::vector<wxString> peakLabels;
        std::vector<wxRect> peakLabelRects;
        std::vector<wxFont> peakLabelFonts;
        // The boxes of the value's and the unit's texts, empty where not drawn.
        wxRect valueRect;
        wxRect unitRect;
        // The faces the scale's numbers, the title, the value and the unit were drawn in.
        wxFont labelFont;
        wxFont titleFont;
        wxFont valueFont;
        wxFont unitFont;
        // The hub over the needles' root as drawn, and the needle's corners at the bottom of
        // the scale, where it rests without a value.
        wxPoint hubCentre;
        double hubRadius = 0.0;
        std::vector<wxPoint> restNeedle;
        // The value's needle as this paint drew it.
        std::vector<wxPoint> valueNeedle;
    };

    // No window: Create follows.
    QuorGaugeAgg();
    QuorGaugeAgg(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                 GaugeProperties& properties);
    ~QuorGaugeAgg() override;
    QuorGaugeAgg(const QuorGaugeAgg&) = delete;
    QuorGaugeAgg& operator=(const QuorGaugeAgg&) = delete;

    void applyTheme(const WidgetThemeTable* theme) override;
    // The geometry for the current size and descriptor; the cached drawings follow at the
    // next paint.
    void updateWidget() override;
    void refreshView() override {}
    // The disc inscribed in the window's square, moved up and left by 2.
    wxRegion GetShape() override;
    // The bezel ring around the face.
    wxRegion GetBorderRegion() override;
    void SetValue(double value) override;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    // What a paint draws, onto any DC of the widget's size.
    void render(wxDC& dc);
    void drawGaugeNumbers(wxDC& dc);

    // Radians in window coordinates (clockwise from 3 o'clock); the value held to Lo..Hi.
    double valueToAngle(double value);
    // "N/A" unless the symbol is bound, provided by the live input and the value valid.
    wxString valueText();
    // The unit, with " x <scale>" when the scale is not 1.
    wxString unitText();
    // The title with its first blank turned into a line break.
    static wxString splitTitle(const wxString& title);

    int getSide() const { return m_side; }
    int getCentreX() const { return m_centreX; }
    int getCentreY() const { return m_centreY; }
    double getOuterRadius() const { return m_outerRadius; }
    double getFaceRadius() const { return m_faceRadius; }
    double getTickInnerRadius() const { return m_tickInnerRadius; }
    double getTickOuterRadius() const { return m_tickOuterRadius; }
    double getCapRadius() const { return m_capRadius; }
    bool isBackgroundDirty() const { return m_backgroundDirty; }
    const wxBitmap* getCachedBackground() const { return m_background; }
    const wxBitmap* getCachedCap() const { return m_cap; }
    unsigned getBackgroundRenders() const { return m_backgroundRenders; }
    unsigned getZonesDrawn() const { return m_zonesDrawn; }
    unsigned getRepaintRequests() const { return m_repaintRequests; }
    // How often the face under the needles (ticks, numbers, unit, title) was drawn anew.
    unsigned getFaceRenders() const { return m_faceRenders; }
    // How many paints laid the kept peak needles under the value, and how often they were drawn.
    unsigned getPeakLayerPaints() const { return m_peakLayerPaints; }
    unsigned getPeakLayerRenders() const { return m_peakLayerRenders; }
    const PaintRecord& getLastPaint() const { return m_lastPaint; }
    // How many repaints asked for only the parts that a new value moved, and how many paints
    // the window had.
    unsigned getPartRepaints() const { return m_partRepaints; }
    unsigned getWindowPaints() const { return m_windowPaints; }

protected:
    // The new input's first value is taken even when it repeats the value shown.
    void forgetEarlierInput() override;

private:
    // What a value moves on the plain face, in window pixels: the value's text, its needle,
    // the two peak needles and the peak labels; an empty box where a part is not drawn.
    enum MovingPart
    {
        kValueText,
        kValueNeedle,
        kPeakMaxNeedle,
        kPeakMinNeedle,
        kPeakMaxLabel,
        kPeakMinLabel,
        kMovingParts
    };
    struct MovingParts
    {
        wxRect boxes[kMovingParts];
        // The texts of the value and the labels, and the needles' corners, by part.
        wxString texts[kMovingParts];
        wxPoint corners[kMovingParts][3];
        bool same(const MovingParts& other, int part) const;
    };

    void initState();
    // The parts for the current state, their texts laid out as the last paint laid them out;
    // false where that cannot be told without a paint.
    bool movingParts(MovingParts& parts);
    // Whether a paint limited to `m_paintRegion` leaves the part's pixels as they are.
    bool outsidePaint(int part) const;
    // What a paint of the current state draws that a value moves: the value's text, each
    // needle's corners as the drawing resolves them, the peak labels' text and place.
    std::vector<long> shownMarks();
    double peakLabelSize() const;
    // How many of the label's sizes, a point apart from peakLabelSize() down, a marker's label
    // tries: none below the texts' smallest. The paint and the prediction of what it changes
    // try the same.
    int peakLabelSizesTried() const;
    double peakLabelRadius() const;
    // Where a peak label of that extent goes beside its needle at that angle, clear of every
    // other text, the hub and the needle's rest; false where no such place is left.
    // The label's pixels, `ink`, are given from the corner it is drawn at.
    bool placePeakLabel(double peak, const wxSize& extent, const wxRect& ink, const wxRect& valueBox,
                        const wxRect& otherLabel, wxPoint& at);
    // The places and sizes of the numbers, the unit, the value and the title for the current
    // geometry, title and unit, worked out once with the DC's fonts.
    void fitTexts(wxDC& dc);
    // Whether a text box lies on the face clear of the numbers, the ticks, the hub (unless
    // not asked), the needle's rest, the other boxes given and the needle's path: its whole
    // sweep, or where a span (window radians, lower first) is given, that span.
    bool faceClear(const wxRect& box, const std::vector<wxRect>& others, bool hub = true,
                   const double* span = nullptr);
    // The radius of the hub as drawn: the plain cap's wide outline reaches past its radius.
    double hubRadius() const;
    // Whether the value's needle, turned anywhere between the two angles (window radians,
    // the first the lower), meets the box.
    bool onNeedlePath(const wxRect& box, double from, double to) const;
    // The angles (text placement degrees) a text tries, the descriptor's own first, then the
    // middle of the gap the needle never crosses and beside it.
    std::vector<int> placeAngles(int asked) const;
    // The pixels a text takes where it is placed by angle (degrees) and position (percent of
    // the face radius).
    using PlacedInk = std::function<wxRect(int angle, int position)>;
    // A text's extent, which places it, and its pixels from the corner it is drawn at.
    struct TextInk
    {
        wxSize extent;
        wxRect ink;
    };
    // The text in the DC's font, as DrawText draws it, or in lines as the title is drawn.
    TextInk measureInk(wxDC& dc, const wxString& text, bool lines);
    PlacedInk placedInk(const TextInk& text) const;
    // A text placed by angle and by the position nearest the given one (percent of the face
    // radius) at which its pixels lie clear, and that position; false where none is.
    bool fitPlace(int angle, int position, const PlacedInk& inkAt, const std::vector<wxRect>& others, wxRect& box,
                  int& chosen, bool hub = true);
    // The same over the angles placeAngles gives; the angle taken in `chosenAngle`.
    bool fitPlaceAnywhere(int angle, int position, const PlacedInk& inkAt, const std::vector<wxRect>& others,
                          wxRect& box, int& chosenAngle, int& chosen, bool hub = true);
    // The descriptor's position of a text, or the hub's edge while the texts are packed.
    int askedPosition(int position) const { return m_packTexts ? 0 : position; }
    void updateGeometry();
    void renderBackground();
    void drawZones(wxAgg& agg);
    // Anti-aliased onto the canvas, else 1-pixel lines onto the DC.
    void drawTicks(wxAgg* agg, wxDC* dc);
    // The DC's font (the base font without one) at that size, and the text colour.
    void useTextFont(wxDC& dc, double size, const wxColour& colour);
    // Over the face: the value, the numbers, the unit, the title and the needles, the parts
    // of the descriptor only with one.
    void drawTextsAndNeedles(wxDC& dc);
    void drawValueText(wxDC& dc);
    void drawUnitText(wxDC& dc);
    void drawTitle(wxDC& dc);
    // `placed`, where given, tells whether the title found a clear place.
    // With `rest`, a place counts only where `rest` finds the texts still to come a place
    // around the title's box.
    wxRect fitTitle(wxDC& dc, wxString& text, const std::vector<wxRect>& others, bool* placed = nullptr,
                    const std::function<bool(const wxRect&)>& rest = {});
    // The peak needles too unless they lie under the paint already.
    void drawNeedles(wxDC& dc, bool peaks = true);
    // One needle with whole-pixel corners, outlined in its colour.
    void drawPlainNeedle(wxDC& dc, double value, double halfWidth, const wxColour& colour);
    void plainNeedleCorners(double value, double halfWidth, wxPoint corners[3]);
    // Whether the face with the two peak needles on it lies ready to go under the value's
    // text and needle: most frames move only the value. Made for peaks that stood still since
    // the last paint, on a surface like the paint's own (a window's and a bitmap's rasterize
    // apart), and used only where the value's text cannot touch them (it lies under them).
    bool peakLayer(wxDC& dc, const wxBitmap& face);
    void drawPeakLayer(wxDC& dc);
    // The pixels the value's text can touch as drawValueText draws it; empty without a text.
    wxRect valueTextInk(wxDC& dc);
    void drawPeakLabels(wxDC& dc);
    // Black with the ticks, numbers, unit and title, drawn again only when the size, the
    // geometry, the title or the unit changed; null when it cannot be had.
    const wxBitmap* faceLayer(const wxSize& size, const wxFont& font);
    // The plain bezel: the ring around the face and the cap over the needles' root, both in
    // the pen of the ring's width.
    void drawBezel(wxDC& dc, bool ring, bool cap);
    // The cap as drawBezel draws it, on a transparent layer made with the face, and laid
    // over the needles of every paint: drawing its wide outline cost as much as the needles.
    void makeCapLayer(const wxGraphicsContext& target);
    void drawCap(wxDC& dc);
    // The tip and the two base corners of a needle for the value.
    void needlePolygon(double value, double halfWidth, wxRealPoint corners[3]);
    // Top-left corner of a text of that extent placed by angle (degrees) and distance (percent
    // of the face radius) from the centre.
    wxPoint placeText(int angle, int position, const wxSize& extent) const;
    // Radians of the scale per value unit; 0 for an empty or broken range.
    double scaleFactor();
    void requestRepaint();
    const WidgetThemeTable& theme() const;

    int m_side = 0;
    int m_centreX = 0;
    int m_centreY = 0;
    double m_gradientAngle = 135.0;
    double m_outerRadius = 0.0;
    double m_faceRadius = 0.0;
    double m_bezelRadius = 0.0;
    double m_capRadius = 0.0;
    double m_capInnerRadius = 0.0;
    double m_capLeft = 0.0;
    double m_capTop = 0.0;
    double m_tickInnerRadius = 0.0;
    double m_tickOuterRadius = 0.0;
    double m_labelRadius = 0.0;
    double m_labelHeight = 0.0;
    double m_unitTextHeight = 0.0;
    double m_valueTextHeight = 0.0;
    int m_titleFontSize = 0;
    double m_needleHalfWidth = 0.0;
    bool m_backgroundDirty = true;
    wxBitmap* m_background = nullptr;
    wxBitmap* m_cap = nullptr;
    wxBitmap m_face;
    wxString m_faceTitle;
    wxString m_faceUnit;
    int32_t m_faceScale = 1;
    // What drawing the face recorded, given to every paint's record.
    PaintRecord m_facePaint;
    // The face as the display keeps it for paints that draw it whole.
    DisplayCopy m_faceCopy;
    // The cap's layer and where it lies; null without a cap or where none could be made.
    _cairo_surface* m_capLayer = nullptr;
    DisplayCopy m_capCopy;
    wxRect m_capBox;
    // Made anew at the next paint: the face was drawn anew.
    bool m_capStale = true;
    // The target's pixel offset and smoothing the layer was drawn with.
    bool m_capOffset = false;
    int m_capAntialias = -1;
    // The face holds the bezel ring too.
    bool m_faceHasRing = false;
    unsigned m_faceRenders = 0;
    // The face with the peak needles, what it was drawn for (face, target's drawing mode,
    // colour, corners) and what the last paint's peaks were.
    _cairo_surface* m_peakLayer = nullptr;
    wxSize m_peakLayerSize;
    // Face, offset, smoothing, colour, target's type and content, then both needles' corners.
    using PeakKey = std::array<long, 18>;
    PeakKey m_peakLayerKey{};
    PeakKey m_lastPeakKey{};
    bool m_peakLayerKeySet = false;
    bool m_lastPeakKeySet = false;
    unsigned m_peakLayerPaints = 0;
    unsigned m_peakLayerRenders = 0;
    wxRealPoint m_needle[3];
    wxFont m_baseFont;
    double m_lastValue = 0.0;
    bool m_firstValue = true;
    // The validity m_lastValue came with: the same value turning valid or not is shown.
    bool m_lastValid = false;
    // The value's text and the peak labels, maximum first, each laid out once per change.
    KeptTextLayout m_valueLayout;
    // One for each size a label tries, its own first.
    static constexpr int kPeakLabelSizes = 3;
    KeptTextLayout m_peakLayouts[2][kPeakLabelSizes];
    // The marks of the last repaint asked for.
    std::vector<long> m_requestedMarks;
    // The parts as the window shows them, after a paint of the plain face that drew them.
    MovingParts m_shownParts;
    bool m_shownPartsKnown = false;
    // While a window's paint draws: what it updates and the parts it draws.
    const wxRegion* m_paintRegion = nullptr;
    MovingParts m_paintParts;
    unsigned m_partRepaints = 0;
    unsigned m_windowPaints = 0;

    // What fitTexts worked out, and for which title and unit.
    bool m_fitStale = true;
    bool m_packTexts = false;
    // The smallest face the fit allowed the texts and the peak labels.
    double m_smallestText = 9.0;
    wxString m_fitTitle;
    wxString m_fitUnit;
    // The pixels of the scale's numbers, and the corners they are drawn at.
    std::vector<wxRect> m_numeralRects;
    std::vector<wxPoint> m_numeralCorners;
    // The value's needle at the bottom of the scale.
    wxPoint m_restCorners[3];
    double m_unitPoints = 0.0;
    // The pixels of the unit and the title, and the corners they are drawn at.
    wxRect m_unitBox;
    wxPoint m_unitCorner;
    double m_valuePoints = 0.0;
    int m_valuePosition = 0;
    int m_valueAngle = 0;
    wxString m_titleText;
    double m_titlePoints = 0.0;
    wxRect m_titleBox;
    wxPoint m_titleCorner;
    // Lays out the texts fitTexts measures, for their pixels.
    KeptTextLayout m_inkProbe;

    unsigned m_backgroundRenders = 0;
    unsigned m_zonesDrawn = 0;
    unsigned m_repaintRequests = 0;
    PaintRecord m_lastPaint;

    wxDECLARE_EVENT_TABLE();
};
