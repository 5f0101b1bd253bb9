/*
 * Keeps copies of a cell's values and of labelled curves, and turns them into one picture at paint
 * time. The storing calls only fill members; redraw() asks for a paint, and OnPaint then sets up
 * the chart object from scratch, feeds it the histogram first and the curves after it, and so lets
 * the curves lie on top. m_hasData chooses between that picture and a "No data" text. The
 * horizontal range comes from m_xMin and m_xMax, which the caller sets directly.
 */
#include "viewers/rtdatastat/RTDataStatDistributionWin.h"

#include "foundation/common/DirHelper.h"
#include "viewers/rtdatastat/StatChart.h"

#include <wx/dcbuffer.h>
#include <wx/filefn.h>
#include <wx/icon.h>

#include <algorithm>

namespace
{
// The drawing counts the series with an 8-bit index.
constexpr size_t kMaxSeries = 255;
constexpr unsigned kBins = 15;
constexpr int kChartHeightLoss = 20;
} // namespace

RTDataStatDistributionWin::RTDataStatDistributionWin(wxWindow* parent, const wxPoint& position, const wxSize& size)
    : wxFrame(parent, wxID_ANY, "Real-time data - Histogram & distributions", position, size,
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT),
      m_chart(std::make_unique<StatChart>(nullptr, this))
{
    // OnPaint covers the whole client area itself, and a buffered paint DC expects this style;
    // erasing the background separately would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxColour(0, 0, 0));
    const wxString icon = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quorLogoIcon2.png";
    // Loading a file that does not exist would raise an error message, so the default icon stays
    // instead.
    if (wxFileExists(icon))
        SetIcon(wxIcon(icon, wxBITMAP_TYPE_PNG));
    Bind(wxEVT_SIZE, &RTDataStatDistributionWin::OnSize, this);
    Bind(wxEVT_PAINT, &RTDataStatDistributionWin::OnPaint, this);
    Bind(wxEVT_CLOSE_WINDOW, &RTDataStatDistributionWin::OnClose, this);
}

// Defined here because the header only forward-declares StatChart, and unique_ptr needs the
// complete type to delete it.
RTDataStatDistributionWin::~RTDataStatDistributionWin() = default;

void RTDataStatDistributionWin::addSeries(const RealPointArray& points, const wxString& label,
                                          const wxColour& colour)
{
    // Beyond the drawing's count a series would never be shown; it is not kept either.
    if (m_series.GetCount() < kMaxSeries)
    {
        // The three arrays run in parallel: OnPaint reads one index from each, so they must grow
        // and empty together.
        m_series.Add(points);
        m_labels.Add(label);
        m_colours.Add(colour);
    }
    m_hasData = true;
}

void RTDataStatDistributionWin::clearSeries()
{
    m_series.Empty();
    m_labels.Empty();
    m_colours.Empty();
    m_scale = 1.0;
    redraw();
}

void RTDataStatDistributionWin::setValues(double min, double max, const DoubleObjArray& values)
{
    m_cellMin = min;
    m_cellMax = max;
    m_values = values;
    // Zero is a valid count: OnPaint then lays out a bare plot area for the curves.
    m_valueCount = static_cast<uint32_t>(values.GetCount());
    m_hasData = true;
}

void RTDataStatDistributionWin::redraw()
{
    Refresh(false);
}

void RTDataStatDistributionWin::setNoData()
{
    m_hasData = false;
    redraw();
}

void RTDataStatDistributionWin::setScale(double value)
{
    if (value < 0.1)
        m_scale = 0.1;
    else if (value < 0.3)
        m_scale = 0.3;
    else if (value < 0.5)
        m_scale = 0.5;
    else if (value < 0.75)
        m_scale = 0.75;
    else
        m_scale = 1.0;
}

void RTDataStatDistributionWin::OnSize(wxSizeEvent& event)
{
    redraw();
    event.Skip();
}

void RTDataStatDistributionWin::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(255, 255, 255), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    m_chart->m_dc = &dc;
    const wxSize outer = GetSize();
    // Clamped before the cast to unsigned: a height of 15 would give -5, which turns into a huge
    // number.
    const int chartHeight = std::max(0, outer.GetHeight() - kChartHeightLoss);
    m_chart->setSize(static_cast<unsigned>(std::max(0, outer.GetWidth())), static_cast<unsigned>(chartHeight));
    m_chart->createCanvas(-1.0);
    m_chart->m_fillColour = wxColour(102, 153, 204, 208);
    // The chart outlives the paint, so curves added last time would otherwise pile up.
    m_chart->clearSeries();
    m_chart->setRange(static_cast<float>(m_xMin), static_cast<float>(m_xMax), 0, 1);
    // The layout measures the value labels only for a chart that already is a cartesian
    // plot; without this the first paint would cut them off and differ from every later one.
    m_chart->m_plotKind = StatChart::PLOT_CARTESIAN;
    if (m_hasData)
    {
        if (m_valueCount != 0)
            m_chart->drawHistogram(m_values, m_xMin, m_xMax, kBins, true, true);
        else
            m_chart->computeLayout(); // the curves still need a plot area, without axes or grid
        for (size_t i = 0; i < m_series.GetCount(); ++i)
            m_chart->addSeries(m_series[i], m_colours[i], m_labels[i], false, wxNullColour);
        m_chart->drawSeries(false, false);
    }
    else
    {
        dc.SetFont(wxFont(24, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        dc.SetTextForeground(wxColour(160, 160, 160));
        const wxString text = "No data";
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, (outer.GetWidth() - extent.GetWidth()) / 2, (chartHeight - extent.GetHeight()) / 2);
    }
    // The DC is a local of this handler; the chart must not keep a pointer to it.
    m_chart->m_dc = nullptr;
}

void RTDataStatDistributionWin::OnClose(wxCloseEvent&)
{
    // Without Skip() the default handler, which destroys the frame, does not run.
    Show(false);
}
