#include "ecu/ecuclients/DeviceDetector.h"

#include "ecu/ecuclients/DeviceDetectorListener.h"
#include "ecu/eculink/DeviceRecognizer.h"
#include "ecu/eculink/ECUInfo.h"

#include <wx/utils.h>

#include <algorithm>
#include <cstring>

namespace
{
const char kProbe[] = "Smxc.";
const int kExtraTimeoutMs = 256;
// Passes that take away the rest of a device's greeting once its banner came; the display
// talks longer.
const int kDrainPasses = 16;
const int kOrbelDrainPasses = 512;

struct Banner
{
    const char* text;
    int deviceType;
    int deviceMode;
};

// Tried in this order; when two complete on the same byte the later one wins, so the GPS
// banner beats the plain one it ends with.
const Banner kBanners[] = {
    {"QUOR Tessard k5", ECUInfo::DEVICE_K5, ECUInfo::Megatune},
    {"GPSQUOR Tessard k5", ECUInfo::DEVICE_K5, DeviceDetector::kGpsMode},
    {"Yes, menu and comm worx", ECUInfo::DEVICE_K5, ECUInfo::Man},
    {"AVREFI1", ECUInfo::DEVICE_K5, ECUInfo::Boot},
    {"AVR3", ECUInfo::DEVICE_K5, ECUInfo::Boot},
    {"QUOR Orbel WBO2 v", ECUInfo::DEVICE_ORBEL, ECUInfo::Megatune},
    {"MenuPingx", ECUInfo::DEVICE_ORBEL, ECUInfo::Man},
    {"AVR2", ECUInfo::DEVICE_ORBEL, ECUInfo::Boot},
};

int longestBanner()
{
    size_t longest = 0;
    for (const Banner& banner : kBanners)
        longest = std::max(longest, std::strlen(banner.text));
    return static_cast<int>(longest);
}
}

DeviceDetector::DeviceDetector(DeviceDetectorListener* listener)
    : m_state(STATE_PROBE),
      m_notFound(true),
      m_drainCount(0),
      m_drainLimit(kDrainPasses),
      m_listener(listener),
      m_deviceType(-1),
      m_deviceMode(-1),
      m_lateBytes(0)
{
    for (const Banner& banner : kBanners)
        m_recognizers.push_back(std::make_unique<DeviceRecognizer>(banner.text, banner.deviceType, banner.deviceMode));
}

DeviceDetector::~DeviceDetector() = default;

void DeviceDetector::write(uint8_t* buffer, int& length)
{
    if (m_state != STATE_PROBE)
        return;
    length = static_cast<int>(std::strlen(kProbe));
    std::memcpy(buffer, kProbe, static_cast<size_t>(length));
    m_timer.start(static_cast<unsigned>(std::max(m_timeout, 0) + kExtraTimeoutMs));
    m_state = STATE_WAITING;
}

void DeviceDetector::read(uint8_t* data, int length)
{
    switch (m_state)
    {
    case STATE_WAITING:
        if (length > 0)
        {
            readBanner(static_cast<char>(data[0]));
        }
        else if (m_timer.isExpired())
        {
            m_notFound = true;
            m_state = STATE_FINISHED;
        }
        else
        {
            wxMilliSleep(static_cast<unsigned long>(std::max(m_idleSleep, 0)));
        }
        break;
    case STATE_DRAINING:
        wxMilliSleep(1);
        if (++m_drainCount >= m_drainLimit)
            m_state = STATE_FINISHED;
        break;
    default:
        break;
    }
}

void DeviceDetector::readBanner(char byte)
{
    for (const auto& recognizer : m_recognizers)
    {
        if (!recognizer->push(byte))
            continue;
        m_deviceType = recognizer->getDeviceType();
        m_deviceMode = recognizer->getDeviceMode();
        m_notFound = false;
        m_drainCount = 0;
        m_drainLimit = m_deviceType == ECUInfo::DEVICE_ORBEL ? kOrbelDrainPasses : kDrainPasses;
        m_state = STATE_DRAINING;
    }
    // A device that never stops talking must not keep the detector waiting for ever.
    if (m_state == STATE_WAITING && m_timer.isExpired() && ++m_lateBytes > longestBanner())
    {
        m_notFound = true;
        m_state = STATE_FINISHED;
    }
}

bool DeviceDetector::isFinished()
{
    return m_state == STATE_FINISHED;
}

void DeviceDetector::finish()
{
    DeviceDetectorListener* listener = m_listener;
    if (!listener)
        return;
    if (m_notFound)
        listener->OnDeviceNotFound();
    else
        listener->OnDeviceFound(m_deviceType, m_deviceMode);
}
