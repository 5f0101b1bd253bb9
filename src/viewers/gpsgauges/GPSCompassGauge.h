#pragma once

#include "viewers/widgets/QuorWidgetBase.h"

#include <memory>

class wxBitmap;
class wxDC;
class wxPaintEvent;

// The GPS compass (gauge type 11): the heading of its symbol on a compass card with the four
// cardinal points and a scale, an arrow and "Heading: %.1f" below. The card is drawn once per
// size; only the arrow and the text are drawn per paint. Without a live heading (none yet, or
// its source lost) there is no arrow and the reading says "N/A".
class GPSCompassGauge : public QuorWidgetBase
{
public:
    GPSCompassGauge();
    GPSCompassGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                    GaugeProperties& properties);
    ~GPSCompassGauge() override;

    void SetValue(double value) override;
    void updateWidget() override {}
    void refreshView() override {}
    void InitGauge() override;
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override;
    // Takes the theme and repaints; the card keeps its colours until the size changes.
    void applyTheme(const WidgetThemeTable* theme) override;

    // The last live heading; shown only while hasHeading().
    double getHeading() const { return m_heading; }
    bool hasHeading() const { return m_hasHeading; }
    // The reading below the card, as drawn.
    wxString headingText() const;
    // The whole degrees the arrow points at for a heading: the fraction is dropped.
    static int pointingDegrees(double heading);
    // The scale number at an angle of the card (screen degrees from east, clockwise).
    static int scaleNumber(int angle);
    // The size the widget keeps for a requested one: the short side grows to the ratio.
    static wxSize keptSize(const wxSize& requested);
    // Everything the paint draws, onto the DC.
    void render(wxDC& dc);
    int cardRenders() const { return m_cardRenders; }
    unsigned getRepaintRequests() const { return m_repaintRequests; }
    bool isFaceDirty() const { return m_faceDirty; }

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    wxBitmap* drawCard(int width, int height) const;
    wxBitmap* drawArrow(int width, int height) const;
    wxColour backdropColour() const;
    wxColour divisionColour() const;
    wxColour valueColour() const;

    bool m_faceDirty = false;
    double m_heading = 0.0;
    bool m_hasHeading = false;
    std::unique_ptr<wxBitmap> m_faceBitmap;
    int m_cardRenders = 0;
    // What the last repaint asked for shows: the reading and the arrow's whole degrees (none
    // before the first value).
    wxString m_requestedReading;
    int m_requestedArrow = -1;
    unsigned m_repaintRequests = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(GPSCompassGauge);
    wxDECLARE_EVENT_TABLE();
};
