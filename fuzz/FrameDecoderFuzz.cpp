// Feeds arbitrary link bytes to the frame receivers and checks what they may deliver: only
// frames whose CRC holds, each of which encodes back to itself; and any payload encoded and
// received again comes back unchanged.
#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/eculink/Unescaper.h"
#include "ecu/triggerframes/TriggerFrame.h"
#include "ecu/triggerframes/TriggerFrameFSM.h"
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// Runs right after putByte has returned true, while the receiver still holds the frame it
// completed.
void checkDelivered(const TriggerFrameFSMCRC& receiver)
{
    const wxArrayInt& frame = receiver.getFrame();
    // The shortest frame is one payload byte plus two CRC bytes; the type is the last payload
    // byte, so in a frame of 5 it sits at index 2.
    fuzzCheck(frame.size() >= 3);
    fuzzCheck(TriggerFrameFSM::checkCRC(frame));
    fuzzCheck(receiver.getFrameType() == frame[frame.size() - 3]);
    // copyFrame is given no length, so the buffer must hold the whole frame, CRC included.
    std::vector<uint8_t> copy(frame.size());
    receiver.copyFrame(copy.data());
    for (size_t i = 0; i < frame.size(); ++i)
        fuzzCheck(frame[i] >= 0 && frame[i] <= 255 && copy[i] == frame[i]);

    // Re-encoding the payload gives a wire form that receives as the same frame.
    wxArrayInt payload(frame.begin(), frame.end() - 2);
    wxArrayInt wire;
    encodeFrame(payload, wire);
    TriggerFrameFSMCRC again;
    int delivered = 0;
    for (int b : wire)
        delivered += again.putByte(static_cast<uint8_t>(b)) ? 1 : 0;
    // The count catches a wire form that completes a frame early and then a second one, which
    // comparing the last frame alone could miss.
    fuzzCheck(delivered == 1 && again.getFrame() == frame);
}

void decodeStream(const uint8_t* data, size_t size)
{
    TriggerFrameFSMCRC receiver;
    TriggerFrameFSM plain;
    // These three outlive the single frame, so all frames decoded from one input are passed the
    // same variables.
    TriggerTimeMap times;
    int64_t offset = 0;
    int64_t last = 0;
    for (size_t i = 0; i < size; ++i)
    {
        if (receiver.putByte(data[i]))
            checkDelivered(receiver);
        else
            fuzzCheck(receiver.m_status != TriggerFrameFSMCRC::STATUS_OK);

        if (plain.putByte(data[i]))
        {
            TriggerFrame frame;
            const unsigned result = frame.addFrame(plain.getFrame());
            // A result up to 64 means the frame was decoded and its times can be appended;
            // anything else must be one of the RESULT_ codes.
            fuzzCheck(result <= 64 || (result >= TriggerFrame::RESULT_UNHANDLED_TYPE && result <= TriggerFrame::RESULT_EMPTY));
            if (result <= 64)
                frame.appendTimes(times, offset, last);
        }
    }
}

void unescapeStream(const uint8_t* data, size_t size)
{
    Unescaper unescaper;
    size_t out = 0;
    for (size_t i = 0; i < size; ++i)
    {
        uint8_t value = 0;
        out += unescaper.parse(data[i], value) ? 1 : 0;
    }
    const size_t dangling = unescaper.m_state == 1 ? 1 : 0;
    // Every input byte is accounted for: a plain byte gives one output, a valid escape pair one
    // output and one escaped count, a bad pair one error worth two bytes, and an escape cut off by
    // the end one dangling byte. One plain byte, one valid pair and one bad pair: 2 + 1 + 2 + 0 =
    // 5.
    fuzzCheck(out + static_cast<size_t>(unescaper.m_escapedCount) + 2 * static_cast<size_t>(unescaper.m_errorCount) +
              dangling ==
          size);
}

void roundTrip(const uint8_t* data, size_t size)
{
    // An empty payload has no type byte to put before the CRC.
    if (size == 0)
        return;
    wxArrayInt payload(data, data + size);
    wxArrayInt wire;
    encodeFrame(payload, wire);
    TriggerFrameFSMCRC receiver;
    int delivered = 0;
    for (size_t i = 0; i < wire.size(); ++i)
    {
        const bool done = receiver.putByte(static_cast<uint8_t>(wire[i]));
        delivered += done ? 1 : 0;
        // Only the end byte can end the frame.
        fuzzCheck(done == (i + 1 == wire.size()));
    }
    fuzzCheck(delivered == 1);
    const wxArrayInt& frame = receiver.getFrame();
    // The received frame keeps its two CRC bytes, so a payload of 3 comes back as 5.
    fuzzCheck(frame.size() == size + 2);
    for (size_t i = 0; i < size; ++i)
        fuzzCheck(frame[i] == data[i]);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    // The same bytes serve as wire data for the first two checks and as payload for the third;
    // each builds its own decoders, so nothing carries over.
    decodeStream(data, size);
    unescapeStream(data, size);
    roundTrip(data, size);
    return 0;
}
