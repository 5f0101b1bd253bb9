/*
 * Paints the statistics of one cell and feeds a separate window with its distribution. The value
 * and colour setters store what they are given and ask for a repaint; OnPaint then draws from the
 * stored members alone, as an empty, a fixed or a full cell. Filtered figures arrive through
 * setCellValues and unfiltered ones through setRawValues. updateDistributions compares the two
 * sets, so it is to be called after both; no setter here calls it.
 */
#include "viewers/rtdatastat/RTCellInfo.h"

#include "foundation/geometry/RealPointArray.h"
#include "viewers/rtdatastat/Distributions.h"
#include "viewers/rtdatastat/RTDataStatDistributionWin.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace
{
// The count asked of normalCurve and the count read back by curvePoints. The two must stay equal,
// or curvePoints would read past the array.
constexpr int kCurvePoints = 300;

// Frees what normalCurve handed out, also when it threw after handing it out.
struct Curve
{
    double* values = nullptr;
    double largest = 0;
    ~Curve() { delete[] values; }
};

RealPointArray curvePoints(const double* values, double from, double step)
{
    RealPointArray points;
    points.Alloc(kCurvePoints);
    double x = from;
    for (int i = 0; i < kCurvePoints; ++i)
    {
        points.Add(values != nullptr ? wxRealPoint(x, values[i]) : wxRealPoint(0, 0));
        x += step;
    }
    return points;
}
} // namespace

// The size is recorded once and all drawing is laid out from it, so the caller has to pass real
// extents rather than wxDefaultSize.
RTCellInfo::RTCellInfo(wxWindow* parent, wxWindowID id, wxPoint pos, wxSize size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, wxPanelNameStr), m_width(size.GetWidth()),
      m_height(size.GetHeight()), m_parent(parent)
{
    // Leaves the whole background to OnPaint, which avoids flicker but obliges each of its paths
    // to cover the full area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetToolTip("Top-left: min. value in the cell\nTop-right: max. value in the cell\nCenter: mean\n"
               "Bottom-left: # of values (# of filtered out values)\nBottom-right: variance\n\n"
               "RIGHT CLICK: Display histogram");
    // Made once with the panel and used again for each right click; showHistogram merely brings it
    // up.
    m_distributionWin = new RTDataStatDistributionWin(m_parent, wxDefaultPosition, wxSize(400, 400));
    Bind(wxEVT_PAINT, &RTCellInfo::OnPaint, this);
    Bind(wxEVT_RIGHT_DOWN, &RTCellInfo::OnRightDown, this);
}

void RTCellInfo::setCellValues(int count, int dropped, int outliers, double min, double max, double mean,
                               double tableValue, double spread)
{
    m_count = count;
    m_dropped = dropped;
    m_outliers = outliers;
    m_min = min;
    m_max = max;
    m_mean = mean;
    m_tableValue = tableValue;
    m_spread = spread;
    Refresh(true);
}

void RTCellInfo::setCellValues(int count, int dropped, int outliers, double min, double max, double mean,
                               double spread)
{
    // A table value of 0 tells OnPaint that there is none to show beside the mean.
    setCellValues(count, dropped, outliers, min, max, mean, 0.0, spread);
}

void RTCellInfo::setRawValues(int count, double min, double max, double mean, double spread)
{
    // The raw count decides whether a right click opens the histogram; the other raw figures shape
    // the curve without filtering.
    m_rawCount = count;
    m_rawMin = min;
    m_rawMax = max;
    m_rawMean = mean;
    m_rawSpread = spread;
    Refresh();
}

void RTCellInfo::setCellColour(const wxColour& colour)
{
    m_cellColour = colour;
    Refresh();
}

void RTCellInfo::setTextColour(const wxColour& colour)
{
    m_textColour = colour;
    Refresh();
}

void RTCellInfo::setHistogramValues(double min, double max, const DoubleObjArray& values)
{
    if (m_distributionWin != nullptr)
        m_distributionWin->setValues(min, max, values);
}

void RTCellInfo::showHistogram()
{
    // Being marked as shown is not enough: a window under a hidden parent is not on the screen,
    // and Show is called for it as well.
    if (m_distributionWin != nullptr && !(m_distributionWin->IsShown() && m_distributionWin->IsShownOnScreen()))
        m_distributionWin->Show(true);
}

void RTCellInfo::updateDistributions()
{
    if (m_distributionWin == nullptr)
        return;
    // Both curves are computed over the union of the two ranges so that they share one x axis: 10
    // to 20 filtered and 5 to 40 raw give 5 to 40.
    const double lower = std::min(m_min, m_rawMin);
    const double upper = std::max(m_max, m_rawMax);
    Curve filtered, unfiltered;
    try
    {
        filtered.largest = normalCurve(m_mean, m_spread, lower, upper, kCurvePoints, &filtered.values);
        unfiltered.largest = normalCurve(m_rawMean, m_rawSpread, lower, upper, kCurvePoints, &unfiltered.values);
    }
    catch (const std::domain_error&)
    {
        // A mean, spread or range that is not finite has no curve to show; an event handler
        // is no place for the exception to leave through.
        filtered.largest = unfiltered.largest = 0;
    }
    // A largest value of 0 stands for no curve. Only when both are missing, or the catch above has
    // reset them, does the window switch to its no-data state.
    if (filtered.largest == 0 && unfiltered.largest == 0)
    {
        m_distributionWin->clearSeries();
        m_distributionWin->setNoData();
        return;
    }
    // For a range of 0 to 600 the step is 2, and the 300 points lie at x = 0, 2 and so on up to
    // 598.
    const double step = (upper - lower) / kCurvePoints;
    m_distributionWin->clearSeries();
    // One curve can be missing while the other exists, so each is tested by itself.
    if (filtered.values != nullptr)
        m_distributionWin->addSeries(curvePoints(filtered.values, lower, step), "With filtering",
                                     wxColour(0, 102, 153));
    if (unfiltered.values != nullptr)
        m_distributionWin->addSeries(curvePoints(unfiltered.values, lower, step), "Without filtering",
                                     wxColour(255, 0, 0));
    m_distributionWin->m_xMin = lower;
    m_distributionWin->m_xMax = upper;
    m_distributionWin->redraw();
}

void RTCellInfo::drawText(wxDC& dc, const wxString& text, int x, int y)
{
    dc.DrawText(text, x, y);
    // Keeps a record of each text with its place, extent and font size. The font and the extent
    // are those of the device context, so the font has to be set before the call.
    m_texts.push_back({text, wxPoint(x, y), dc.GetTextExtent(text), dc.GetFont().GetPointSize()});
}

void RTCellInfo::drawCentred(wxDC& dc, const wxString& text)
{
    const wxSize extent = dc.GetTextExtent(text);
    // Measured with the current font: a text 80 wide in a panel 200 wide starts at x = 60.
    drawText(dc, text, (m_width - extent.GetWidth()) / 2, (m_height - extent.GetHeight()) / 2);
}

void RTCellInfo::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    // Emptied before any early return, so the record describes the latest paint alone and does not
    // grow from one paint to the next.
    m_texts.clear();
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(160, 160, 160), 1, wxPENSTYLE_SOLID));
    // Tested first, because without values the other figures mean nothing; a fixed cell with no
    // values therefore shows "N/A".
    if (m_count == 0)
    {
        dc.SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(0, 0, m_width, m_height);
        dc.SetFont(wxFont(48, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        dc.SetTextForeground(wxColour(160, 160, 160));
        drawCentred(dc, "N/A");
        return;
    }
    if (m_fixed)
    {
        dc.SetBrush(wxBrush(wxColour(0, 128, 0), wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(0, 0, m_width, m_height);
        dc.SetFont(wxFont(36, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        dc.SetTextForeground(m_textColour);
        drawCentred(dc, "Fixed");
        return;
    }
    dc.SetBrush(wxBrush(m_cellColour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, m_width, m_height);
    dc.SetTextForeground(m_textColour);
    wxFont value(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    const wxFont label(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const int W = m_width, H = m_height;

    dc.SetFont(value);
    drawText(dc, wxString::Format("%.2f", m_min), 5, 5);
    dc.SetFont(label);
    drawText(dc, "min", 5, 18);

    dc.SetFont(value);
    wxString text = wxString::Format("%.2f", m_max);
    wxSize extent = dc.GetTextExtent(text);
    // Right-aligned from the measured width: with W = 200 and a text 40 wide, x is 155.
    drawText(dc, text, W - extent.GetWidth() - 5, 5);
    dc.SetFont(label);
    drawText(dc, "max", W - 24, 18);

    dc.SetFont(value);
    text = wxString::Format("%d (%d / %d)", m_count, m_dropped, m_outliers);
    extent = dc.GetTextExtent(text);
    drawText(dc, text, 5, H - extent.GetHeight() - 5);
    dc.SetFont(label);
    // Uses the number's height, not the label's, to sit 11 pixels above it: with H = 150 and a
    // height of 20 the number is at y = 125 and the label at y = 114.
    drawText(dc, "# (dropped / outliers)", 5, H - extent.GetHeight() - 16);

    dc.SetFont(value);
    text = wxString::Format("%.2f", m_spread);
    extent = dc.GetTextExtent(text);
    drawText(dc, text, W - extent.GetWidth() - 5, H - extent.GetHeight() - 5);
    dc.SetFont(label);
    drawText(dc, "var", W - 24, H - extent.GetHeight() - 16);

    value.SetPointSize(32);
    dc.SetFont(value);
    // With a table value both numbers lose their decimals to fit: a mean of 12.346 reads "12 (14)"
    // beside a table value of 14, and "12.35" when that value is 0.
    drawCentred(dc, m_tableValue != 0 ? wxString::Format("%.0f (%.0f)", m_mean, m_tableValue)
                                      : wxString::Format("%.2f", m_mean));
}

void RTCellInfo::OnRightDown(wxMouseEvent& event)
{
    // Without raw values there is nothing to plot, so the click is passed on; otherwise it ends
    // here.
    if (m_rawCount == 0)
    {
        event.Skip();
        return;
    }
    showHistogram();
}
