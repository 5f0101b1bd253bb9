/*
 * Buffers copies of live records and, when a key record arrives, spreads the listed symbols evenly
 * over the held ones and renders them as text. addRecord drives the rest: it interpolates,
 * rebuilds the text and empties the buffer before it stores the new record, which thus opens the
 * next block.
 */
#include "ecudata/realtime/InterpolateViewerData.h"

#include "formats/filereaders/CSVConverter.h"

InterpolateViewerData::InterpolateViewerData(const std::vector<DatalogEntry>* columns) : m_columns(columns)
{
}

bool InterpolateViewerData::addRecord(const DoubleHash& values)
{
    DoubleHash copy(values);
    // operator[] adds a missing key as 0, so such a record closes the block like a key record.
    const bool key = copy[m_keySymbol] == 0.0;
    if (key)
    {
        interpolate(copy);
        buildText();
        m_records.clear();
    }
    m_records.push_back(std::move(copy));
    return key;
}

void InterpolateViewerData::interpolate(DoubleHash& keyRecord)
{
    if (m_records.empty())
        return;
    const double steps = static_cast<double>(m_records.size());
    for (const wxString& name : m_symbols)
    {
        const double start = m_records.front()[name];
        // The divisor is the number of held records, as the key record is one step past the last:
        // 10 to 16 over three held records gives 10, 12 and 14.
        const double step = (keyRecord[name] - start) / steps;
        for (size_t j = 0; j < m_records.size(); ++j)
            m_records[j][name] = start + static_cast<double>(j) * step;
    }
}

std::string InterpolateViewerData::formatRecord(const DoubleHash& record) const
{
    std::string line;
    if (m_columns != nullptr)
        CSVConverter::toLine(*m_columns, record, line);
    return line;
}

void InterpolateViewerData::buildText()
{
    m_text.clear();
    for (const DoubleHash& record : m_records)
    {
        m_text += formatRecord(record);
        m_text += '\n';
    }
}
