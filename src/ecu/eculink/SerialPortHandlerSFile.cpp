/*
 * Runs a serial line that opens itself on first use and passes its input through a small receive
 * buffer. Reads and writes call open, which throws a SerialException when the device cannot be
 * opened. readAvailable fills the buffer from the line and hands out as much as the caller has
 * room for; later reads take the rest before they touch the line again. The rate is kept apart
 * from the line, so it can be set while the port is closed.
 */
#include "ecu/eculink/SerialPortHandlerSFile.h"

#include "foundation/common/Logger.h"
#include "foundation/common/SerialException.h"
#include "ecu/eculink/SerialConfig.h"
#include "foundation/platform/PosixSerialPort.h"

#include <wx/strconv.h>

#include <algorithm>
#include <vector>

namespace
{
const int kOpenAttempts = 4;
// Every line opens at this rate first; also the rate the time-outs assume until one is set.
const int kOpeningBaudRate = 19200;
}

SerialPortHandlerSFile::SerialPortHandlerSFile(SerialConfig* config)
    : SerialPortHandlerSFile(config, {"SerialPortHandlerSFile", "SerialPortHandlerSFileSFile DTOR"})
{
    setBaudRate(config ? config->getBaudRate() : 0);
}

// Leaves the rate at 0 and sets no line up: a virtual call made here would not reach a derived
// class, so each class calls its own setBaudRate in its own constructor. Until a rate is set, the
// time-out factors are those of 19200: 0.625 ms for each byte and 6.25 ms on top.
SerialPortHandlerSFile::SerialPortHandlerSFile(SerialConfig* config, const LogNames& names)
    : m_file(new PosixSerialPort),
      m_baudRate(0),
      m_config(config),
      m_msPerByte(12000.0 / kOpeningBaudRate),
      m_msExtra(120000.0 / kOpeningBaudRate),
      m_names(names),
      m_rxBegin(0),
      m_rxEnd(0)
{
}

SerialPortHandlerSFile::~SerialPortHandlerSFile()
{
    Logger::log(Logger::LEVEL_MESSAGE, m_names.destructor);
    close();
    delete m_file;
}

int SerialPortHandlerSFile::open()
{
    if (!m_file)
    {
        m_file = new PosixSerialPort;
        Logger::logMessage(0, "%s::open() new instance!!", m_names.kind);
    }
    // Makes repeated calls cheap, as the read and write methods call open each time.
    if (m_file->isOpen())
        return 0;

    const char* device = m_config ? m_config->getDevicePath() : nullptr;
    const wxString path = device ? wxString(device, *wxConvFileName) : wxString();
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt)
    {
        if (m_file->open(path, kOpeningBaudRate))
            break;
    }
    if (!m_file->isOpen())
    {
        Logger::log(Logger::LEVEL_ERROR, wxString::Format("%s::open() the serial port \"%s\" cannot be opened: %s",
                                                          m_names.kind, getPortName(), m_file->getLastError()));
        throw SerialException(SerialException::SP_CANNOT_OPEN);
    }
    // The line has just been opened at the opening rate; a rate stored while it was closed takes
    // effect here.
    m_file->setBaudRate(m_baudRate);
    return 0;
}

void SerialPortHandlerSFile::close()
{
    // Bytes left over from this connection would otherwise be handed out as the start of the next
    // one's input.
    dropBuffered();
    if (m_file && m_file->isOpen())
        m_file->close();
}

bool SerialPortHandlerSFile::isOpen()
{
    return m_file && m_file->isOpen();
}

int SerialPortHandlerSFile::SendString(const char* data, int length)
{
    open();
    if (length <= 0)
        return 0;
    unsigned written = 0;
    // A write that took only part of the bytes counts as failed, so a normal return means the full
    // length was accepted.
    if (m_file->write(data, static_cast<unsigned>(length), written) && written == static_cast<unsigned>(length))
        return length;
    Logger::log(Logger::LEVEL_ERROR, wxString::Format("%s::SendString() WRITE FAILED!", m_names.kind));
    throw SerialException(SerialException::SP_WRITE_ERROR);
}

unsigned SerialPortHandlerSFile::takeBuffered(char* buffer, unsigned maxLength)
{
    // m_rxBegin must not pass m_rxEnd, as the difference is unsigned and would wrap to a huge
    // count.
    const unsigned n = std::min(maxLength, m_rxEnd - m_rxBegin);
    std::copy_n(m_rxBuffer + m_rxBegin, n, buffer);
    m_rxBegin += n;
    if (m_rxBegin == m_rxEnd)
        dropBuffered();
    return n;
}

bool SerialPortHandlerSFile::fillBuffer()
{
    // The line is read only once the buffer is used up, since a new read starts at the front and
    // would overwrite bytes not yet taken.
    if (m_rxEnd > m_rxBegin)
        return true;
    unsigned got = 0;
    const bool ok = m_file->read(m_rxBuffer, sizeof(m_rxBuffer), got);
    m_rxBegin = 0;
    m_rxEnd = got;
    return ok;
}

int SerialPortHandlerSFile::readAvailable(char* buffer, unsigned maxLength)
{
    open();
    if (maxLength == 0)
        return 0;
    // A failed line reads as nothing here; the waiting kind reports it.
    fillBuffer();
    return static_cast<int>(takeBuffered(buffer, maxLength));
}

bool SerialPortHandlerSFile::waitForInput(int ms)
{
    // Bytes in the buffer no longer show on the line, so waiting there could run out the time
    // although input is at hand.
    if (m_rxEnd > m_rxBegin)
        return true;
    // A closed line waits for the time alone; the client's next read opens it.
    return m_file->waitReadable(m_inputWait, m_file->isOpen() ? ms : std::min(ms, 1));
}

int SerialPortHandlerSFile::read(char* buffer, unsigned length)
{
    open();
    unsigned got = takeBuffered(buffer, length);
    if (got < length)
    {
        // Unlike the waiting kind, this takes a single read of the line, so the count may fall
        // short of the length asked for.
        unsigned more = 0;
        m_file->read(buffer + got, length - got, more);
        got += more;
    }
    return static_cast<int>(got);
}

void SerialPortHandlerSFile::setBaudRate(int baud)
{
    Logger::logMessage(0, "SerialPortHandlerSFile::setBaudRate: %i", baud);
    storeBaudRate(baud);
    Logger::logMessage(0, "SerialPortHandlerSFile::setBaudRate: %i", baud);
}

void SerialPortHandlerSFile::storeBaudRate(int baud)
{
    m_baudRate = baud;
    // No rate, no factors: the time-outs keep those of the rate the line runs at.
    if (baud > 0)
    {
        m_msPerByte = 12000.0 / baud;
        m_msExtra = 120000.0 / baud;
    }
    // On a closed port the rate is only stored, and open applies it.
    if (isOpen())
        m_file->setBaudRate(baud);
}

int SerialPortHandlerSFile::getBaudRate()
{
    return m_baudRate;
}

wxString SerialPortHandlerSFile::getPortName()
{
    return m_config ? m_config->getPortName() : wxString();
}

int SerialPortHandlerSFile::purge()
{
    dropBuffered();
    // The result is 1 for a purged line and 0 for a closed or failed one, not a number of bytes as
    // in the waiting kind.
    return isOpen() && m_file->purge() ? 1 : 0;
}

int SerialPortHandlerSFile::timeoutFor(unsigned count) const
{
    // Eight bytes at 9600 give 8 * 1.25 + 12.5 = 22.5, cut to 22 ms.
    return static_cast<int>(count * m_msPerByte + m_msExtra);
}

int SerialPortHandlerSFile::skip(unsigned count)
{
    std::vector<char> scratch(count + 32);
    // read is virtual, so in the waiting kind a skip waits up to the time-out for its bytes.
    return read(scratch.data(), count);
}

int SerialPortHandlerSFile::skipBlocks(unsigned count, int blocks)
{
    int dropped = 0;
    for (int block = 0; block < blocks; ++block)
    {
        const int got = skip(count);
        dropped += got;
        // A short block means the input ended: with a count of 8, one full block and then 5 bytes
        // return 13.
        if (got < static_cast<int>(count))
            return dropped;
    }
    // Each block came full, so more input may still follow; the caller gets -1 instead of the
    // number dropped.
    return -1;
}
