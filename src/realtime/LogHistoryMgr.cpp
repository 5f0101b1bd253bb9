#include "realtime/LogHistoryMgr.h"

#include "comm/VORUPacket.h"
#include "device/QUORLogBuffer.h"

#include <cmath>

namespace
{
constexpr uint8_t kRealtimeType = 7;

bool isRecordedPage(int page)
{
    return page >= 1 && page <= 3;
}
}

LogHistoryMgr::LogHistoryMgr(QUORLogBuffer* records) : m_records(records) {}

int LogHistoryMgr::getRecordCount(int kinds) const
{
    return m_records != nullptr ? m_records->getRecords(kinds) : 0;
}

int LogHistoryMgr::recordedStep(int index) const
{
    const int position = m_records->findRealtimePosition(index, 0);
    if (position < 0)
        return kPauseOtherRecordMs;
    const double now = m_records->getTime(position);
    const double next = m_records->getTime(position + 1);
    if (now < 0 || next < 0)
        return kPauseOtherRecordMs;
    // A clock that went back plays the next frame at once.
    const double step = std::floor((next - now) * 1000.0);
    return step > 0 ? static_cast<int>(step) : 0;
}

int LogHistoryMgr::getRecord(int index, const VORUPacket*& record) const
{
    record = m_records != nullptr ? m_records->getPacket(index) : nullptr;
    if (record == nullptr)
        return kPauseOtherRecordMs;
    if (record->getType() != kRealtimeType)
        return kPauseOtherRecordMs;
    return isRecordedPage(record->getPageIndex()) ? recordedStep(index) : kPauseOtherFrameMs;
}

void LogHistoryMgr::setReadPosition(int index)
{
    if (m_records != nullptr)
        m_records->setCursor(index);
}

int LogHistoryMgr::getKindIndex(int kind, int n) const
{
    return m_records != nullptr ? m_records->getValue(n, kind) : -1;
}
