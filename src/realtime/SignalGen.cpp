#include "realtime/SignalGen.h"

int SignalGen::fillFrames(int16_t* buffer, unsigned frameCount)
{
    if (buffer == nullptr)
        return 0;
    const uint64_t period = static_cast<uint64_t>(m_teeth) * m_samplesPerTooth;
    for (unsigned i = 0; i < frameCount; ++i, ++m_sample)
    {
        const uint64_t inTurn = m_sample % period;
        const bool high = (inTurn % m_samplesPerTooth) < m_samplesPerTooth / 2;
        buffer[2 * i] = high ? 16000 : -16000;
        // The missing tooth's mark: the first tooth of a turn.
        buffer[2 * i + 1] = inTurn < m_samplesPerTooth ? 16000 : 0;
    }
    return 0;
}
