/*
 * Copies a series together with its point arrays, so that the copy can outlive its source, and on
 * destruction frees arrays only where the record owns them.
 */
#include "viewers/rtdatastat/StatChartSeries.h"

#include <algorithm>

StatChartSeries::StatChartSeries(const StatChartSeries& other)
    : m_count(other.m_count), m_xMin(other.m_xMin), m_xMax(other.m_xMax), m_yMin(other.m_yMin),
      m_yMax(other.m_yMax), m_lineWidth(other.m_lineWidth), m_name(other.m_name), m_label(other.m_label),
      m_filled(other.m_filled), m_colour(other.m_colour), m_fillColour(other.m_fillColour), m_ownsData(true)
{
    // A series with no points still gets two zero-length arrays, which delete[] accepts.
    m_x = new double[m_count];
    m_y = new double[m_count];
    if (m_count > 0)
    {
        std::copy(other.m_x, other.m_x + m_count, m_x);
        std::copy(other.m_y, other.m_y + m_count, m_y);
    }
}

StatChartSeries::~StatChartSeries()
{
    if (m_ownsData)
    {
        delete[] m_x;
        delete[] m_y;
    }
}
