/*
 * Passes packets to the converter together with the manager's value map. That map arrives only
 * when a manager takes the input, so the methods that need it test for null first.
 */
#include "ecudata/realtime/RTDataInputVORU.h"

#include "ecu/eculink/VORUPacket.h"

RTDataInputVORU::RTDataInputVORU(SymbolMgr* symbols, DoubleHash* fullValues) : m_converter(symbols, fullValues)
{
}

void RTDataInputVORU::prepare()
{
    if (m_values != nullptr)
        m_converter.buildEvaluationOrder(m_values);
}

void RTDataInputVORU::reset()
{
    m_converter.reset();
}

bool RTDataInputVORU::decodePacket(const VORUPacket& packet)
{
    if (m_values != nullptr)
        return m_converter.decodePacket(packet, m_values);
    // Until a manager has taken the input there is nowhere to put the requested values.
    DoubleHash scratch;
    // The requested values are dropped with the scratch map, but the result still tells whether
    // the packet was decoded.
    return m_converter.decodePacket(packet, &scratch);
}

bool RTDataInputVORU::prepareAndDecode(const VORUPacket& packet)
{
    if (m_values == nullptr)
        return decodePacket(packet);
    return m_converter.decodePacketInOrder(packet, m_values);
}

void RTDataInputVORU::withdraw(int sources)
{
    m_converter.withdraw(sources, m_values);
}
