#pragma once

#include "foundation/platform/InputWait.h"

#include <wx/string.h>

// The one interface through which bytes go to and come from a device (ECU, Orbel display,
// GPS receiver, AiM dash), whatever the port behind it. Every operation runs to completion
// on the calling thread, and one thread drives a port at a time.
//
// Failures a caller must handle arrive as SerialException: SP_CANNOT_OPEN from open (and
// from the serial kinds' implicit open), SP_WRITE_ERROR from a short serial write. Reads never
// throw; they return the byte count, 0 when nothing came.
class CommunicationBase
{
public:
    CommunicationBase();
    virtual ~CommunicationBase();

    CommunicationBase(const CommunicationBase&) = delete;
    CommunicationBase& operator=(const CommunicationBase&) = delete;

    virtual int sendText(const wxString& text);
    virtual int sendCString(const char* text);
    // Sends exactly these bytes; returns how many went out.
    virtual int SendString(const char* data, int length) = 0;
    // Pieces of chunkSize bytes through SendString; the sum of what they sent. It stops after
    // a piece that went out short, so the device never sees a stream with a hole in it.
    virtual int sendChunked(const char* data, unsigned length, unsigned chunkSize);
    // Never waits: what is waiting (at most maxLength), 0 when nothing is, negative on a port
    // error. The exchange driver polls this one byte at a time.
    virtual int readAvailable(char* buffer, unsigned maxLength) = 0;
    // The idle wait of a client between two reads: until input waits, ms run out or another
    // thread calls interruptWait; true when input waits. A port that cannot watch its input
    // pauses at most 1 ms, so its client looks again as often as it always did.
    virtual bool waitForInput(int ms);
    // Ends the current or the next waitForInput at once; any thread, never blocks.
    virtual void interruptWait();
    // At most length bytes within the port's own time-out.
    virtual int read(char* buffer, unsigned length) = 0;
    // read() for the missing rest until length bytes are in or maxIdlePasses reads came back
    // empty, with 1 ms after each empty one; 0 or less means a single read.
    virtual int readFully(char* buffer, unsigned length, int maxIdlePasses);
    virtual void setBaudRate(int baud) = 0;
    // -1 for a port without a baud rate (TCP).
    virtual int getBaudRate() = 0;
    // A name for messages.
    virtual wxString getPortName() = 0;
    // byteCount (1 to 4) bytes, most significant first.
    virtual int sendNumber(unsigned value, int byteCount);
    // Two bytes, the high one first.
    virtual int sendWord(unsigned short value);
    // Returns 0; throws SerialException(SP_CANNOT_OPEN) when the port cannot be opened.
    virtual int open() = 0;
    // Closing a closed port does nothing; a closed port can be opened again.
    virtual void close() = 0;
    // Discards waiting input.
    virtual int purge() = 0;
    virtual bool isOpen() = 0;

    // One command and its answer: purge, pause, send, pause, read. The answer text holds the
    // bytes read as ISO 8859-1, or "INVALID" (and false) when fewer than minLength came.
    bool getAnswer(const char* command, unsigned answerLength, unsigned minLength, int maxIdlePasses,
                   wxString& answer);

    static constexpr unsigned kBufferSize = 256;

protected:
    unsigned char m_buffer[kBufferSize];
    InputWait m_inputWait;
};
