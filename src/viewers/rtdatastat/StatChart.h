#pragma once

#include "foundation/common/DoubleObjArray.h"
#include "foundation/common/QuorMatrix.h"
#include "toolkit/drawing/ColourArray.h"
#include "foundation/geometry/RealPointArray.h"
#include "foundation/geometry/wxRealRect.h"
#include "viewers/rtdatastat/StatChartFunctionHash.h"
#include "viewers/rtdatastat/StatChartSeriesArray.h"
#include "viewers/rtdatastat/StatChartText.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dynarray.h>
#include <wx/string.h>
#include <wx/window.h>

#include <vector>

class wxAgg2;

// The anti-aliased chart of the statistics windows: series, histograms, pies, polar plots
// and perspective surfaces painted into an off-screen canvas, then presented onto m_dc.
// Its owners set most fields directly and redraw the whole picture on every repaint.
class StatChart
{
public:
    enum PlotKind
    {
        PLOT_NONE = 0,
        PLOT_CARTESIAN = 1,
        PLOT_POLAR = 2,
        PLOT_SURFACE = 3
    };

    StatChart(wxDC* dc, wxWindow* window);
    ~StatChart();
    StatChart(const StatChart&) = delete;
    StatChart& operator=(const StatChart&) = delete;

    void clearSeries();
    void deleteCanvas();
    void setSize(unsigned width, unsigned height);
    void setOrigin(int x, int y);
    void setRange(float xMin, float xMax, float yMin, float yMax);
    // Values below 1 become 1.
    void setDivisions(int yDivisions, int xDivisions);
    void setAxisTitles(const wxString& xTitle, const wxString& yTitle);
    void setTitle(const wxString& title);
    void setInfoText(const wxString& text);
    // Stores the smaller bound first; negative bounds mean no selection.
    void setSelection(double a, double b);
    static void registerFunction(const wxString& name, StatChartFunction function);
    void appendSeries(const StatChartSeries& series);
    // One sample per plot pixel column of the registered function; sets the ranges.
    void addFunction(const wxString& name, double xFrom, double xTo, const wxColour& colour, const wxString& label,
                     bool filled, const wxColour& fillColour);

    void computeLayout();
    void drawAxes();

    // A negative text size takes the label size from the height.
    void createCanvas(double textSize);
    void addSeries(unsigned count, const double* x, const double* y, const wxColour& colour, const wxString& name,
                   bool filled, const wxColour& fillColour);
    void addSeries(const RealPointArray& points, const wxColour& colour, const wxString& name, bool filled,
                   const wxColour& fillColour);
    void addCurve(double (*fx)(double), double (*fy)(double), double t0, double t1, unsigned count,
                  const wxColour& colour, const wxString& name, bool filled, const wxColour& fillColour);
    void drawSeries(bool rebuild, bool autoscale);
    void drawHistogram(unsigned count, const double* values, double min, double max, unsigned bins, bool normalise,
                       bool unitScale);
    void drawHistogram(const DoubleObjArray& values, double min, double max, unsigned bins, bool normalise,
                       bool unitScale);
    void drawPie(const DoubleObjArray& values, const ColourArray& colours, const wxArrayString& labels);
    void drawPolar(double (*r)(double), double theta0, double theta1, unsigned count);
    void drawTextAt(const wxString& text, unsigned x, unsigned y, double fontSize);
    void drawMarkerLine(double x, const wxColour& colour);

    void present();
    // The picture without the info box, e.g. for saving it as a file.
    void paintTo(wxDC* dc);
    void drawSelection();
    bool hitTest(unsigned x, unsigned y, double* valueX, double* valueY);
    void setCursorPosition(int x, int y);
    void drawInfoBox();

    // A camera at the origin looks nowhere and is refused (false).
    bool setCamera(double x, double y, double z);
    void drawFunctionSurface(double (*f)(double, double), double xFrom, double xTo, double yFrom, double yTo);
    void drawTableSurface(const QuorMatrix<double>& table, const wxArrayInt& rowAxis, const wxArrayInt& columnAxis,
                          double zMin, double zMax);

    // The slice side of a pie: 100 darker in every channel, opaque.
    static wxColour rimColour(const wxColour& colour);
    // The texts of the picture since the canvas was last created.
    const std::vector<StatChartText>& drawnTexts() const { return m_texts; }

    wxDC* m_dc;
    wxWindow* m_window;
    unsigned m_width = 0;
    unsigned m_height = 0;
    int m_originX = 0;
    int m_originY = 0;
    float m_xMin = 0;
    float m_yMin = 0;
    float m_xMax = 0;
    float m_yMax = 0;
    StatChartSeriesArray m_series;
    int m_yDivisions = 8;
    int m_xDivisions = 10;
    bool m_showXLabels = true;
    bool m_showYLabels = true;
    double m_zeroEpsilon = 0.00001;
    wxColour m_axisColour;
    wxColour m_fillColour;
    wxColour m_plotColour;
    wxColour m_selectionColour;
    wxColour m_gridColour;
    wxRealRect m_plotRect;
    float m_labelSize = 0;
    double m_lineWidth = 1.0;
    wxAgg2* m_canvas = nullptr;
    bool m_showInfo = true;
    int m_cursorX = -1;
    int m_cursorY = -1;
    wxString m_xTitle;
    wxString m_yTitle;
    wxString m_title;
    int m_plotKind = PLOT_NONE;
    // A surface drawn before any camera is set looks from here.
    double m_cameraX = 1500.0;
    double m_cameraY = 160.0;
    double m_cameraZ = 40.0;
    wxString m_xFormat = "%.3g";
    wxString m_yFormat = "%.3g";
    wxString m_infoText;
    double m_selectionFrom = -1.0;
    double m_selectionTo = -1.0;

private:
    static StatChartFunctionHash& functions();
    wxRealRect putText(double x, double y, const wxString& text, double angle);
    wxRealRect measure(const wxString& text, double angle);
    void gridLine(double x1, double y1, double x2, double y2);
    void axisLabel(double value, const wxString& format, double x, double y, bool vertical);
    void drawYSteps(double zy, bool yZero);
    void drawXSteps(double zx, bool xZero);
    void drawPolarGrid(double cx, double cy);
    // Copies the arrays and appends the series; the line width is the caller's.
    void appendCopied(unsigned count, const double* x, const double* y, const wxColour& colour,
                      const wxString& name, const wxString& label, bool filled, const wxColour& fillColour,
                      double lineWidth);

    std::vector<StatChartText> m_texts;
};
