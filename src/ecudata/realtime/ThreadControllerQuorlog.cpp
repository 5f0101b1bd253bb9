/*
 * Reads one log record a pass, posts it to the target as an input event and sleeps to pace the
 * replay. The end of the file finishes the run, while another read error sends the reader back to
 * the start.
 */
#include "ecudata/realtime/ThreadControllerQuorlog.h"

#include "foundation/common/Logger.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/Voru.h"

#include <wx/event.h>
#include <wx/utils.h>

namespace
{
constexpr int kEndOfFile = -2;
}

ThreadControllerQuorlog::ThreadControllerQuorlog(QuorLogReader* reader, wxEvtHandler* target)
    : m_reader(reader), m_target(target)
{
}

ThreadControllerQuorlog::~ThreadControllerQuorlog()
{
    if (isRunning())
        stop();
}

bool ThreadControllerQuorlog::process()
{
    const int result = m_reader->getNext(m_packet);
    if (result == kEndOfFile)
    {
        Logger::logMessage(0, L"ThreadControllerQuorlog::process() END");
        return false;
    }
    if (result < 0)
    {
        // Only a good read or reset clears this flag. Error, rewind, error ends the run; error,
        // rewind, good record, error rewinds again.
        if (m_justRewound)
        {
            Logger::logMessage(0, "%s in line:%d the log cannot be read from its start either: %d",
                               __PRETTY_FUNCTION__, __LINE__, result);
            return false;
        }
        Logger::logMessage(0, L"ThreadControllerQuorlog::process start again");
        m_reader->restart();
        m_justRewound = true;
    }
    else
    {
        m_justRewound = false;
        postPacket(m_packet, 0);
    }
    // After a rewind nothing was posted, and the pause goes by m_packet as the failed read left
    // it.
    const int pause = m_packet.getType() == Voru::REALTIME ? kPauseFrameMs : kPauseOtherMs;
    m_lastPause = pause;
    wxMilliSleep(static_cast<unsigned long>(pause));
    return true;
}

void ThreadControllerQuorlog::postPacket(const VORUPacket& packet, int)
{
    if (m_target == nullptr)
        return;
    InputEvent event(0);
    event.setPacket(packet);
    // Queues a clone, so the local event may go out of scope before the target handles it.
    m_target->AddPendingEvent(event);
}
