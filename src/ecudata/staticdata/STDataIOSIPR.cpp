/*
 * Turns each request into a newly allocated command for the receiver and returns the answer of
 * tryRequest(), so true speaks of the request, not of an ECU reply.
 */
#include "ecudata/staticdata/STDataIOSIPR.h"

#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecu/eculink/ReadPageCommand.h"
#include "ecu/eculink/WritePageCommand.h"

#include <cstdint>

STDataIOSIPR::STDataIOSIPR(CommandRequestBase& receiver) : m_receiver(receiver)
{
}

bool STDataIOSIPR::readAllPages()
{
    return m_receiver.tryRequest(new ReadAllPageCommand);
}

void STDataIOSIPR::idle()
{
}

bool STDataIOSIPR::burn()
{
    return m_receiver.tryRequest(new BurnCommand);
}

bool STDataIOSIPR::writeByte(int page, int offset, int value)
{
    // Only the low byte is sent: 300 goes out as 44, -1 as 255.
    return m_receiver.tryRequest(new WritePageCommand(page, offset, static_cast<uint8_t>(value & 0xFF)));
}

bool STDataIOSIPR::readPage(int page)
{
    return m_receiver.tryRequest(new ReadPageCommand(page));
}
