#include "ecu/eculink/CommunicationBase.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/common/StringHelper.h"

#include <wx/utils.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

CommunicationBase::CommunicationBase()
{
    std::memset(m_buffer, 0, sizeof(m_buffer));
}

CommunicationBase::~CommunicationBase() = default;

int CommunicationBase::sendText(const wxString& text)
{
    std::unique_ptr<char[]> bytes(StringHelper::toCString(text));
    return sendCString(bytes.get());
}

int CommunicationBase::sendCString(const char* text)
{
    return SendString(text, static_cast<int>(std::strlen(text)));
}

int CommunicationBase::sendChunked(const char* data, unsigned length, unsigned chunkSize)
{
    if (chunkSize == 0)
        chunkSize = length;
    int sent = 0;
    for (unsigned position = 0; position < length; position += chunkSize)
    {
        const int piece = static_cast<int>(std::min(chunkSize, length - position));
        const int result = SendString(data + position, piece);
        if (result > 0)
            sent += result;
        if (result < piece)
            break;
    }
    return sent;
}

int CommunicationBase::readFully(char* buffer, unsigned length, int maxIdlePasses)
{
    if (length == 0)
        return 0;
    unsigned total = 0;
    int idle = 0;
    do
    {
        const int n = read(buffer + total, length - total);
        if (n > 0)
        {
            total += static_cast<unsigned>(n);
            continue;
        }
        ++idle;
        wxMilliSleep(1);
    } while (total < length && idle < maxIdlePasses);
    return static_cast<int>(total);
}

bool CommunicationBase::waitForInput(int ms)
{
    m_inputWait.wait(-1, std::min(ms, 1));
    return false;
}

void CommunicationBase::interruptWait()
{
    m_inputWait.wake();
}

int CommunicationBase::sendNumber(unsigned value, int byteCount)
{
    const int size = byteCount >= 1 && byteCount <= 3 ? byteCount : 4;
    unsigned char bytes[4];
    Math::putBigEndian(static_cast<int>(value), bytes, size);
    return SendString(reinterpret_cast<const char*>(bytes), size);
}

int CommunicationBase::sendWord(unsigned short value)
{
    const char bytes[2] = {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
    return SendString(bytes, 2);
}

bool CommunicationBase::getAnswer(const char* command, unsigned answerLength, unsigned minLength,
                                  int maxIdlePasses, wxString& answer)
{
    answerLength = std::min(answerLength, kBufferSize);
    purge();

    // A port without a baud rate reports -1, which as an unsigned divisor gives no pause.
    const uint32_t commandLength = static_cast<uint32_t>(std::strlen(command));
    const uint32_t baud = static_cast<uint32_t>(getBaudRate());
    const uint32_t delay = baud == 0 ? 0 : (answerLength + 50u * commandLength) * 10000u / baud;

    wxMilliSleep(delay);
    SendString(command, static_cast<int>(commandLength));
    wxMilliSleep(delay);

    const int length = readFully(reinterpret_cast<char*>(m_buffer), answerLength, maxIdlePasses);
    Logger::logMessage(0, "CommunicationBase::getAnswer() len:%i", length);
    if (length < static_cast<int>(minLength))
    {
        answer = "INVALID";
        return false;
    }
    if (length > 25)
        Logger::logMessage(0, "CommunicationBase::getAnswer(): %02X, %02X", m_buffer[24], m_buffer[25]);
    answer = wxString(reinterpret_cast<const char*>(m_buffer), wxConvISO8859_1, static_cast<size_t>(length));
    return true;
}
