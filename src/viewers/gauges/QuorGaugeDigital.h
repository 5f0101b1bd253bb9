#pragma once

#include "viewers/gauges/KeptTextLayout.h"
#include "viewers/gauges/LiveValueText.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/event.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/stopwatch.h>
#include <wx/string.h>

class wxBitmap;
class wxDC;

// One live value as seven-segment digits, with the title at the top and the unit at the
// lower right. At graphics quality 2 a scale bar in the descriptor's coloured areas sits
// behind the title and a frame is drawn over everything: the scaled background picture with
// a bitmap-border theme (the widget then keeps a 2:1 shape), else a rounded outline.
class QuorGaugeDigital : public QuorWidgetBase
{
public:
    QuorGaugeDigital(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                     GaugeDescManager* descManager, GaugeProperties& properties);
    ~QuorGaugeDigital() override;

    void applyTheme(const WidgetThemeTable* theme) override;
    // The layout, at most once per 50 ms.
    void updateWidget() override;
    void refreshView() override {}
    void SetValue(double value) override;
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override;

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    // What a paint draws, onto any DC of the widget's size.
    void render(wxDC& dc);

    wxBitmap* createFrameBitmap(int width, int height);
    void initDisplay(int width, int height);
    bool drawScaleBar();

    // The value text when valid, else "N/A ".
    wxString shownText() const;
    // The space between the value and the unit at that value font size.
    static int valueGap(int points);
    // Where the inactive part of the bar starts for the current value.
    int inactiveStart() const;
    // "7 Segment" when installed, else the DSEG7 face, else "" (the default face).
    static wxString sevenSegmentFace();
    static wxString backgroundImagePath();

    // While the gauge is hidden: the text of the last value printed before it was hidden.
    const wxString& getValueText() const { return m_valueText; }
    wxRect getBarRect() const { return wxRect(m_barX, m_barY, m_barWidth, m_barHeight); }
    double getBorderUnit() const { return m_borderUnit; }
    int getValueFontSize() const { return m_valueFont.GetPointSize(); }
    bool hasBitmapBorder() const;
    bool hasBackgroundImage() const { return m_backgroundImage.IsOk(); }
    const wxBitmap* getFrameBitmap() const { return m_frameBitmap; }
    unsigned getLayoutCount() const { return m_layoutCount; }
    // The pixels the last paint's title, unit and value texts took, empty where not drawn.
    const wxRect& getTitleRect() const { return m_drawnTitle; }
    const wxRect& getUnitRect() const { return m_drawnUnit; }
    const wxRect& getValueRect() const { return m_drawnValue; }
    // The faces the last paint drew the title and the unit in.
    const wxFont& getTitleFont() const { return m_titleFont; }
    const wxFont& getUnitFont() const { return m_unitFont; }
    unsigned getRepaintRequests() const { return m_repaintRequests; }
    // As if the last layout ran that many milliseconds ago.
    void restartLayoutClock(long elapsedMs) { m_layoutWatch.Start(elapsedMs); }

private:
    // The geometry and the fonts for the current size.
    void layOut();
    void requestRepaint();
    // Prints the current value; whether the text changed.
    bool takeText();
    // Whether the bar's inactive part (drawn at quality 2 only) moves for the current value.
    bool takeBar();
    // Where a paint puts the inactive part; the bar's end stands for none.
    int shownInactiveStart() const;
    wxColour namedColour(const wxString& name) const;

    wxImage m_backgroundImage;
    wxString m_valueText;
    LiveValueText m_printed;
    wxBitmap* m_barBitmap = nullptr;
    wxBitmap* m_frameBitmap = nullptr;
    int m_barX = 0;
    int m_barY = 0;
    int m_barWidth = 0;
    int m_barHeight = 0;
    bool m_barDirty = true;
    // A value came while the gauge was hidden and is not printed yet.
    bool m_textStale = false;
    // The validity the shown text was taken with.
    bool m_shownValid = false;
    double m_valueRange = 0.0;
    // Where the last paint asked for (or drawn) starts the inactive part.
    int m_shownInactive = 0;
    double m_fittedHeightRatio = 0.5;
    double m_borderUnit = 1.0;
    wxFont m_valueFont;
    // The title, the unit and the value, each laid out once per change of text or font.
    KeptTextLayout m_titleLayout;
    KeptTextLayout m_unitLayout;
    KeptTextLayout m_valueLayout;
    // The largest the digits may be for the layout, clear of the title; -1 until a paint found it.
    int m_valuePointsCap = -1;
    wxRect m_drawnTitle;
    wxRect m_drawnUnit;
    wxRect m_drawnValue;
    wxFont m_titleFont;
    wxFont m_unitFont;
    wxStopWatch m_layoutWatch;
    // The client size the layout was made for.
    wxSize m_laidOutSize;
    unsigned m_layoutCount = 0;
    unsigned m_repaintRequests = 0;

    wxDECLARE_EVENT_TABLE();
};
