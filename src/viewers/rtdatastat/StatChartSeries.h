#pragma once

#include <wx/colour.h>
#include <wx/string.h>

// One curve or data set of a statistics chart. A default record borrows its arrays; every
// copy owns arrays of its own, so what a chart keeps never points into its caller's data.
class StatChartSeries
{
public:
    StatChartSeries() = default;
    StatChartSeries(const StatChartSeries& other);
    StatChartSeries& operator=(const StatChartSeries&) = delete;
    ~StatChartSeries();

    double* m_x = nullptr;
    double* m_y = nullptr;
    unsigned m_count = 0;
    double m_xMin = 0.0;
    double m_xMax = 0.0;
    double m_yMin = 0.0;
    double m_yMax = 0.0;
    double m_lineWidth = 1.0;
    wxString m_name;
    wxString m_label;
    bool m_filled = false;
    wxColour m_colour{0, 0, 0, 255};
    wxColour m_fillColour{255, 0, 0, 128};
    bool m_ownsData = false;
};
