#include "ecu/flashclients/BootLoaderUpgradeClient.h"

#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/ecuclients/BootStateDetector.h"
#include "ecu/ecuclients/SessionAnswer.h"
#include "ecu/eculink/ECUInfo.h"
#include "foundation/events/GeneralEvent.h"
#include "ecu/flashclients/FirmwareUpgradeClient.h"

#include <wx/event.h>

#include <cstring>

namespace
{
void logAt(const char* signature, int line, const wxString& text = wxString())
{
    Logger::log(0, wxString(signature) + wxString::Format(" in line:%d ", line) + text);
}
}

BootLoaderUpgradeClient::BootLoaderUpgradeClient(wxEvtHandler* handler, int eventId, int mode, int attempts)
    : m_mode(mode),
      m_step(mode == MODE_ZERO_PAGE ? STEP_SEND_ZERO_PAGE : STEP_SEND_MX2),
      m_result(RESULT_ERROR),
      m_attempts(attempts),
      m_handler(handler),
      m_eventId(eventId),
      m_detector(nullptr),
      m_session(FirmwareUpgradeClient::kSessionPattern)
{
}

BootLoaderUpgradeClient::~BootLoaderUpgradeClient()
{
    delete m_detector;
}

void BootLoaderUpgradeClient::put(uint8_t* buffer, int& length, const char* text)
{
    length = static_cast<int>(std::strlen(text));
    std::memcpy(buffer, text, static_cast<size_t>(length));
}

void BootLoaderUpgradeClient::write(uint8_t* buffer, int& length)
{
    switch (m_step)
    {
    case STEP_SEND_ZERO_PAGE:
        put(buffer, length, "DzP");
        m_timer.start(kShortTimeoutMs);
        m_step = STEP_WAIT_ZERO_PAGE;
        break;
    case STEP_SEND_MX2:
        put(buffer, length, "mx2");
        m_timer.start(kShortTimeoutMs);
        m_step = m_mode == MODE_CHECK ? STEP_START_DETECTION : STEP_SEND_SESSION;
        break;
    case STEP_SEND_SESSION:
        put(buffer, length, "sK");
        m_timer.start(kSessionTimeoutMs);
        m_step = STEP_COLLECT_SESSION;
        break;
    case STEP_DETECTING:
        if (m_detector)
            m_detector->write(buffer, length);
        break;
    default:
        break;
    }
}

void BootLoaderUpgradeClient::read(uint8_t* data, int length)
{
    switch (m_step)
    {
    case STEP_WAIT_ZERO_PAGE:
        if (m_timer.isExpired())
        {
            m_result = RESULT_TIMEOUT;
            m_step = STEP_DONE;
        }
        else if (length > 0 && data[0] == '\r')
        {
            m_result = RESULT_OK;
            m_step = STEP_DONE;
        }
        else if (length > 0 && data[0] == '\n')
        {
            m_result = RESULT_ERROR;
            m_step = STEP_DONE;
        }
        break;
    case STEP_START_DETECTION:
        delete m_detector;
        m_detector = new BootStateDetector(this, this, false);
        m_detector->m_timeout = kDetectorTimeoutMs;
        m_detector->m_interWriteDelay = kDetectorWriteDelayMs;
        m_step = STEP_DETECTING;
        break;
    case STEP_COLLECT_SESSION:
        if (m_timer.isExpired())
        {
            if (m_attempts > 0)
                --m_attempts;
            if (m_attempts > 0)
            {
                m_step = STEP_SEND_MX2;
            }
            else
            {
                m_result = RESULT_TIMEOUT;
                m_step = STEP_DONE;
            }
        }
        else if (length > 0 && m_session.push(static_cast<char>(data[0])))
        {
            m_result = RESULT_OK;
            m_step = STEP_DONE;
        }
        break;
    case STEP_DETECTING:
        waitClient(data, length);
        break;
    default:
        break;
    }
}

bool BootLoaderUpgradeClient::isFinished()
{
    return m_step == STEP_DONE;
}

void BootLoaderUpgradeClient::finish()
{
    GeneralEvent event(m_eventId);
    event.setText(SessionAnswer::resultText(m_result));
    if (m_mode == MODE_SESSION)
        SessionAnswer::fill(event, m_session);
    if (m_handler)
        m_handler->AddPendingEvent(event);
}

void BootLoaderUpgradeClient::waitClient(uint8_t* data, int length)
{
    if (!m_detector)
        return;
    m_detector->read(data, length);
    if (m_detector->isFinished())
    {
        logAt("void BootLoaderUpgradeClient::waitClient()", 256);
        // Calls exactly one of the two listener operations, which end the exchange.
        m_detector->finish();
    }
}

void BootLoaderUpgradeClient::OnBootStateDetected(const FirmwareInfo& info)
{
    const int reason = info.getBootloaderVersion();
    logAt("virtual void BootLoaderUpgradeClient::OnBootStateDetected()", 263, ECUInfo::bootloaderTypeToString(reason));
    if (reason == kPageLoader)
    {
        logAt("virtual void BootLoaderUpgradeClient::OnBootStateDetected()", 267);
        m_result = RESULT_OK;
    }
    else
    {
        logAt("virtual void BootLoaderUpgradeClient::OnBootStateDetected()", 273);
        m_result = RESULT_ERROR;
    }
    m_step = STEP_DONE;
}

void BootLoaderUpgradeClient::OnTimeout()
{
    m_result = RESULT_TIMEOUT;
    m_step = STEP_DONE;
}
