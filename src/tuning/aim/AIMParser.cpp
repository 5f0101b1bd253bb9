/*
 * Builds five-byte AiM frames from channel values and recovers such frames from a byte stream.
 * Outgoing frames wait in a queue that queueChannelFrame fills and tx empties, oldest first.
 * Incoming bytes run through a small state machine in parse, whose state sits in members between
 * calls. Empty reads passed to parse also serve as the clock for the set-state request.
 */
#include "tuning/aim/AIMParser.h"

#include "tuning/aim/AIMFrame.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"

#include <wx/event.h>

#include <cstring>

namespace
{
}

AIMParser::AIMParser(wxEvtHandler* eventTarget)
    : m_eventTarget(eventTarget),
      m_rxState(0),
      m_prevByte(0),
      m_rxSum(0),
      m_lastFrame{0, 0, 0, 0},
      m_setStateRequested(false),
      m_setStateDone(false),
      m_emptyReads(0)
{
    // The list owns its messages, so removing a node also frees the TxData in it.
    m_txQueue.DeleteContents(true);
}

AIMParser::~AIMParser()
{
    m_txQueue.Clear();
}

void AIMParser::queueChannelFrame(uint8_t channel)
{
    const auto found = m_channelValues.find(channel);
    if (found == m_channelValues.end())
        return;
    // Value 3000 (0x0BB8) on channel 13 goes out as 0D A3 0B B8 73: the sum is 0x173, cut to one
    // byte.
    const uint32_t value = static_cast<uint32_t>(found->second);
    uint8_t frame[AIMFrame::WIRE_SIZE];
    frame[0] = channel;
    frame[1] = AIMFrame::START_BYTE;
    frame[2] = static_cast<uint8_t>((value >> 8) & 0xFF);
    frame[3] = static_cast<uint8_t>(value & 0xFF);
    frame[4] = static_cast<uint8_t>(frame[0] + frame[1] + frame[2] + frame[3]);
    m_txQueue.Append(new TxData(frame, AIMFrame::WIRE_SIZE));
}

int AIMParser::tx(uint8_t* buffer, int* length)
{
    TxDataList::compatibility_iterator first = m_txQueue.GetFirst();
    if (!first)
        return 0;
    const TxData* message = first->GetData();
    const int count = message->len;
    // The buffer's size is not checked, so the caller must provide room for a whole frame. The
    // copy has to precede DeleteNode, which frees the message.
    std::memcpy(buffer, message->data, static_cast<size_t>(count));
    *length = count;
    m_txQueue.DeleteNode(first);
    return count;
}

int AIMParser::parse(const uint8_t* bytes, int count)
{
    if (count <= 0)
    {
        // From a counter of 0, ten empty reads raise it to 10 and the eleventh completes a pending
        // request. Reads that bring bytes leave the counter alone.
        if (m_emptyReads >= kEmptyReadsForSetState)
        {
            m_emptyReads = 0;
            if (m_setStateRequested)
            {
                m_setStateDone = true;
                m_setStateRequested = false;
            }
        }
        else
        {
            ++m_emptyReads;
        }
        return 0;
    }

    for (int i = 0; i < count; ++i)
    {
        const uint8_t b = bytes[i];
        // The marker counts only between frames; inside one, 0xA3 is an ordinary value or checksum
        // byte. The channel comes before the marker, hence the remembered previous byte.
        if (b == AIMFrame::START_BYTE && m_rxState == 0)
        {
            m_lastFrame[0] = m_prevByte;
            m_lastFrame[1] = m_lastFrame[2] = m_lastFrame[3] = 0;
            m_rxSum = static_cast<uint8_t>(m_prevByte + AIMFrame::START_BYTE);
            // The state is the number of frame bytes seen so far: 2 and 3 await the value bytes, 4
            // the checksum.
            m_rxState = 2;
            continue;
        }
        switch (m_rxState)
        {
        case 2:
        case 3:
            m_lastFrame[m_rxState - 1] = b;
            m_rxSum = static_cast<uint8_t>(m_rxSum + b);
            ++m_rxState;
            break;
        case 4:
            m_rxState = 0;
            // A bad sum drops the frame; the next marker starts over.
            if (b != m_rxSum)
                break;
            m_lastFrame[3] = b;
            if (m_eventTarget)
            {
                InputEvent event(0);
                // The packet carries channel, value high and value low; the checksum has done its
                // work and stays behind.
                event.setPacket(VORUPacket(0, Voru::AIM_CHANNEL, 3, m_lastFrame));
                // The event is cloned into the target's queue, so the local one may go out of
                // scope and the target handles it later.
                m_eventTarget->AddPendingEvent(event);
            }
            break;
        default:
            m_prevByte = b;
            break;
        }
    }
    return 0;
}

int AIMParser::getDeviceMode() const
{
    return ECUInfo::Aim;
}

// Drops a pending request along with the result, whereas clearSetStateDone clears the result
// alone.
void AIMParser::resetSetState()
{
    m_setStateRequested = false;
    m_setStateDone = false;
}

void AIMParser::requestSetState()
{
    m_setStateRequested = true;
}

void AIMParser::clearSetStateDone()
{
    m_setStateDone = false;
}
