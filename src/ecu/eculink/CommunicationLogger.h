#pragma once

#include "ecu/eculink/CommunicationBase.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <mutex>

class wxTextFile;

// A port that wraps another and records in a text file what goes through its SendString
// and readAvailable, byte by byte in readable form, and each close: "[W] - " lines for what
// was sent, "[R] - " lines of at most 127 characters for what came, each followed by an
// empty line, and "[CLOSED]". A byte below 32 reads as <0D> and so on. Everything else is
// passed on untraced. A diagnostic aid: the whole log stays in memory and the file is
// rewritten at each close, at each tick of the flush timer (when started) and at the end.
//
// An access password (four hexadecimal digits and "." in one send) is logged as "****.".
class CommunicationLogger : public wxEvtHandler, public CommunicationBase
{
public:
    // Takes the wrapped port. Lines of an existing file stay and new ones follow them.
    CommunicationLogger(CommunicationBase* inner, const wxString& fileName);
    ~CommunicationLogger() override;

    int SendString(const char* data, int length) override;
    int readAvailable(char* buffer, unsigned maxLength) override;
    // The wrapped port's own wait: it is the one that sees the input.
    bool waitForInput(int ms) override;
    void interruptWait() override;
    // Received text still pending goes into the log before the close line.
    void close() override;

    int sendText(const wxString& text) override;
    int sendCString(const char* text) override;
    int sendChunked(const char* data, unsigned length, unsigned chunkSize) override;
    int read(char* buffer, unsigned length) override;
    int readFully(char* buffer, unsigned length, int maxIdlePasses) override;
    void setBaudRate(int baud) override;
    int getBaudRate() override;
    wxString getPortName() override;
    int sendNumber(unsigned value, int byteCount) override;
    int sendWord(unsigned short value) override;
    int open() override;
    int purge() override;
    bool isOpen() override;

    // The pending received text as a line.
    void flushReadLine();
    void onFlushTimer(wxTimerEvent& event);
    static wxString formatByte(unsigned char byte);

    // Received text pending is always shorter than this.
    static constexpr unsigned kLineLimit = 128;

private:
    void addLine(const wxString& line);
    void flushReadLineLocked();
    // False when the file could not be written; the port goes on without it.
    bool writeLog();

    CommunicationBase* m_inner;
    wxString m_fileName;
    wxTextFile* m_logFile;
    // Off when an existing log could not be read: writing would replace it with less.
    bool m_writable;
    wxString m_pendingRead;
    unsigned m_lineLimit;
    wxTimer m_flushTimer;
    // The flush timer writes on the GUI thread while the port's thread adds lines.
    std::recursive_mutex m_mutex;
};
