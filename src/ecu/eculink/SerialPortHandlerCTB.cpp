/*
 * Changes the base port's reading so that it waits for a full count and can report a failed line.
 * Both read methods open the line if needed and take the bytes buffered by the base first, which
 * keeps them in order. purge is built on read, so it empties that buffer too.
 */
#include "ecu/eculink/SerialPortHandlerCTB.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/SerialConfig.h"
#include "foundation/platform/PosixSerialPort.h"

namespace
{
const int kPurgePasses = 64;
const unsigned kPurgeChunk = 8;
}

SerialPortHandlerCTB::SerialPortHandlerCTB(SerialConfig* config)
    : SerialPortHandlerSFile(config, {"SerialPortHandlerCTB", "SerialPortHadlerCTB DTOR"})
{
    setBaudRate(config ? config->getBaudRate() : 0);
}

int SerialPortHandlerCTB::readAvailable(char* buffer, unsigned maxLength)
{
    open();
    if (maxLength == 0)
        return 0;
    if (!fillBuffer())
        return -1;
    return static_cast<int>(takeBuffered(buffer, maxLength));
}

int SerialPortHandlerCTB::read(char* buffer, unsigned length)
{
    open();
    const unsigned buffered = takeBuffered(buffer, length);
    if (buffered == length)
        return static_cast<int>(length);
    // The time-out is worked out for the whole length, even when part of it came from the buffer.
    const int rest = m_file->readAll(buffer + buffered, length - buffered, timeoutFor(length), true);
    return static_cast<int>(buffered) + rest;
}

void SerialPortHandlerCTB::setBaudRate(int baud)
{
    Logger::logMessage(0, "SerialPortHandlerCTB::setBaudRate: %i", baud);
    switch (baud)
    {
    case 4800:
    case 9600:
    case 19200:
    case 38400:
    case 57600:
    case 115200:
        storeBaudRate(baud);
        break;
    default:
        // A port without settings also ends here, because its constructor passes 0.
        storeBaudRate(19200);
        break;
    }
}

int SerialPortHandlerCTB::purge()
{
    char scratch[40];
    for (int pass = 0; pass < kPurgePasses; ++pass)
    {
        const int got = read(scratch, kPurgeChunk);
        // A short read means the input ran dry: two full passes and then 3 bytes give 2 * 8 + 3 =
        // 19.
        if (got < static_cast<int>(kPurgeChunk))
            return pass * static_cast<int>(kPurgeChunk) + got;
    }
    return -1;
}
