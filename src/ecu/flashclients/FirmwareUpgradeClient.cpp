#include "ecu/flashclients/FirmwareUpgradeClient.h"

#include "ecu/ecuclients/SessionAnswer.h"
#include "foundation/events/GeneralEvent.h"

#include <wx/event.h>

const char* const FirmwareUpgradeClient::kSessionPattern = "(v)(\\d{1})(.)(\\d{1})(.{21})";

FirmwareUpgradeClient::FirmwareUpgradeClient(wxEvtHandler* handler, int eventId, int graceCount)
    : m_step(STEP_SEND),
      m_result(RESULT_ERROR),
      m_graceCount(graceCount),
      m_handler(handler),
      m_eventId(eventId),
      m_session(kSessionPattern)
{
}

void FirmwareUpgradeClient::write(uint8_t* buffer, int& length)
{
    if (m_step != STEP_SEND)
        return;
    buffer[0] = 's';
    buffer[1] = 'K';
    length = 2;
    m_timer.start(kAnswerTimeoutMs);
    m_step = STEP_COLLECT;
}

void FirmwareUpgradeClient::read(uint8_t* data, int length)
{
    if (m_step != STEP_COLLECT)
        return;
    if (m_timer.isExpired())
    {
        // The grace passes drop what comes in them; "sK" is not asked again.
        if (m_graceCount >= 2)
        {
            --m_graceCount;
            return;
        }
        m_graceCount = 0;
        m_result = RESULT_TIMEOUT;
        m_step = STEP_DONE;
        return;
    }
    if (length > 0 && m_session.push(static_cast<char>(data[0])))
    {
        m_result = RESULT_OK;
        m_step = STEP_DONE;
    }
}

bool FirmwareUpgradeClient::isFinished()
{
    return m_step == STEP_DONE;
}

void FirmwareUpgradeClient::finish()
{
    GeneralEvent event(m_eventId);
    event.setText(SessionAnswer::resultText(m_result));
    SessionAnswer::fill(event, m_session);
    if (m_handler)
        m_handler->AddPendingEvent(event);
}

void FirmwareUpgradeClient::OnTimeout()
{
    m_result = RESULT_TIMEOUT;
    m_step = STEP_DONE;
}
