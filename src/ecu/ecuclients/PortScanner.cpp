#include "ecu/ecuclients/PortScanner.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/ecuclients/DeviceDetector.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/ecuclients/PortScannerEvent.h"
#include "ecu/ecuclients/PortScannerListener.h"

#include <algorithm>

PortScanner::PortScanner(PortScannerListener* listener, CommunicationBase* port, const wxArrayInt& baudRates,
                         int preferredRate)
    : m_listener(listener),
      m_commBase(port),
      m_baudRates(baudRates.begin(), baudRates.end()),
      m_baudIndex(0),
      m_state(STATE_SET_RATE),
      m_deviceType(-1),
      m_deviceMode(-1)
{
    if (preferredRate != 0)
    {
        m_baudRates.erase(std::remove(m_baudRates.begin(), m_baudRates.end(), preferredRate), m_baudRates.end());
        m_baudRates.insert(m_baudRates.begin(), preferredRate);
    }
    reset();
}

PortScanner::~PortScanner() = default;

void PortScanner::reset()
{
    m_baudIndex = 0;
    m_deviceType = -1;
    m_deviceMode = -1;
    // Nothing to try is a search that found nothing.
    m_state = m_baudRates.empty() ? STATE_NOT_FOUND : STATE_SET_RATE;
}

bool PortScanner::prepare()
{
    if (m_state == STATE_SET_RATE)
    {
        if (m_commBase)
            m_commBase->setBaudRate(m_baudRates[m_baudIndex]);
        m_state = STATE_PROBE;
    }
    return true;
}

void PortScanner::createDetector()
{
    m_detector = std::make_unique<DeviceDetector>(this);
    m_detector->m_timeout = m_timeout;
    m_detector->m_interWriteDelay = m_interWriteDelay;
}

void PortScanner::write(uint8_t* buffer, int& length)
{
    if (m_state != STATE_PROBE)
        return;
    createDetector();
    m_detector->write(buffer, length);
    m_state = STATE_DETECTING;
}

void PortScanner::read(uint8_t* data, int length)
{
    if (m_state != STATE_DETECTING || !m_detector)
        return;
    m_detector->read(data, length);
    if (m_detector->isFinished())
        m_detector->finish();
}

void PortScanner::OnDeviceFound(int deviceType, int deviceMode)
{
    m_deviceType = deviceType;
    m_deviceMode = deviceMode;
    Logger::logMessage(0, "PortScanner::OnDeviceFound() %s in mode %s at %d baud",
                       ECUInfo::deviceTypeToString(deviceType), ECUInfo::deviceModeToString(deviceMode),
                       m_baudRates[m_baudIndex]);
    m_state = STATE_FOUND;
}

void PortScanner::OnDeviceNotFound()
{
    Logger::logMessage(0, "PortScanner::OnDeviceNotFound() at %d baud", m_baudRates[m_baudIndex]);
    ++m_baudIndex;
    m_state = m_baudIndex < m_baudRates.size() ? STATE_SET_RATE : STATE_NOT_FOUND;
}

bool PortScanner::isFinished()
{
    return m_state == STATE_FOUND || m_state == STATE_NOT_FOUND;
}

void PortScanner::finish()
{
    if (!m_listener)
        return;
    if (m_state == STATE_FOUND)
    {
        PortScannerEvent event(m_deviceType, m_deviceMode, m_baudRates[m_baudIndex]);
        m_listener->OnDeviceFound(event);
    }
    else if (m_state == STATE_NOT_FOUND)
    {
        m_listener->OnDeviceNotFound();
    }
}
