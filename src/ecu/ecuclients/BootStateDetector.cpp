#include "ecu/ecuclients/BootStateDetector.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/TxData.h"

#include <wx/utils.h>

#include <cstring>
#include <memory>

namespace
{
// "A", 0xFB, 0x80, "Dll": the old boot loader sends its marker after this.
const uint8_t kMarkerRequest[] = {0x41, 0xFB, 0x80, 0x44, 0x6C, 0x6C};
}

BootStateDetector::BootStateDetector(BootStateListener* listener, TimeoutListener* timeoutListener, bool floodMode)
    : m_state(STATE_START),
      m_floodMode(floodMode),
      m_listener(listener),
      m_timeoutListener(timeoutListener),
      m_avrRecognizer("AVR"),
      m_fi1Recognizer("FI1"),
      m_serialRecognizer(12),
      m_rawSerialRecognizer(12),
      m_marker{},
      m_markerCount(0),
      m_serialReceived(false)
{
}

int BootStateDetector::bootloaderCodeOf(uint8_t byte)
{
    if ((byte >= '4' && byte <= '8') || byte == 'P' || byte == 'r')
        return byte;
    return -1;
}

int BootStateDetector::bootloaderCodeOfMarker(uint32_t marker)
{
    if (marker == kMarkerFromFirmware)
        return 50;
    if (marker == kMarkerBad)
        return 51;
    return -1;
}

void BootStateDetector::write(uint8_t* buffer, int& length)
{
    if (m_floodMode)
    {
        buffer[0] = 'S';
        length = 1;
        if (!m_timer.isRunning())
        {
            m_timer.start(static_cast<unsigned>(m_timeout > 0 ? m_timeout : 0));
            m_state = STATE_WAIT_AVR;
        }
        return;
    }
    if (m_state == STATE_START)
    {
        buffer[0] = 'S';
        length = 1;
        m_timer.start(kAnswerTimeoutMs);
        m_state = STATE_WAIT_AVR;
    }
    else if (m_state == STATE_MARKER_REQUEST)
    {
        std::memcpy(buffer, kMarkerRequest, sizeof kMarkerRequest);
        length = static_cast<int>(sizeof kMarkerRequest);
        m_markerCount = 0;
        m_state = STATE_MARKER;
    }
}

void BootStateDetector::read(uint8_t* data, int length)
{
    if (isFinished())
        return;
    // The one time-out covers the whole answer, so a device that never stops sending is
    // cut off too.
    if (m_timer.isExpired())
    {
        if (m_info.getDevice() == -1)
        {
            m_state = STATE_FAILED;
        }
        else
        {
            Logger::logMessage(0, "%s in line:%d time-out with a partial identity, device: %d", __PRETTY_FUNCTION__,
                               __LINE__, m_info.getDevice());
            m_state = STATE_DONE;
        }
        return;
    }
    if (length <= 0)
    {
        if (m_idleSleep > 0)
            wxMilliSleep(static_cast<unsigned long>(m_idleSleep));
        return;
    }
    const uint8_t byte = data[0];
    switch (m_state)
    {
    case STATE_WAIT_AVR:
        if (m_avrRecognizer.push(static_cast<char>(byte)))
            m_state = STATE_DEVICE;
        break;
    case STATE_DEVICE:
        if (byte == '2')
        {
            m_info.setDevice(ECUInfo::DEVICE_ORBEL);
            m_state = STATE_CODE;
        }
        else if (byte == '3')
        {
            m_info.setDevice(ECUInfo::DEVICE_K5);
            m_state = STATE_CODE;
        }
        else if (byte == 'E')
        {
            m_info.setDevice(ECUInfo::DEVICE_K5);
            m_state = STATE_WAIT_FI1;
        }
        break;
    case STATE_CODE:
        m_info.setBootloaderVersion(bootloaderCodeOf(byte));
        m_state = STATE_SERIAL;
        break;
    case STATE_SERIAL:
        waitSerialNumber(byte);
        break;
    case STATE_WAIT_FI1:
        if (m_fi1Recognizer.push(static_cast<char>(byte)))
            m_state = STATE_MARKER_REQUEST;
        break;
    case STATE_MARKER:
        waitChkSum(byte);
        break;
    default:
        break;
    }
}

void BootStateDetector::waitSerialNumber(uint8_t byte)
{
    if (m_info.getDevice() == ECUInfo::DEVICE_K5)
    {
        if (!m_serialRecognizer.push(static_cast<char>(byte)))
            return;
        const wxString serial = m_serialRecognizer.getSerial();
        Logger::logMessage(0, "%s", "SerialNumber: " + serial);
        m_info.setSerialNumber(serial);
        m_serialReceived = !serial.empty();
        Logger::logMessage(0, "%s", ECUInfo::bootFileTypeToString(m_info.getBootFileType()));
        m_state = STATE_DONE;
    }
    else
    {
        if (!m_rawSerialRecognizer.push(static_cast<char>(byte)))
            return;
        const std::unique_ptr<TxData> bytes(m_rawSerialRecognizer.getData());
        m_info.setSerialNumberBytes(bytes->data, static_cast<size_t>(bytes->len));
        m_serialReceived = true;
        Logger::logMessage(0, "%s", "SerialNumber: " + m_info.getSerialNumber());
        m_state = STATE_DONE;
    }
}

void BootStateDetector::waitChkSum(uint8_t byte)
{
    if (m_markerCount < kMarkerLength)
        m_marker[m_markerCount++] = byte;
    if (m_markerCount < kMarkerLength)
        return;
    // The first byte of the answer is not part of the marker.
    const uint32_t marker = Math::getBigEndian(m_marker + 1, 4);
    const int code = bootloaderCodeOfMarker(marker);
    if (code != -1)
        Logger::logMessage(0, "%s in line:%d marker %08X: %s", __PRETTY_FUNCTION__, __LINE__,
                           static_cast<unsigned>(marker), ECUInfo::bootloaderTypeToString(code));
    m_info.setBootloaderVersion(code);
    m_state = STATE_DONE;
}

bool BootStateDetector::isFinished()
{
    return m_state == STATE_FAILED || m_state == STATE_DONE;
}

void BootStateDetector::finish()
{
    if (m_state != STATE_DONE)
    {
        Logger::logMessage(0, "%s in line:%d no boot loader answered", __PRETTY_FUNCTION__, __LINE__);
        if (m_timeoutListener)
            m_timeoutListener->OnTimeout();
        return;
    }
    Logger::logMessage(0, "%s in line:%d device: %s, boot loader: %d (%s)", __PRETTY_FUNCTION__, __LINE__,
                       ECUInfo::deviceTypeToString(m_info.getDevice()), m_info.getBootloaderVersion(),
                       ECUInfo::bootloaderTypeToString(m_info.getBootloaderVersion()));
    if (!m_serialReceived)
        m_info.setBootFileType(BOOT_CHEX);
    if (m_listener)
        m_listener->OnBootStateDetected(m_info);
}
