#pragma once

#include "tuning/sparktest/RTSignalViewerBase.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/control.h>
#include <wx/image.h>

#include <cstdint>
#include <vector>

class UpdateViewerEvent;
class wxDC;
class wxMouseEvent;
class wxPaintEvent;

// The spark tester's phase and amplitude histogram: phase along x, amplitude row along y,
// one pixel per cell, coloured by its count against the largest count. The picture is kept
// between paints, so after the first paint an update costs one pixel. The middle button
// switches a magnifier over the region under the mouse; the wheel toggles its factor.
class Quor2DHistogramWidget : public wxControl, public RTSignalViewerBase
{
public:
    static constexpr int kCanvasWidth = 800;
    static constexpr int kCanvasHeight = 400;
    // Plot position of cell (row, phase): (kOriginX + phase, kOriginY - row).
    static constexpr int kOriginX = 35;
    static constexpr int kOriginY = 265;

    Quor2DHistogramWidget(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = 0);
    ~Quor2DHistogramWidget() override;

    // Consumer thread: posts the newest sample's phase and amplitude row to the widget.
    void refresh(DoubleHash* table) override;

    // Attaches the counts (not owned; null detaches them). Cells already counted are drawn
    // at the next paint, also when the picture was painted without them.
    void setHistogram(const Histogram* histogram);

    static wxColour countColour(uint16_t count, uint16_t largest);

    void OnUpdateViewer(UpdateViewerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMiddleDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void makeZoomFrame(wxMouseEvent& event);

    int getZoomFactor() const { return m_zoomFactor; }
    int getZoomState() const { return m_zoomState; }
    wxPoint getZoomCentre() const { return wxPoint(m_zoomX, m_zoomY); }
    // The kept picture: axes, grid, labels and the cells drawn so far.
    wxImage getCanvasImage() const { return m_canvas.ConvertToImage(); }
    // What the last paint put on the screen; none before the first paint.
    wxImage getScreenImage() const { return m_buffer.IsOk() ? m_buffer.ConvertToImage() : wxImage(); }

private:
    void PaintBackGround();
    void paintGrid(wxDC& dc, int spacing);
    void drawMagnifier(wxDC& dc);

    struct Point
    {
        int32_t x, y;
        wxColour colour;
    };

    int32_t m_pointX = 0;
    int32_t m_pointY = 0;
    bool m_hasPoint = false;
    // Samples placed since the last paint: several can arrive between two paints, and each
    // has to reach the kept picture, not only the newest.
    std::vector<Point> m_pending;
    int32_t m_zoomX = 0;
    int32_t m_zoomY = 0;
    wxBitmap m_canvas;
    // Reused by every paint; at least as large as the canvas, so that copying it back keeps
    // the whole picture also in a window smaller than the plot.
    wxBitmap m_buffer;
    wxColour m_pointColour;
    bool m_drawAll = true;
    bool m_axesDirty = true;
    int32_t m_zoomHalfHeight = 25;
    int32_t m_zoomHalfWidth = 25;
    int32_t m_zoomFactor = 4;
    int32_t m_zoomState = 0;
};
