#include "ecu/flashclients/FirmwareVerifier.h"

#include "foundation/common/DeviceKind.h"
#include "foundation/common/Logger.h"
#include "ecu/eculink/TimeoutListener.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "formats/filereaders/FirmwareData.h"
#include "ecu/flashclients/FirmwareVerifierListener.h"

#include <wx/utils.h>

#include <set>

namespace
{
const uint8_t kCarriageReturnByte = 0x0D;
}

FirmwareVerifier::FirmwareVerifier(FirmwareVerifierListener* listener, TimeoutListener* timeoutListener,
                                   FirmwareData* image)
    : m_listener(listener),
      m_timeoutListener(timeoutListener),
      m_image(image),
      m_step(STEP_SEND_ADDRESS),
      m_result(RESULT_NO_ANSWER),
      m_pageCount(image ? static_cast<unsigned>(image->getPageCount()) : 0),
      m_pageIndex(0),
      m_differences(0),
      m_answer{},
      m_answerLength(0)
{
    // Nothing to compare is no verify: it fails at once instead of passing.
    if (m_pageCount == 0)
    {
        Logger::logMessage(0, "%s in line:%d the image has no pages", __PRETTY_FUNCTION__, __LINE__);
        m_step = STEP_DONE;
        return;
    }
    m_finder.find(0);
    m_finder.find(1);
}

FirmwareVerifier::~FirmwareVerifier() = default;

void FirmwareVerifier::write(uint8_t* buffer, int& length)
{
    length = 0;
    if (m_step == STEP_SEND_ADDRESS)
    {
        sendAddress(buffer, length);
    }
    else if (m_step == STEP_SEND_CHECKSUM_REQUEST)
    {
        const char letter = m_image->getFormatKind() == FirmwareData::FORMAT_INTEL_HEX ? 'l' : 'C';
        buffer[0] = 'D';
        buffer[1] = static_cast<uint8_t>(letter);
        buffer[2] = static_cast<uint8_t>(letter);
        length = 3;
        m_answerLength = 0;
        m_timer.start(m_timeout);
        m_step = STEP_WAIT_CHECKSUM;
    }
}

void FirmwareVerifier::read(uint8_t* data, int length)
{
    if (m_step == STEP_DONE)
        return;
    if (length <= 0)
    {
        if (m_idleSleep > 0)
            wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
        if (m_timer.isExpired())
        {
            Logger::logMessage(0, "%s in line:%d TIMEDOUT in step %d", __PRETTY_FUNCTION__, __LINE__, m_step);
            end(RESULT_NO_ANSWER);
        }
        return;
    }
    if (m_step == STEP_WAIT_ADDRESS)
    {
        if (data[0] == kCarriageReturnByte)
        {
            m_step = STEP_SEND_CHECKSUM_REQUEST;
            return;
        }
        Logger::logMessage(0, "%s in line:%d unexpected answer: %02X", __PRETTY_FUNCTION__, __LINE__, data[0]);
        end(RESULT_NO_ANSWER);
    }
    else if (m_step == STEP_WAIT_CHECKSUM)
    {
        waitChecksum(data[0]);
    }
}

bool FirmwareVerifier::isFinished()
{
    return m_step == STEP_DONE;
}

void FirmwareVerifier::finish()
{
    if (m_result == RESULT_DONE)
        postEvent(EVENT_DONE);
    else if (m_result == RESULT_TOO_MANY_DIFFERENCES)
        postEvent(EVENT_TOO_MANY_DIFFERENCES);
    else if (m_timeoutListener)
        m_timeoutListener->OnTimeout();
}

void FirmwareVerifier::sendAddress(uint8_t* buffer, int& length)
{
    const unsigned int page = m_image->getPageNumberAt(m_pageIndex);
    const uint64_t address = m_image->getBootAddress(page);
    // A wrapped 16-bit address would compare another page with this one.
    if (address > FirmwareData::kMaxBootAddress)
    {
        Logger::logMessage(0, "%s in line:%d page %u has address %llu beyond the boot loader's reach",
                           __PRETTY_FUNCTION__, __LINE__, page, static_cast<unsigned long long>(address));
        end(RESULT_NO_ANSWER);
        return;
    }
    buffer[0] = 'A';
    buffer[1] = static_cast<uint8_t>(address >> 8);
    buffer[2] = static_cast<uint8_t>(address & 0xFF);
    length = 3;
    m_timer.start(m_timeout);
    m_step = STEP_WAIT_ADDRESS;
}

void FirmwareVerifier::waitChecksum(uint8_t byte)
{
    m_answer[m_answerLength++] = byte;
    if (m_answerLength < sizeof m_answer)
        return;
    m_answerLength = 0;

    const uint32_t deviceSum = (static_cast<uint32_t>(m_answer[0]) << 24) | (static_cast<uint32_t>(m_answer[1]) << 16) |
                               (static_cast<uint32_t>(m_answer[2]) << 8) | m_answer[3];
    const unsigned int page = m_image->getPageNumberAt(m_pageIndex);

    wxString calibration;
    if (m_image->getDeviceType() != kDeviceOrbel && m_pageIndex >= 1 && m_pageIndex <= 3)
    {
        const wxString name = m_finder.getFileForCheckSum(deviceSum);
        if (!name.empty() && m_finder.getPagesOfFile(name).count(m_pageIndex) != 0)
            calibration = name;
    }

    if (m_image->checkPageCheckSum(page, deviceSum))
    {
        postEvent(calibration.empty() ? EVENT_PAGE_COMPARED : EVENT_CALIBRATION_FOUND, calibration);
    }
    else if (!calibration.empty())
    {
        postEvent(EVENT_CALIBRATION_FOUND, calibration);
    }
    else
    {
        Logger::logMessage(0, "FirmwareVerifier::waitChecksum different checksum! idx: %i,%08X,%08X",
                           static_cast<int>(page), m_image->getPageCheckSum(page), deviceSum);
        ++m_differences;
        m_differingPages.push_back(page);
        if (m_differences > kDifferenceLimit)
        {
            end(RESULT_TOO_MANY_DIFFERENCES);
            return;
        }
        postEvent(EVENT_PAGE_COMPARED);
    }

    if (m_pageIndex + 1 < m_pageCount)
    {
        ++m_pageIndex;
        m_step = STEP_SEND_ADDRESS;
        return;
    }
    end(RESULT_DONE);
}

void FirmwareVerifier::postEvent(int code, const wxString& text)
{
    if (!m_listener)
        return;
    FirmwareVerifyEvent event(code);
    event.setPageCount(static_cast<int>(m_image->getPageCount()));
    event.setPageIndex(static_cast<int>(m_pageIndex));
    event.setMessage(text);
    // The passed-over differences travel with every event, so that a listener can tell a
    // clean verify from one that let pages through.
    event.setDifferences(static_cast<int>(m_differences));
    event.setDifferingPages(m_differingPages);
    m_listener->OnFirmwareVerifyEvent(event);
}

void FirmwareVerifier::end(int result)
{
    m_result = result;
    m_step = STEP_DONE;
}
