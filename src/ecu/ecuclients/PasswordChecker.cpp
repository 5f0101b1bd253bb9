#include "ecu/ecuclients/PasswordChecker.h"

#include "foundation/config/DevicePassword.h"
#include "ecu/eculink/SerialRecognizer.h"

#include <wx/utils.h>

#include <cstring>

PasswordChecker::PasswordChecker(PasswordCheckerListener* listener)
    : m_listener(listener),
      m_state(STATE_SEND_PROBE),
      m_result(RESULT_NO_LOCK_ANSWER),
      m_lockAnswer(std::make_unique<RegExRecognizer>("BAD pw\r\n" + SerialRecognizer::kSerialPattern)),
      m_acceptance(std::make_unique<StringRecognizer>("pwOK")),
      m_emptyReads(0),
      m_bytesInWait(0)
{
}

PasswordChecker::~PasswordChecker() = default;

void PasswordChecker::write(uint8_t* buffer, int& length)
{
    if (m_state == STATE_SEND_PROBE)
    {
        buffer[0] = '.';
        length = 1;
        m_state = STATE_WAIT_LOCK_ANSWER;
    }
    else if (m_state == STATE_SEND_PASSWORD)
    {
        const wxScopedCharBuffer bytes = m_password.To8BitData();
        const size_t count = bytes.length() < 256 ? bytes.length() : 256;
        std::memcpy(buffer, bytes.data(), count);
        length = static_cast<int>(count);
        // Sent once; nothing needs it afterwards.
        m_password.clear();
        m_bytesInWait = 0;
        m_state = STATE_WAIT_ACCEPTANCE;
    }
}

void PasswordChecker::read(uint8_t* data, int length)
{
    if (m_state == STATE_WAIT_LOCK_ANSWER)
        readLockAnswer(data, length);
    else if (m_state == STATE_WAIT_ACCEPTANCE)
        readAcceptance(data, length);
}

bool PasswordChecker::budgetSpent()
{
    ++m_emptyReads;
    wxMilliSleep(static_cast<unsigned long>(m_idleSleep > 0 ? m_idleSleep : 0));
    return m_timeout <= 0 || m_emptyReads >= static_cast<unsigned>(m_timeout);
}

bool PasswordChecker::floodLimitReached()
{
    return ++m_bytesInWait >= kByteLimit;
}

void PasswordChecker::readLockAnswer(uint8_t* data, int length)
{
    if (length <= 0)
    {
        if (budgetSpent())
        {
            m_result = RESULT_NO_LOCK_ANSWER;
            m_state = STATE_DONE;
        }
        return;
    }
    if (!m_lockAnswer->push(static_cast<char>(data[0])))
    {
        if (floodLimitReached())
        {
            m_result = RESULT_REFUSED;
            m_state = STATE_DONE;
        }
        return;
    }
    m_serial = m_lockAnswer->getCaptured();
    wxString password;
    lookupDevicePassword(m_serial.Right(6), &password);
    if (password.empty())
    {
        m_result = RESULT_NO_PASSWORD;
        m_state = STATE_DONE;
        return;
    }
    m_password = password + ".";
    m_state = STATE_SEND_PASSWORD;
}

void PasswordChecker::readAcceptance(uint8_t* data, int length)
{
    if (length <= 0)
    {
        if (budgetSpent())
        {
            m_result = RESULT_REFUSED;
            m_state = STATE_DONE;
        }
        return;
    }
    if (m_acceptance->push(static_cast<char>(data[0])))
    {
        m_result = RESULT_ACCEPTED;
        m_state = STATE_DONE;
    }
    else if (floodLimitReached())
    {
        m_result = RESULT_REFUSED;
        m_state = STATE_DONE;
    }
}

bool PasswordChecker::isFinished()
{
    return m_state == STATE_DONE;
}

void PasswordChecker::finish()
{
    if (!m_listener)
        return;
    if (m_result == RESULT_NO_LOCK_ANSWER || m_result == RESULT_ACCEPTED)
        m_listener->OnDeviceNotProtected(m_serial);
    else
        m_listener->OnDeviceProtected(m_serial);
}
