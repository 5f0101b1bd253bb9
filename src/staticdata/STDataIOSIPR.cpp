/*
 * Wraps each static-data operation in a newly allocated command and passes it to the receiver
 * given at construction, returning the result of tryRequest unchanged. idle() does nothing here.
 */
#include "staticdata/STDataIOSIPR.h"

#include "eculink/BurnCommand.h"
#include "eculink/CommandRequestBase.h"
#include "eculink/ReadAllPageCommand.h"
#include "eculink/ReadPageCommand.h"
#include "eculink/WritePageCommand.h"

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
    // The mask keeps the low eight bits, so 300 goes out as 44 and -1 as 255.
    return m_receiver.tryRequest(new WritePageCommand(page, offset, static_cast<uint8_t>(value & 0xFF)));
}

bool STDataIOSIPR::readPage(int page)
{
    return m_receiver.tryRequest(new ReadPageCommand(page));
}
