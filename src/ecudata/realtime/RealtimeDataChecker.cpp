#include "ecudata/realtime/RealtimeDataChecker.h"

#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include <cmath>

namespace
{
const wxString kCounterName = "secl";
}

RealtimeDataChecker::RealtimeDataChecker(QuorTuneControllerIF* controller)
    : m_controller(controller), m_lastCounter(0), m_irregularCount(0)
{
}

RealtimeDataChecker::~RealtimeDataChecker()
{
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
}

void RealtimeDataChecker::refresh(DoubleHash* values)
{
    if (values == nullptr)
        return;
    // A withdrawn counter (the link lost) is no frame.
    double counter = LiveValue::kNone;
    if (!LiveReading::read(values, kCounterName, counter) || !LiveValue::isLive(counter) || !std::isfinite(counter))
        return;
    // The low byte of the value cut toward zero, two's complement for negative values.
    const auto byte = static_cast<uint8_t>(static_cast<int>(std::fmod(std::trunc(counter), 256.0)) & 0xFF);
    // The counter is one byte wide: 255 is followed by 0.
    if (byte == m_lastCounter || byte == static_cast<uint8_t>(m_lastCounter + 1))
        m_irregularCount = 0;
    else
        ++m_irregularCount;
    m_lastCounter = byte;
}
