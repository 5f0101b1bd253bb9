/*
 * Returns the kept text while stamp and value bits match; comparing bits lets an identical NaN
 * match and tells -0.0 from 0.0.
 */
#include "viewers/gauges/LiveValueText.h"

#include "viewers/widgets/QUORGaugeDesc.h"

#include <cstring>

const wxString& LiveValueText::format(QUORGaugeDesc& descriptor, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const uint64_t stamp = descriptor.formatStamp();
    if (stamp == m_stamp && bits == m_valueBits)
        return m_text;
    descriptor.formatValueAtStamp(value, m_text);
    m_stamp = stamp;
    m_valueBits = bits;
    return m_text;
}
