/*
 * Stands between a caller and a real port and turns the bytes of both directions into lines held
 * in memory by a wxTextFile. Received bytes gather in m_pendingRead until a full line, a send, a
 * close, flushReadLine or the destructor moves them to the log, which keeps the order of the
 * exchange. writeLog then puts the whole text on disk. One recursive mutex guards the lines and
 * the pending text, while calls to the wrapped port run outside it.
 */
#include "ecu/eculink/CommunicationLogger.h"

#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/platform/CheckedTextConv.h"

#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/textfile.h>

#include <cctype>
#include <string>

namespace
{
// The password check sends the password as four hexadecimal digits and a full stop.
bool isPasswordCommand(const char* data, int length)
{
    if (length != 5 || data[4] != '.')
        return false;
    for (int i = 0; i < 4; ++i)
    {
        // The cast matters: isxdigit is undefined for a negative char, which a byte above 127 can
        // be.
        if (!std::isxdigit(static_cast<unsigned char>(data[i])))
            return false;
    }
    return true;
}
}

CommunicationLogger::CommunicationLogger(CommunicationBase* inner, const wxString& fileName)
    : m_inner(inner),
      m_fileName(fileName),
      m_logFile(new wxTextFile(fileName)),
      m_writable(true),
      m_lineLimit(kLineLimit),
      m_flushTimer(this)
{
    // wxTextFile::Open needs a file that exists, so a missing one is first created empty.
    if (wxFileName::FileExists(fileName))
        m_writable = m_logFile->Open(CheckedTextConv(CheckedTextConv::Mode::Auto));
    else
    {
        wxString reason = "cannot open it";
        m_writable = FileHelper::writeAtomically(fileName, "", 0, &reason) &&
                     m_logFile->Open(CheckedTextConv(CheckedTextConv::Mode::Auto));
        if (!m_writable)
            Logger::log(Logger::LEVEL_ERROR, "CommunicationLogger cannot create " + fileName + ": " + reason);
    }
    Bind(wxEVT_TIMER, &CommunicationLogger::onFlushTimer, this, m_flushTimer.GetId());
}

CommunicationLogger::~CommunicationLogger()
{
    // No tick may arrive while the members it uses are being taken down.
    m_flushTimer.Stop();
    // The wrapped port is owned here, so nobody else may delete it.
    delete m_inner;
    Logger::logMessage(0, "%s", __PRETTY_FUNCTION__);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // The last words of the device belong in the log too.
        if (!m_pendingRead.empty())
            flushReadLineLocked();
    }
    writeLog();
    // Close drops the lines in memory without saving them, so writeLog has to come first.
    m_logFile->Close();
    delete m_logFile;
}

// Gives four characters for a control byte and one for any other: 13 becomes "<0D>", 65 becomes
// "A".
wxString CommunicationLogger::formatByte(unsigned char byte)
{
    if (byte < 32)
        return wxString::Format("<%02X>", byte);
    // The character with the byte's code: ISO 8859-1.
    return wxString(wxUniChar(static_cast<unsigned int>(byte)));
}

void CommunicationLogger::addLine(const wxString& line)
{
    m_logFile->AddLine(line);
}

void CommunicationLogger::flushReadLine()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    flushReadLineLocked();
}

// The caller holds m_mutex. Clearing the pending text here is what keeps a byte from being logged
// twice.
void CommunicationLogger::flushReadLineLocked()
{
    addLine("[R] - " + m_pendingRead);
    addLine(wxEmptyString);
    m_pendingRead.clear();
}

bool CommunicationLogger::writeLog()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_writable)
        return false;
    // The file is replaced as a whole, so the text is rebuilt from every line, those read from an
    // earlier log included.
    wxString text;
    for (size_t i = 0; i < m_logFile->GetLineCount(); ++i)
        text << m_logFile->GetLine(i) << wxTextFile::GetEOL();
    // The buffer has to live until the write is done, and its length counts bytes, not characters:
    // 0xE9 is one character in the log but two bytes in UTF-8.
    const wxScopedCharBuffer bytes = text.utf8_str();
    wxString reason;
    if (FileHelper::writeAtomically(m_fileName, bytes.data(), bytes.length(), &reason))
        return true;
    Logger::log(Logger::LEVEL_ERROR, "CommunicationLogger::writeLog() cannot write " + m_fileName + ": " + reason);
    return false;
}

void CommunicationLogger::onFlushTimer(wxTimerEvent& /*event*/)
{
    writeLog();
}

int CommunicationLogger::SendString(const char* data, int length)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // What came before this send must stand above it in the log.
        if (!m_pendingRead.empty())
            flushReadLineLocked();
        wxString text;
        // Only the logged text is masked; the wrapped port still gets the real bytes from data.
        if (isPasswordCommand(data, length))
        {
            text = "****.";
        }
        else
        {
            for (int i = 0; i < length; ++i)
                text << formatByte(static_cast<unsigned char>(data[i]));
        }
        addLine("[W] - " + text);
        addLine(wxEmptyString);
    }
    // Sent after the lock is released, so a slow port does not hold up the flush timer. The line
    // is already in the log, whatever the send returns.
    return m_inner->SendString(data, length);
}

bool CommunicationLogger::waitForInput(int ms)
{
    return m_inner->waitForInput(ms);
}

void CommunicationLogger::interruptWait()
{
    m_inner->interruptWait();
}

int CommunicationLogger::readAvailable(char* buffer, unsigned maxLength)
{
    // Read before taking the lock, for the same reason as in SendString. A result of zero or less
    // skips the loop and is handed back unchanged.
    const int result = m_inner->readAvailable(buffer, maxLength);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (int i = 0; i < result; ++i)
    {
        const wxString text = formatByte(static_cast<unsigned char>(buffer[i]));
        // The test counts the whole text of the byte, so a code is never split between lines. With
        // 124 characters pending, "A" makes 125 and stays, but "<0D>" would make 128 and starts
        // the next line.
        if (m_pendingRead.length() + text.length() < m_lineLimit)
        {
            m_pendingRead << text;
            continue;
        }
        flushReadLineLocked();
        m_pendingRead = text;
    }
    return result;
}

void CommunicationLogger::close()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_pendingRead.empty())
            flushReadLineLocked();
        addLine("[CLOSED]");
    }
    // Written before the wrapped port closes, so the log is on disk even if that close hangs.
    writeLog();
    m_inner->close();
}

int CommunicationLogger::sendText(const wxString& text)
{
    // The wrapped port does its own sending from here on and does not come back through SendString
    // above, so these bytes leave no line.
    return m_inner->sendText(text);
}

int CommunicationLogger::sendCString(const char* text)
{
    return m_inner->sendCString(text);
}

int CommunicationLogger::sendChunked(const char* data, unsigned length, unsigned chunkSize)
{
    return m_inner->sendChunked(data, length, chunkSize);
}

int CommunicationLogger::read(char* buffer, unsigned length)
{
    return m_inner->read(buffer, length);
}

int CommunicationLogger::readFully(char* buffer, unsigned length, int maxIdlePasses)
{
    return m_inner->readFully(buffer, length, maxIdlePasses);
}

void CommunicationLogger::setBaudRate(int baud)
{
    m_inner->setBaudRate(baud);
}

int CommunicationLogger::getBaudRate()
{
    return m_inner->getBaudRate();
}

wxString CommunicationLogger::getPortName()
{
    return m_inner->getPortName();
}

int CommunicationLogger::sendNumber(unsigned value, int byteCount)
{
    return m_inner->sendNumber(value, byteCount);
}

int CommunicationLogger::sendWord(unsigned short value)
{
    return m_inner->sendWord(value);
}

int CommunicationLogger::open()
{
    return m_inner->open();
}

int CommunicationLogger::purge()
{
    return m_inner->purge();
}

bool CommunicationLogger::isOpen()
{
    return m_inner->isOpen();
}
