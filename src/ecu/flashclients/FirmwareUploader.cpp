#include "ecu/flashclients/FirmwareUploader.h"

#include "foundation/common/DeviceKind.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/eculink/TimeoutListener.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "formats/filereaders/FirmwareData.h"
#include "ecu/flashclients/FirmwareUploaderListener.h"

#include <wx/utils.h>

namespace
{
const char* const kMarkerGuardKey = "/devices/markerPageGuard";
// Ours, for boot loaders built without a value of their own.
const uint8_t kBuiltInMarkerGuard[FirmwareUploader::kMarkerGuardLength] = {0xB7, 0x4D, 0x1E, 0xA3};

const uint8_t kCarriageReturn = 0x0D;
const uint8_t kChecksumRejected = 'N';
const uint8_t kEraseAgain = 'n';
} // namespace

TxData FirmwareUploader::readMarkerGuard(const ConfigBase* settings)
{
    wxString value;
    if (settings && settings->read(kMarkerGuardKey, value) && value.length() == 2 * kMarkerGuardLength)
    {
        uint8_t bytes[kMarkerGuardLength] = {};
        bool good = true;
        for (int i = 0; i < kMarkerGuardLength && good; ++i)
        {
            const unsigned char high = Math::hexDigitValue(value[2 * i]);
            const unsigned char low = Math::hexDigitValue(value[2 * i + 1]);
            good = high != 255 && low != 255;
            bytes[i] = static_cast<uint8_t>(high * 16 + low);
        }
        if (good)
            return TxData(bytes, kMarkerGuardLength);
    }
    // The value stays out of the log: it guards the boot loader.
    Logger::logMessage(0, "%s in line:%d %s is missing or not eight hex digits: using the built-in value",
                       __PRETTY_FUNCTION__, __LINE__, kMarkerGuardKey);
    return TxData(kBuiltInMarkerGuard, kMarkerGuardLength);
}

FirmwareUploader::FirmwareUploader(FirmwareUploaderListener* listener, TimeoutListener* timeoutListener,
                                   FirmwareData* image, int bootFileType)
    : m_listener(listener),
      m_timeoutListener(timeoutListener),
      m_image(image),
      m_step(STEP_FIRST_PAGE),
      m_pageIndex(0),
      m_eraseWaits(0),
      m_emptyReads(0),
      m_pageCommandSent(false),
      m_byteIndex(0),
      m_discardCount(0),
      m_discardLimit(0),
      m_markerEraseAttempts(0)
{
    // The page steps need a page: without one the upload fails at once, it does not pass.
    if (m_image == nullptr || m_image->getPageCount() == 0)
    {
        Logger::logMessage(0, "%s in line:%d the image has no pages", __PRETTY_FUNCTION__, __LINE__);
        m_step = STEP_FAILED;
        return;
    }
    // Refused before the erase: found on its way, such a page would stop the upload halfway.
    const int unreachable = m_image->firstPageBeyondBootReach();
    if (unreachable >= 0)
    {
        Logger::logMessage(0, "%s in line:%d page %d has address %llu beyond the boot loader's reach: nothing is sent",
                           __PRETTY_FUNCTION__, __LINE__, unreachable,
                           static_cast<unsigned long long>(m_image->getBootAddress(static_cast<unsigned>(unreachable))));
        m_step = STEP_FAILED;
        return;
    }
    m_pageIndex = m_image->isAscending() ? 0 : static_cast<int>(m_image->getPageCount()) - 1;

    if (m_image->getDeviceType() == kDeviceK5 && m_image->hasErasePreamble())
    {
        if (bootFileType == 4 || bootFileType == 5)
        {
            m_markerGuard = readMarkerGuard(getConfigFile(SETTINGS_PROGRAM));
            m_step = STEP_SEND_MARKER_ADDRESS;
        }
        else if (m_image->getFormatKind() == FirmwareData::FORMAT_INTEL_HEX)
        {
            m_step = STEP_SEND_ERASE;
        }
    }
    Logger::logMessage(0, "%s in line:%d pages: %u, %s, boot file: %d, first step: %d", __PRETTY_FUNCTION__, __LINE__,
                       static_cast<unsigned>(m_image->getPageCount()), m_image->getTypeName(), bootFileType, m_step);
}

FirmwareUploader::~FirmwareUploader() = default;

void FirmwareUploader::write(uint8_t* buffer, int& length)
{
    length = 0;
    switch (m_step)
    {
    case STEP_SEND_MARKER_ADDRESS:
        sendMarkerPageAddress(buffer, length);
        break;
    case STEP_SEND_MARKER_ERASE:
        sendEraseMarkerPage(buffer, length);
        break;
    case STEP_SEND_ERASE:
        sendErase(buffer, length);
        break;
    case STEP_SEND_BIG_ERASE:
        buffer[0] = 'E';
        length = 1;
        m_step = STEP_START_DISCARD;
        break;
    case STEP_FIRST_PAGE:
        sendFirstPageEvent();
        break;
    case STEP_SEND_PAGE_ADDRESS:
        sendPageAddress(buffer, length);
        break;
    case STEP_SEND_PAGE:
        sendPageData(buffer, length);
        break;
    default:
        break;
    }
}

void FirmwareUploader::read(uint8_t* data, int length)
{
    switch (m_step)
    {
    case STEP_WAIT_MARKER_ADDRESS:
        waitMarkerPageAddress(data, length);
        break;
    case STEP_WAIT_MARKER_ERASE:
        waitEraseMarkerPage(data, length);
        break;
    case STEP_WAIT_ERASE:
        waitErase(data, length);
        break;
    case STEP_START_DISCARD:
        wxMilliSleep(20);
        m_discardCount = 0;
        m_discardLimit = kDiscardPasses;
        m_step = STEP_DISCARD;
        break;
    case STEP_DISCARD:
        // Whatever the boot loader says while it erases is of no interest.
        if (++m_discardCount >= m_discardLimit)
            m_step = STEP_SEND_PAGE_ADDRESS;
        break;
    case STEP_WAIT_PAGE_ADDRESS:
        waitPageAddressOk(data, length);
        break;
    case STEP_WAIT_PAGE:
        waitSendPageOk(data, length);
        break;
    default:
        // Bytes during the page data and after the end are dropped.
        break;
    }
}

bool FirmwareUploader::isFinished()
{
    return m_step == STEP_DONE || m_step == STEP_FAILED;
}

void FirmwareUploader::finish()
{
    if (m_step == STEP_FAILED && m_timeoutListener)
        m_timeoutListener->OnTimeout();
}

void FirmwareUploader::sendMarkerPageAddress(uint8_t* buffer, int& length)
{
    buffer[0] = 'A';
    buffer[1] = static_cast<uint8_t>(FirmwareData::kMarkerPage >> 8);
    buffer[2] = static_cast<uint8_t>(FirmwareData::kMarkerPage & 0xFF);
    length = 3;
    m_emptyReads = 0;
    m_step = STEP_WAIT_MARKER_ADDRESS;
}

void FirmwareUploader::waitMarkerPageAddress(uint8_t* data, int length)
{
    if (length <= 0)
    {
        silentPass(static_cast<unsigned>(m_timeout) + 100, "TIMEDOUT 0 byte returned");
        return;
    }
    if (data[0] == kCarriageReturn)
    {
        m_markerEraseAttempts = 0;
        m_step = STEP_SEND_MARKER_ERASE;
        return;
    }
    Logger::logMessage(0, "%s in line:%d unexpected answer: %02X", __PRETTY_FUNCTION__, __LINE__, data[0]);
    fail();
}

void FirmwareUploader::sendEraseMarkerPage(uint8_t* buffer, int& length)
{
    buffer[0] = 'D';
    for (int i = 0; i < m_markerGuard.len && i < kMarkerGuardLength; ++i)
        buffer[1 + i] = m_markerGuard.data[i];
    length = 1 + kMarkerGuardLength;
    ++m_markerEraseAttempts;
    m_emptyReads = 0;
    m_step = STEP_WAIT_MARKER_ERASE;
}

void FirmwareUploader::waitEraseMarkerPage(uint8_t* data, int length)
{
    if (length <= 0)
    {
        silentPass(static_cast<unsigned>(m_timeout) + 1000, "TIMEDOUT 0 byte returned");
        return;
    }
    Logger::logMessage(0, "%s in line:%d %02X", __PRETTY_FUNCTION__, __LINE__, data[0]);
    if (data[0] == kCarriageReturn)
    {
        m_step = STEP_FIRST_PAGE;
        return;
    }
    if (data[0] == kEraseAgain && m_markerEraseAttempts < static_cast<unsigned>(kMarkerEraseCommands))
    {
        m_step = STEP_SEND_MARKER_ERASE;
        return;
    }
    fail();
}

void FirmwareUploader::sendErase(uint8_t* buffer, int& length)
{
    postEvent(EVENT_ERASE_SENT);
    m_emptyReads = 0;
    m_eraseWaits = 0;
    buffer[0] = 'e';
    length = 1;
    m_step = STEP_WAIT_ERASE;
}

void FirmwareUploader::waitErase(uint8_t* data, int length)
{
    if (length <= 0)
    {
        wxMilliSleep(kEraseWaitMs);
        ++m_eraseWaits;
        if (m_eraseWaits < kEraseWaits)
        {
            postEvent(EVENT_ERASE_WAIT);
            return;
        }
        postEvent(EVENT_ERASE_FAILED);
        fail();
        return;
    }
    if (data[0] != kCarriageReturn)
    {
        Logger::logMessage(0, "%s in line:%d unexpected answer: %02X", __PRETTY_FUNCTION__, __LINE__, data[0]);
        fail();
        return;
    }
    postEvent(EVENT_ERASE_DONE);
    m_step = m_image->getPageCount() < kBigImagePages ? STEP_FIRST_PAGE : STEP_SEND_BIG_ERASE;
}

void FirmwareUploader::sendFirstPageEvent()
{
    Logger::logMessage(0, "%s in line:%d UPLOADING_PAGES_STARTED", __PRETTY_FUNCTION__, __LINE__);
    postEvent(EVENT_PAGES_STARTED);
    m_interWriteDelay = 0;
    m_step = STEP_SEND_PAGE_ADDRESS;
}

void FirmwareUploader::sendPageAddress(uint8_t* buffer, int& length)
{
    m_emptyReads = 0;
    const unsigned int page = currentPage();
    if (!m_image->isPageInRange(static_cast<int>(page)))
    {
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, m_image->getErrorText());
        nextPage();
        return;
    }
    const uint64_t address = m_image->getBootAddress(page);
    // The command has 16 bits: a higher address would wrap onto the start of the flash.
    if (address > FirmwareData::kMaxBootAddress)
    {
        Logger::logMessage(0, "%s in line:%d page %u has address %llu beyond the boot loader's reach",
                           __PRETTY_FUNCTION__, __LINE__, page, static_cast<unsigned long long>(address));
        fail();
        return;
    }
    buffer[0] = 'A';
    buffer[1] = static_cast<uint8_t>(address >> 8);
    buffer[2] = static_cast<uint8_t>(address & 0xFF);
    length = 3;
    m_step = STEP_WAIT_PAGE_ADDRESS;
}

void FirmwareUploader::waitPageAddressOk(uint8_t* data, int length)
{
    if (length <= 0)
    {
        silentPass(static_cast<unsigned>(m_timeout), "TIMEDOUT");
        return;
    }
    if (data[0] == kCarriageReturn)
    {
        m_step = STEP_SEND_PAGE;
        return;
    }
    Logger::logMessage(0, "%s in line:%d unexpected answer: %02X", __PRETTY_FUNCTION__, __LINE__, data[0]);
    fail();
}

void FirmwareUploader::sendPageData(uint8_t* buffer, int& length)
{
    const unsigned int page = currentPage();
    if (!m_pageCommandSent)
    {
        const char second = m_image->getFormatKind() == FirmwareData::FORMAT_INTEL_HEX ? 'k' : 'c';
        buffer[0] = 'D';
        buffer[1] = static_cast<uint8_t>(second);
        buffer[2] = static_cast<uint8_t>(second);
        length = 3;
        m_pageCommandSent = true;
        return;
    }
    if (m_byteIndex < static_cast<int>(m_image->getPageSize()))
    {
        bool found = false;
        const unsigned char* bytes = m_image->getPageData(page, found);
        buffer[0] = found ? bytes[m_byteIndex] : 0xFF;
        length = 1;
        ++m_byteIndex;
        return;
    }
    const uint32_t sum = m_image->getPageCheckSum(page);
    buffer[0] = static_cast<uint8_t>(sum >> 24);
    buffer[1] = static_cast<uint8_t>(sum >> 16);
    buffer[2] = static_cast<uint8_t>(sum >> 8);
    buffer[3] = static_cast<uint8_t>(sum);
    length = 4;
    m_emptyReads = 0;
    m_step = STEP_WAIT_PAGE;
}

void FirmwareUploader::waitSendPageOk(uint8_t* data, int length)
{
    if (length <= 0)
    {
        silentPass(static_cast<unsigned>(m_timeout) + 100, "TIMEDOUT 0 byte returned");
        return;
    }
    if (data[0] == kCarriageReturn)
    {
        postEvent(EVENT_PAGE_WRITTEN);
        nextPage();
        return;
    }
    if (data[0] == kChecksumRejected)
        Logger::logMessage(0, "%s in line:%d TIMEDOUT CHKSUM ERROR: %02X", __PRETTY_FUNCTION__, __LINE__, data[0]);
    else
        Logger::logMessage(0, "%s in line:%d TIMEDOUT :%02X", __PRETTY_FUNCTION__, __LINE__, data[0]);
    fail();
}

bool FirmwareUploader::silentPass(unsigned limit, const char* message)
{
    if (m_idleSleep > 0)
        wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
    ++m_emptyReads;
    if (m_emptyReads < limit)
        return false;
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, message);
    fail();
    return true;
}

void FirmwareUploader::nextPage()
{
    bool done = false;
    if (m_image->isAscending())
    {
        ++m_pageIndex;
        done = m_pageIndex >= static_cast<int>(m_image->getPageCount());
    }
    else
    {
        done = m_pageIndex == 0;
        if (!done)
            --m_pageIndex;
    }
    if (done)
    {
        if (m_image->isAscending())
            m_pageIndex = static_cast<int>(m_image->getPageCount());
        else
            m_pageIndex = -1;
        postEvent(EVENT_ALL_WRITTEN);
        m_step = STEP_DONE;
        return;
    }
    m_pageCommandSent = false;
    m_byteIndex = 0;
    m_step = STEP_SEND_PAGE_ADDRESS;
}

void FirmwareUploader::postEvent(int code)
{
    if (!m_listener)
        return;
    FirmwareUploadEvent event(code);
    event.setPageCount(static_cast<int>(m_image->getPageCount()));
    event.setPageIndex(m_pageIndex);
    m_listener->OnFirmwareUploaderEvent(event);
}

void FirmwareUploader::fail()
{
    m_step = STEP_FAILED;
}

unsigned int FirmwareUploader::currentPage() const
{
    return m_image->getPageNumberAt(static_cast<size_t>(m_pageIndex));
}
