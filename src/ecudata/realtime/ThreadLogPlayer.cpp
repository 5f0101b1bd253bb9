/*
 * Plays a log history from m_position onwards, posting one record a pass and sleeping in between.
 * At the end it either goes back to record 0 or posts the stopped text and finishes. The record
 * count is taken on the first pass after reset or setLogHistory cleared m_started, so records
 * added later are not played until one of them runs again.
 */
#include "ecudata/realtime/ThreadLogPlayer.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "foundation/events/GeneralEvent.h"
#include "ecudata/realtime/LogHistoryMgr.h"

#include <wx/event.h>
#include <wx/utils.h>

#include <algorithm>

ThreadLogPlayer::ThreadLogPlayer(wxEvtHandler* statusHandler, LogHistoryMgr* history, wxEvtHandler* inputHandler)
    : m_history(history), m_inputHandler(inputHandler), m_statusHandler(statusHandler)
{
}

ThreadLogPlayer::~ThreadLogPlayer()
{
    m_stopRequested = true;
    if (isRunning())
        ProcessBase::stop();
}

// Page 2 recorded at 200 ms and played at speed 4 gives 50 ms; page 5 gives 80 / 4 = 20 ms, raised
// to 30 by a throttle of 30. A speed of 0 counts as 1, which avoids dividing by zero.
int ThreadLogPlayer::pauseAfter(const VORUPacket& packet, int recordedMs, int speed, int minRefreshInterval)
{
    if (packet.getType() != Voru::REALTIME)
        return kPauseOtherRecordMs;
    const int page = packet.getPageIndex();
    const int step = (page >= 1 && page <= 3) ? recordedMs : kPauseOtherFrameMs;
    return std::max(step / std::max(speed, 1), minRefreshInterval);
}

bool ThreadLogPlayer::process()
{
    LogHistoryMgr* history = m_history.load();
    if (!m_started.load())
    {
        m_started = true;
        // A negative count is cut to 0, as the cast would turn it into a huge unsigned number.
        m_recordCount = history != nullptr
                            ? static_cast<unsigned>(std::max(history->getRecordCount(LogHistoryMgr::LHK_ALL), 0))
                            : 0u;
    }
    const unsigned position = m_position.load();
    if (position < m_recordCount.load())
    {
        // Moved on before the record is posted and the sleep begins, so a seek made meanwhile
        // stays in force instead of being overwritten at the end of the pass.
        m_position = position + 1;
        const VORUPacket* record = nullptr;
        const int recorded = history != nullptr ? history->playPacket(static_cast<int>(position), record)
                                                : kPauseOtherRecordMs;
        // Without a history, or when it yields no record here, playback ends as at the normal end,
        // even with repeat on.
        if (record == nullptr)
        {
            Logger::logMessage(0, L"ThreadLogPlayer::process() END - packet is NULL");
            postStopped();
            return false;
        }
        postPacket(*record, static_cast<int>(position));
        const int pause = pauseAfter(*record, recorded, m_speed.load(), m_minRefreshInterval.load());
        m_lastPause = pause;
        // In slices: a stop during a long gap of the log must not wait for it, or the pass
        // would be given up on and the next start refused until the gap is over.
        for (int slept = 0; slept < pause && !m_stopRequested.load(); slept += kSleepSliceMs)
            wxMilliSleep(static_cast<unsigned long>(std::min(kSleepSliceMs, pause - slept)));
        return true;
    }
    if (m_repeat.load())
    {
        m_position = 0;
        // Nothing to play: without a pause the empty history would be polled flat out.
        if (m_recordCount.load() == 0)
        {
            m_lastPause = kPauseOtherRecordMs;
            wxMilliSleep(kPauseOtherRecordMs);
        }
        return true;
    }
    postStopped();
    return false;
}

void ThreadLogPlayer::stop()
{
    if (isRunning())
    {
        // Raised before the base class stops the worker, so a sleeping pass ends within one slice.
        // It is lowered afterwards because a later run would otherwise skip its pauses.
        m_stopRequested = true;
        ProcessBase::stop();
        m_stopRequested = false;
    }
    m_position = 0;
}

void ThreadLogPlayer::reset()
{
    m_position = 0;
    // Repeat is switched off too, so a caller who wants it sets it after the reset.
    m_repeat = false;
    m_started = false;
}

void ThreadLogPlayer::finished()
{
    Logger::logMessage(0, "%s in line:%d finished", __PRETTY_FUNCTION__, __LINE__);
}

int ThreadLogPlayer::seek(int n)
{
    LogHistoryMgr* history = m_history.load();
    const int index = history != nullptr ? history->getPacketIndex(n) : -1;
    // No such record means playing from 0; an index at or past the counted records leaves the
    // position alone but is still returned.
    if (index < 0)
        m_position = 0;
    else if (static_cast<unsigned>(index) < m_recordCount.load())
        m_position = static_cast<unsigned>(index);
    return index;
}

void ThreadLogPlayer::setSpeed(uint8_t speed)
{
    m_speed = (speed == 1 || speed == 2 || speed == 4) ? speed : 1;
}

void ThreadLogPlayer::setLogHistory(LogHistoryMgr* history)
{
    // The pointer is stored before m_started is cleared. The other way round, a pass in between
    // could count the old history and keep that count for the new one.
    m_history = history;
    m_started = false;
    m_position = 0;
}

void ThreadLogPlayer::postPacket(const VORUPacket& packet, int index)
{
    if (m_inputHandler == nullptr)
        return;
    InputEvent event(0);
    event.setPacket(packet);
    event.setIndex(index);
    m_inputHandler->AddPendingEvent(event);
}

void ThreadLogPlayer::postStopped()
{
    // Without a status handler the notice is dropped and playback ends just the same.
    if (m_statusHandler == nullptr)
        return;
    GeneralEvent event(0);
    event.setText(kStoppedText);
    m_statusHandler->AddPendingEvent(event);
}
