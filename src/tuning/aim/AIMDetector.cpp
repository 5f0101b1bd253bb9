/*
 * Turns channel packets into AiM frames and frames back into packets. The event handler queues
 * outgoing frames under a mutex until write takes the whole queue, while read feeds the first byte
 * of each call to the frame parser. A good frame becomes the last payload and, if the channel
 * filter lets it pass, goes to the target. A long run of empty reads makes isFinished report the
 * end, and finish then posts the timeout text.
 */
#include "tuning/aim/AIMDetector.h"

#include "tuning/aim/AIMDetectorEvent.h"
#include "tuning/aim/AIMFrame.h"
#include "tuning/aim/aimChannelFilter.h"
#include "foundation/common/Logger.h"
#include "tuning/aim/voruPacketToAIMFrame.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"

#include <wx/utils.h>

#include <cstring>

AIMDetector::AIMDetector(wxEvtHandler* target)
    : m_finished(0), m_target(target), m_txLength(0), m_fsm(new FSMAIM), m_emptyReads(0), m_lastPayload{0, 0, 0}
{
    std::memset(m_txBuff, 0, sizeof(m_txBuff));
    m_timeout = kEmptyReadLimit;
    Bind(wxEVT_INPUT, &AIMDetector::OnVORUInputEvent, this);
}

AIMDetector::~AIMDetector()
{
    delete m_fsm;
}

void AIMDetector::OnVORUInputEvent(InputEvent& event)
{
    const VORUPacket packet(event.getPacket());
    uint8_t frame[AIMFrame::WIRE_SIZE];
    if (!voruPacketToAIMFrame(packet, frame))
        return;
    std::lock_guard<std::mutex> lock(m_txMutex);
    // A frame that does not fit whole is dropped, so the queue holds complete frames: 51 of them
    // take 255 bytes, and a 52nd would need 260.
    if (m_txLength + AIMFrame::WIRE_SIZE > kTxBufferSize)
    {
        Logger::logMessage(0, "AIMDetector::OnVORUInputEvent m_txBuff is full!!!");
        return;
    }
    std::memcpy(m_txBuff + m_txLength, frame, sizeof(frame));
    m_txLength += AIMFrame::WIRE_SIZE;
}

int AIMDetector::getQueuedBytes()
{
    std::lock_guard<std::mutex> lock(m_txMutex);
    return m_txLength;
}

void AIMDetector::write(uint8_t* buffer, int& length)
{
    std::lock_guard<std::mutex> lock(m_txMutex);
    if (m_txLength <= 0)
        return;
    std::memcpy(buffer, m_txBuff, static_cast<size_t>(m_txLength));
    length = m_txLength;
    m_txLength = 0;
}

void AIMDetector::read(uint8_t* data, int length)
{
    if (length <= 0)
    {
        ++m_emptyReads;
        wxMilliSleep(kEmptyReadSleepMs);
        // The 41st empty read in a row ends the client, after at least 82 ms of sleeping here.
        if (m_emptyReads > m_timeout)
            m_finished = kFinished;
        return;
    }
    m_emptyReads = 0;
    const int result = m_fsm->parse(data[0]);
    if (result == FSMAIM::FSM_AIM_CHECKSUM_ERROR)
    {
        Logger::logMessage(0, "AIMDetector::read frame of channel %d dropped: checksum error",
                           static_cast<int>(m_fsm->m_frame.channel));
        return;
    }
    if (result != FSMAIM::FSM_AIM_FRAME_OK)
        return;

    const AIMFrame& frame = m_fsm->m_frame;
    m_lastPayload[0] = frame.channel;
    m_lastPayload[1] = static_cast<uint8_t>(frame.value >> 8);
    m_lastPayload[2] = static_cast<uint8_t>(frame.value & 0xFF);
    // The payload was stored before this test, so getLastPayload also shows channels the filter
    // holds back.
    if (!aimChannelFilter::passes(frame.channel))
        return;
    InputEvent event(0);
    event.setPacket(VORUPacket(0, Voru::AIM_CHANNEL, 3, m_lastPayload));
    if (m_target)
        m_target->ProcessEvent(event);
}

bool AIMDetector::isFinished()
{
    return m_finished == kFinished;
}

void AIMDetector::finish()
{
    if (m_finished != kFinished || !m_target)
        return;
    AIMDetectorEvent event(0);
    event.setText(kTimeoutText);
    m_target->AddPendingEvent(event);
}
