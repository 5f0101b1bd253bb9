/*
 * Collects live records into blocks and turns each finished block into text lines. A record that
 * closes a block supplies the end values for the interpolation and then becomes the first record
 * of the next block. The text of a block stays readable until the next one is built.
 */
#include "realtime/InterpolateViewerData.h"

#include "parsers/CSVConverter.h"

InterpolateViewerData::InterpolateViewerData(const std::vector<DatalogEntry>* entries) : m_entries(entries)
{
}

bool InterpolateViewerData::addRecord(const DoubleHash& values)
{
    const DoubleHash::const_iterator key = values.find(m_keySymbol);
    const double keyValue = key == values.end() ? 0.0 : key->second;
    bool ready = false;
    // A record without the key symbol counts as 0 and closes the block too. The very first record
    // finds nothing held and just opens a block.
    if (keyValue == 0.0 && !m_held.empty())
    {
        interpolate(values);
        buildText();
        m_held.clear();
        ready = true;
    }
    m_held.push_back(values);
    return ready;
}

void InterpolateViewerData::interpolate(const DoubleHash& last)
{
    const double steps = static_cast<double>(m_held.size());
    for (const wxString& name : m_interpolated)
    {
        const DoubleHash::const_iterator from = m_held.front().find(name);
        const DoubleHash::const_iterator to = last.find(name);
        if (from == m_held.front().end() || to == last.end())
            continue;
        const double start = from->second;
        const double step = (to->second - start) / steps;
        // With 4 held records, a first value of 10 and a closing value of 18 the step is 2, and
        // records 1 to 3 get 12, 14 and 16.
        for (size_t i = 1; i < m_held.size(); ++i)
            m_held[i][name] = start + step * static_cast<double>(i);
    }
}

void InterpolateViewerData::buildText()
{
    m_text.clear();
    for (const DoubleHash& record : m_held)
    {
        if (m_entries != nullptr)
            CSVConverter::toLine(*m_entries, record, m_text);
        m_text += '\n';
    }
}
