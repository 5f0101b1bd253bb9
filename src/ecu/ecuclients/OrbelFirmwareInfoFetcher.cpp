#include "ecu/ecuclients/OrbelFirmwareInfoFetcher.h"

#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FirmwareVersion.h"
#include "ecu/ecuclients/FirmwareInfoFetcherListener.h"
#include "ecu/eculink/LengthRecognizer.h"
#include "ecu/eculink/ResponseRecognizer.h"
#include "ecu/eculink/TimeoutListener.h"
#include "ecu/eculink/TxData.h"

#include <wx/string.h>
#include <wx/utils.h>

#include <chrono>
#include <cstring>

namespace
{
struct Step
{
    int state;
    uint8_t command[4];
    int commandLength;
    int answerLength;
};

const Step kSteps[] = {
    {OrbelFirmwareInfoFetcher::STATE_BYE, {'b', 'y', 'e'}, 3, 5},
    {OrbelFirmwareInfoFetcher::STATE_SIGNATURE, {'S', '.'}, 2, 22},
    {OrbelFirmwareInfoFetcher::STATE_MAN, {'M', 'a', 'n', '.'}, 4, 8},
    {OrbelFirmwareInfoFetcher::STATE_SERIAL, {'m', 'c', 'i', '.'}, 4, 12},
    {OrbelFirmwareInfoFetcher::STATE_NEW_SERIAL, {0x80, '.'}, 2, 12},
};

const Step* stepOf(int state)
{
    for (const Step& step : kSteps)
    {
        if (step.state == state)
            return &step;
    }
    return nullptr;
}
}

OrbelFirmwareInfoFetcher::OrbelFirmwareInfoFetcher(FirmwareInfoFetcherListener* listener,
                                                   TimeoutListener* timeoutListener, ECUInfo::EcuMode mode)
    : m_state(STATE_PAUSE),
      m_nextState(mode == ECUInfo::Man ? STATE_BYE : STATE_SIGNATURE),
      m_info(std::make_unique<FirmwareInfo>()),
      m_listener(listener),
      m_timeoutListener(timeoutListener),
      m_pauseStart(nowMs()),
      m_pauseLength(kPauseMs),
      m_serialFetched(false)
{
}

OrbelFirmwareInfoFetcher::~OrbelFirmwareInfoFetcher() = default;

int64_t OrbelFirmwareInfoFetcher::nowMs()
{
    // Monotonic, so a change of the system time neither cuts nor stretches a pause.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void OrbelFirmwareInfoFetcher::write(uint8_t* buffer, int& length)
{
    const Step* step = stepOf(m_state);
    if (!step)
        return;
    m_response = std::make_unique<ResponseRecognizer>(new TxData(step->command, step->commandLength),
                                                      new LengthRecognizer(step->answerLength), kEmptyReadLimit);
    std::memcpy(buffer, step->command, static_cast<size_t>(step->commandLength));
    length = step->commandLength;
    m_state = step->state + 1;
}

void OrbelFirmwareInfoFetcher::read(uint8_t* data, int length)
{
    if (m_state == STATE_PAUSE)
    {
        // Whatever the display still sends now belongs to no answer and is dropped.
        if (nowMs() - m_pauseStart >= m_pauseLength)
            m_state = m_nextState;
        if (length == 0)
            wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
        return;
    }
    if (m_state % 2 == 0 || m_state > STATE_NEW_SERIAL_ANSWER || !m_response)
        return;
    if (length > 0)
    {
        answerStep(data[0]);
        return;
    }
    wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
    m_response->countEmptyPoll();
    if (m_response->getEmptyPolls() >= kEmptyReadLimit)
    {
        Logger::logMessage(0, "%s in line:%d no answer in state %d", __PRETTY_FUNCTION__, __LINE__, m_state);
        m_state = STATE_FAILED;
    }
}

void OrbelFirmwareInfoFetcher::answerStep(uint8_t byte)
{
    if (m_response->push(static_cast<char>(byte)))
        answerComplete();
}

void OrbelFirmwareInfoFetcher::answerComplete()
{
    const std::unique_ptr<TxData> answer(m_response->getData());
    const uint8_t* bytes = answer ? answer->data : nullptr;
    const size_t count = answer && answer->data ? static_cast<size_t>(answer->len) : 0;
    switch (m_state)
    {
    case STATE_BYE_ANSWER:
        startPause(m_serialFetched ? STATE_DONE : STATE_SIGNATURE);
        break;
    case STATE_SIGNATURE_ANSWER:
    {
        // Device answers are ISO-8859-1 text; the version follows the last "v".
        const wxString text = count ? wxString(reinterpret_cast<const char*>(bytes), wxConvISO8859_1, count) : wxString();
        m_info->setSignature(text);
        m_info->setVersionString(text.AfterLast('v'));
        startPause(m_info->getVersion().m_minor < kNewSerialMinorVersion ? STATE_MAN : STATE_NEW_SERIAL);
        break;
    }
    case STATE_MAN_ANSWER:
        startPause(STATE_SERIAL);
        break;
    case STATE_SERIAL_ANSWER:
        m_info->setSerialNumberBytes(bytes, count);
        m_serialFetched = true;
        startPause(STATE_BYE);
        break;
    default:
        m_info->setSerialNumberBytes(bytes, count);
        startPause(STATE_DONE);
        break;
    }
}

void OrbelFirmwareInfoFetcher::startPause(int nextState)
{
    m_nextState = nextState;
    m_state = STATE_PAUSE;
    m_pauseStart = nowMs();
}

bool OrbelFirmwareInfoFetcher::isFinished()
{
    return m_state == STATE_DONE || m_state == STATE_FAILED;
}

void OrbelFirmwareInfoFetcher::finish()
{
    if (m_state == STATE_DONE && m_listener)
        m_listener->OnFirmwareInfoFetched(*m_info);
    else if (m_state == STATE_FAILED && m_timeoutListener)
        m_timeoutListener->OnTimeout();
}
