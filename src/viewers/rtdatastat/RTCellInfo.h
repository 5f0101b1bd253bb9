#pragma once

#include "foundation/common/DoubleObjArray.h"

#include <wx/colour.h>
#include <wx/panel.h>

#include <vector>

class RTDataStatDistributionWin;

// The selected cell's legend: min top left, max top right, mean (with the table's value) in
// the centre, counts bottom left, spread bottom right. A right click shows the cell's
// histogram window, which this panel creates under its own parent.
class RTCellInfo : public wxPanel
{
public:
    struct DrawnText
    {
        wxString text;
        wxPoint at;
        wxSize extent;
        int pointSize;
    };

    RTCellInfo(wxWindow* parent, wxWindowID id, wxPoint pos, wxSize size);

    void setCellValues(int count, int dropped, int outliers, double min, double max, double mean, double tableValue,
                       double spread);
    void setCellValues(int count, int dropped, int outliers, double min, double max, double mean, double spread);
    void setRawValues(int count, double min, double max, double mean, double spread);
    void setCellColour(const wxColour& colour);
    void setTextColour(const wxColour& colour);
    void setHistogramValues(double min, double max, const DoubleObjArray& values);
    void showHistogram();
    // Two normal curves over the cell's whole range, with and without filtering; "No data"
    // in the window when neither can be drawn.
    void updateDistributions();

    RTDataStatDistributionWin* distributionWindow() const { return m_distributionWin; }
    // The texts of the last paint, in drawing order.
    const std::vector<DrawnText>& drawnTexts() const { return m_texts; }
    const wxColour& cellColour() const { return m_cellColour; }
    const wxColour& textColour() const { return m_textColour; }

    // Written directly by the statistics window.
    bool m_fixed = false;

private:
    void OnPaint(wxPaintEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void drawText(wxDC& dc, const wxString& text, int x, int y);
    void drawCentred(wxDC& dc, const wxString& text);

    int m_count = 0;
    int m_dropped = 0;
    int m_outliers = 0;
    double m_min = 0;
    double m_max = 0;
    double m_mean = 0;
    double m_tableValue = 0;
    double m_spread = 0;
    int m_rawCount = 0;
    double m_rawMin = 0;
    double m_rawMax = 0;
    double m_rawMean = 0;
    double m_rawSpread = 0;
    wxColour m_cellColour{255, 255, 255};
    wxColour m_textColour{0, 0, 0};
    int m_width;
    int m_height;
    wxWindow* m_parent;
    RTDataStatDistributionWin* m_distributionWin = nullptr;
    std::vector<DrawnText> m_texts;
};
