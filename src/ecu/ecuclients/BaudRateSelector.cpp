#include "ecu/ecuclients/BaudRateSelector.h"

#include "foundation/common/Logger.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/ecuclients/PortScanner.h"
#include "ecu/ecuclients/PortScannerEvent.h"

#include <wx/utils.h>

#include <cstring>

namespace
{
// The ECU's own divisors for its usual rates; the formula is off by one for most of them.
const struct
{
    int rate;
    int divisor;
} kDivisors[] = {{9600, 104}, {19200, 52}, {38400, 26}, {57600, 16}, {115200, 8}};
}

int BaudRateSelector::divisorFor(int rate)
{
    for (const auto& row : kDivisors)
    {
        if (row.rate == rate)
            return row.divisor;
    }
    return 1000000 / rate - 1;
}

wxString BaudRateSelector::rateCommand(int rate)
{
    return wxString::Format("mcB%02X", divisorFor(rate));
}

BaudRateSelector::BaudRateSelector(BaudRateSelectorListener* listener, TimeoutListener* timeoutListener,
                                   CommunicationBase* port, const wxArrayInt& baudRates, ECUInfo::EcuMode mode,
                                   int currentRate, int targetRate)
    : m_listener(listener),
      m_timeoutListener(timeoutListener),
      m_port(port),
      m_startingMode(mode),
      m_currentRate(currentRate),
      m_targetRate(targetRate),
      m_state(STATE_SEND_RATE),
      m_ackRecognizer("OK\r\n"),
      m_modeSwitchPending(false),
      m_baudRates(baudRates)
{
    if (m_targetRate <= 0)
    {
        // There is no divisor for it; the device must not be sent anywhere.
        Logger::logMessage(0, "%s in line:%d no valid target rate: %d", __PRETTY_FUNCTION__, __LINE__, m_targetRate);
        m_state = STATE_FAILED;
        return;
    }
    if (m_startingMode == ECUInfo::Man)
        return;
    m_modeSwitchPending = true;
    m_subClient.replace(new DeviceModeSelector(this, this, m_port, m_baudRates, mode, ECUInfo::Man, nullptr, false));
    m_state = STATE_SUB_CLIENT;
}

BaudRateSelector::~BaudRateSelector() = default;

bool BaudRateSelector::prepare()
{
    m_subClient.dropReplaced();
    if (m_state == STATE_SUB_CLIENT)
    {
        m_subClient->m_timeout = m_timeout;
        m_subClient->m_interWriteDelay = m_interWriteDelay;
        m_subClient->prepare();
    }
    return true;
}

void BaudRateSelector::write(uint8_t* buffer, int& length)
{
    if (m_state == STATE_SUB_CLIENT)
    {
        m_subClient->write(buffer, length);
    }
    else if (m_state == STATE_SEND_RATE)
    {
        const TxData command(rateCommand(m_targetRate));
        std::memcpy(buffer, command.data, static_cast<size_t>(command.len));
        length = command.len;
        m_ackRecognizer.reset();
        m_timer.start(kAckTimeoutMs);
        m_state = STATE_WAIT_ACK;
    }
}

void BaudRateSelector::read(uint8_t* data, int length)
{
    m_subClient.dropReplaced();
    if (m_state == STATE_SUB_CLIENT)
    {
        m_subClient.readAndFinish(data, length);
    }
    else if (m_state == STATE_WAIT_ACK)
    {
        acknowledgementStep(data, length);
    }
}

void BaudRateSelector::acknowledgementStep(uint8_t* data, int length)
{
    if (length > 0 && m_ackRecognizer.push(static_cast<char>(data[0])))
    {
        m_port->setBaudRate(m_targetRate);
        if (m_startingMode == ECUInfo::Man)
        {
            m_state = STATE_DONE;
            return;
        }
        m_modeSwitchPending = false;
        wxArrayInt onlyTarget;
        onlyTarget.Add(m_targetRate);
        m_subClient.replace(new DeviceModeSelector(this, this, m_port, onlyTarget, ECUInfo::Man,
                                                static_cast<ECUInfo::EcuMode>(m_startingMode), nullptr, false));
        m_state = STATE_SUB_CLIENT;
        return;
    }
    if (m_timer.isExpired())
    {
        Logger::logMessage(0, "%s in line:%d no acknowledgement of the rate %d: searching the device",
                           __PRETTY_FUNCTION__, __LINE__, m_targetRate);
        m_subClient.replace(new PortScanner(this, m_port, m_baudRates, 0));
        m_state = STATE_SUB_CLIENT;
        return;
    }
    if (length == 0)
        wxMilliSleep(1);
}

bool BaudRateSelector::isFinished()
{
    return m_state == STATE_DONE || m_state == STATE_FAILED;
}

void BaudRateSelector::finish()
{
    if (m_state == STATE_DONE && m_listener)
        m_listener->OnBaudrateChanged(static_cast<size_t>(m_targetRate));
    else if (m_state == STATE_FAILED && m_timeoutListener)
        m_timeoutListener->OnTimeout();
}

void BaudRateSelector::OnDeviceModeSelected(ECUInfo::EcuMode)
{
    m_state = m_modeSwitchPending ? STATE_SEND_RATE : STATE_DONE;
}

void BaudRateSelector::OnDeviceFound(PortScannerEvent& event)
{
    Logger::logMessage(0, "%s in line:%d Device: %s, DeviceMode: %s, Baudrate: %d", __PRETTY_FUNCTION__, __LINE__,
                       ECUInfo::deviceTypeToString(event.m_deviceType), ECUInfo::deviceModeToString(event.m_deviceMode),
                       event.m_baudRate);
    if (event.m_baudRate != m_targetRate)
    {
        // The acknowledgement was lost because the device never took the new rate.
        Logger::logMessage(0, "%s in line:%d the device still runs at %d, not at %d", __PRETTY_FUNCTION__, __LINE__,
                           event.m_baudRate, m_targetRate);
        m_state = STATE_FAILED;
        return;
    }
    if (event.m_deviceMode == m_startingMode)
    {
        m_state = STATE_DONE;
        return;
    }
    m_modeSwitchPending = false;
    // Back to the starting mode at the new rate only: found at another rate, the change
    // did not happen.
    wxArrayInt onlyTarget;
    onlyTarget.Add(m_targetRate);
    m_subClient.replace(new DeviceModeSelector(this, this, m_port, onlyTarget,
                                            static_cast<ECUInfo::EcuMode>(event.m_deviceMode),
                                            static_cast<ECUInfo::EcuMode>(m_startingMode), nullptr, false));
    m_state = STATE_SUB_CLIENT;
}

void BaudRateSelector::OnDeviceNotFound()
{
    m_state = STATE_FAILED;
}

void BaudRateSelector::OnTimeout()
{
    m_state = STATE_FAILED;
}
