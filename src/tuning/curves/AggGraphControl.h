#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <memory>
#include <utility>
#include <vector>

class wxDC;

// A curve drawn as a black plot with a green grid, white labels, a white line through its
// points and a red square on each. Points are dragged with the left button within the drag
// limits; every change goes to the parent as a GeneralEvent ("point_selected", "point_moved",
// "point_dropped"), posted so that the owner sees it after the mouse handler. The owner
// configures the control through its public members and refills m_points with addPoint;
// the settings are read at the next layout rebuild. GUI thread only.
class AggGraphControl : public wxControl
{
public:
    using Point = std::pair<double, double>;

    explicit AggGraphControl(wxWindow* parent);
    ~AggGraphControl() override;

    void addPoint(double x, double y);
    // Linear between the points, held at the end points' y outside them; m_yMin without any.
    double interpolate(double x) const;
    // An index outside the points changes nothing; neither repaints nor posts.
    void setSelectedPoint(int index);
    // By m_keyStep within the drag limits; with a valid selection they post "point_moved".
    void moveSelectedLeft();
    void moveSelectedRight();
    void moveSelectedUp();
    void moveSelectedDown();

    // A printf format that takes exactly one double, else the default "%.0f": the formats come
    // from the firmware description.
    static wxString safeLabelFormat(const wxString& format);
    // The value in that format (made safe first), the "C" way.
    static wxString formatLabel(const wxString& format, double value);

    double m_xMin = 0.0;
    double m_xMax = 100.0;
    double m_xLabelCount = 11.0;
    double m_yMin = 0.0;
    double m_yMax = 100.0;
    double m_yLabelCount = 11.0;
    wxString m_xLabelFormat = "%.0f";
    wxString m_yLabelFormat = "%.0f";
    double m_xDragMin = 0.0;
    double m_xDragMax = 100.0;
    double m_yDragMin = 0.0;
    double m_yDragMax = 100.0;
    bool m_showCursor = false;
    double m_cursorX = 0.0;
    double m_cursorY = 0.0;
    bool m_showHorizontalHelpLine = false;
    bool m_showVerticalHelpLine = false;
    bool m_showLiveLine = false;
    double m_liveLineY = 0.0;
    double m_keyStep = 1.0;

    // In the order they were added; never sorted.
    std::vector<Point> m_points;

    int getSelectedIndex() const { return m_selectedIndex; }
    bool isDragging() const { return m_dragState == 1; }
    int getDragIndex() const { return m_dragIndex; }
    bool isLayoutDirty() const { return m_layoutDirty; }
    bool isPointsDirty() const { return m_pointsDirty; }
    bool isRefreshPending() const { return m_refreshPending; }
    int getLabelFontSize() const { return m_labelFontSize; }
    double getLabelWidth() const { return m_labelWidth; }
    double getLabelHeight() const { return m_labelHeight; }
    double getPlotWidth() const { return m_plotWidth; }
    double getPlotHeight() const { return m_plotHeight; }
    double getXOrigin() const { return m_xOrigin; }
    double getYOrigin() const { return m_yOrigin; }
    double getXScale() const { return m_xScale; }
    double getYScale() const { return m_yScale; }
    double getXStep() const { return m_xStep; }
    double getYStep() const { return m_yStep; }
    // Pixel position of an axis value (not snapped).
    double toPixelX(double x) const { return (x - m_xMin) * m_xScale + m_xOrigin; }
    double toPixelY(double y) const { return m_yOrigin - (y - m_yMin) * m_yScale; }
    // The texts of the labels the last layout drew.
    const std::vector<wxString>& getXLabels() const { return m_xLabels; }
    const std::vector<wxString>& getYLabels() const { return m_yLabels; }
    const wxBitmap* getBackgroundBitmap() const { return m_backgroundBitmap.get(); }
    const wxBitmap* getGraphBitmap() const { return m_graphBitmap.get(); }

    // What the next paint would rebuild, done now (for a paint-free measurement).
    void calculateLayout();

private:
    void drawGrid();
    void drawLabels();
    void drawCurve();
    void drawPoints();
    void createCursorBitmap();
    void drawSelection(wxDC& dc);
    void drawCursor(wxDC& dc);
    void drawLiveLine(wxDC& dc);
    void rebuildGraphBitmap();

    void beginDrag(int mx, int my);
    void dragTo(int mx, int my);
    void cancelDrag();
    void post(const wxString& name, const Point* point, int index);
    void postMoved(int index);

    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    double m_pointSize = 8.0;
    double m_margin = 5.0;
    double m_cursorHalfSize = 5.0;
    int m_refreshInterval = 20;

    int m_selectedIndex = -1;
    int m_dragState = 0;
    int m_dragIndex = -1;
    Point m_dragSavedPoint{0.0, 0.0};
    bool m_layoutDirty = true;
    bool m_pointsDirty = false;
    bool m_refreshPending = false;
    wxTimer m_refreshTimer;

    int m_width = 0;
    int m_height = 0;
    int m_labelFontSize = 10;
    double m_labelWidth = 0.0;
    double m_labelHeight = 0.0;
    double m_plotWidth = 0.0;
    double m_plotHeight = 0.0;
    double m_xScale = 0.0;
    double m_yScale = 0.0;
    double m_xOrigin = 0.0;
    double m_yOrigin = 0.0;
    double m_xStep = 0.0;
    double m_yStep = 0.0;
    double m_xRange = 100.0;
    double m_yRange = 100.0;
    std::vector<wxString> m_xLabels;
    std::vector<wxString> m_yLabels;

    std::unique_ptr<wxBitmap> m_backgroundBitmap;
    std::unique_ptr<wxBitmap> m_graphBitmap;
    std::unique_ptr<wxBitmap> m_cursorBitmap;

    wxDECLARE_EVENT_TABLE();
};
