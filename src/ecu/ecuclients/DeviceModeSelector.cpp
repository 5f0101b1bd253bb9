#include "ecu/ecuclients/DeviceModeSelector.h"

#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/ecuclients/PortScanner.h"
#include "ecu/ecuclients/PortScannerEvent.h"

#include <wx/utils.h>

#include <cstring>
#include <vector>

namespace
{
const int kGpsMode = 17;
const uint8_t kLeaveGpsCommand = 0xB1;

struct BootEntrySetting
{
    const char* key;
    size_t length;
    // Ours, for a device whose firmware was built without its own values.
    const char* builtIn;
};

const BootEntrySetting kBootEntry = {"/devices/bootEntryCommand", 7, "QuorBL."};
const BootEntrySetting kAltBootEntry = {"/devices/altBootEntryCommand", 3, "qB."};

TxData bytesOf(const wxString& text)
{
    std::vector<uint8_t> bytes;
    for (const wxUniChar c : text)
        bytes.push_back(static_cast<uint8_t>(c.GetValue()));
    return TxData(bytes.data(), static_cast<int32_t>(bytes.size()));
}

bool isWellFormed(const wxString& text, size_t length)
{
    if (text.length() != length || text.Last() != '.')
        return false;
    for (const wxUniChar c : text)
    {
        if (c.GetValue() == 0 || c.GetValue() > 0xFF)
            return false;
    }
    return true;
}

// Carriage return and line feed end whatever the GPS firmware was reading, then the frame.
TxData leaveGpsCommand()
{
    wxArrayInt payload;
    payload.Add(kLeaveGpsCommand);
    wxArrayInt frame;
    encodeFrame(payload, frame);
    std::vector<uint8_t> bytes = {0x0D, 0x0A};
    for (const int byte : frame)
        bytes.push_back(static_cast<uint8_t>(byte));
    return TxData(bytes.data(), static_cast<int32_t>(bytes.size()));
}

TxData concat(const TxData& first, const TxData& second)
{
    std::vector<uint8_t> bytes(first.data, first.data + first.len);
    bytes.insert(bytes.end(), second.data, second.data + second.len);
    return TxData(bytes.data(), static_cast<int32_t>(bytes.size()));
}
}

TxData DeviceModeSelector::readBootEntryCommand(const ConfigBase* settings, bool alternative)
{
    const BootEntrySetting& setting = alternative ? kAltBootEntry : kBootEntry;
    wxString value;
    if (settings && settings->read(setting.key, value) && isWellFormed(value, setting.length))
        return bytesOf(value);
    // The value itself stays out of the log: it guards the boot loader.
    Logger::logMessage(0, "%s in line:%d %s is missing or not %u characters ending in \".\": using the built-in value",
                       __PRETTY_FUNCTION__, __LINE__, setting.key, static_cast<unsigned>(setting.length));
    return bytesOf(setting.builtIn);
}

DeviceModeSelector::DeviceModeSelector(DeviceModeSelectorListener* listener, TimeoutListener* timeoutListener,
                                       CommunicationBase* port, const wxArrayInt& baudRates,
                                       ECUInfo::EcuMode sourceMode, ECUInfo::EcuMode targetMode,
                                       ECUInfo::EcuMode* modeOut, bool altBootEntry)
    : m_listener(listener),
      m_timeoutListener(timeoutListener),
      m_sourceMode(sourceMode),
      m_targetMode(targetMode),
      m_modeOut(modeOut),
      m_currentMode(-1),
      m_state(STATE_SEND_CHANGE),
      m_attempts(0),
      m_attemptLimit(kAttemptLimit),
      m_portRate(port ? port->getBaudRate() : -1),
      m_port(port),
      m_baudRates(baudRates)
{
    m_subClient.replace(new PortScanner(this, m_port, m_baudRates, m_portRate));
    buildTransitions(altBootEntry);
    Logger::logMessage(0, "%s in line:%d m_sourceMode: %s, targetMode: %s", __PRETTY_FUNCTION__, __LINE__,
                       ECUInfo::deviceModeToString(m_sourceMode), ECUInfo::deviceModeToString(m_targetMode));
}

DeviceModeSelector::~DeviceModeSelector() = default;

void DeviceModeSelector::buildTransitions(bool altBootEntry)
{
    const int boot = ECUInfo::Boot;
    const int megatune = ECUInfo::Megatune;
    const int man = ECUInfo::Man;
    const ConfigBase* settings = getConfigFile(SETTINGS_PROGRAM);
    if (altBootEntry)
    {
        m_transitions.emplace_back(megatune, boot, readBootEntryCommand(settings, true));
    }
    else
    {
        const TxData bootEntry = readBootEntryCommand(settings, false);
        m_transitions.emplace_back(man, megatune, TxData("byebye."));
        m_transitions.emplace_back(man, boot, bootEntry);
        m_transitions.emplace_back(megatune, boot, concat(TxData("Man"), bootEntry));
        m_transitions.emplace_back(megatune, man, TxData("Man."));
        m_transitions.emplace_back(kGpsMode, megatune, leaveGpsCommand());
    }
    m_transitions.emplace_back(boot, megatune, TxData("E."));
    m_transitions.emplace_back(boot, man, TxData("E.Man."));
}

bool DeviceModeSelector::prepare()
{
    m_subClient.dropReplaced();
    if (m_state == STATE_SUB_CLIENT)
        m_subClient->prepare();
    return true;
}

void DeviceModeSelector::write(uint8_t* buffer, int& length)
{
    if (m_state == STATE_SEND_CHANGE)
        sendChangeMode(buffer, length);
    else if (m_state == STATE_SUB_CLIENT)
        m_subClient->write(buffer, length);
}

void DeviceModeSelector::sendChangeMode(uint8_t* buffer, int& length)
{
    if (m_sourceMode == m_targetMode)
    {
        m_currentMode = m_sourceMode;
        m_state = STATE_REACHED;
        return;
    }
    for (const ModeTransition& transition : m_transitions)
    {
        if (transition.m_source != m_sourceMode || transition.m_target != m_targetMode)
            continue;
        std::memcpy(buffer, transition.m_command.data, static_cast<size_t>(transition.m_command.len));
        length = transition.m_command.len;
        m_subClient->m_timeout = m_timeout;
        m_subClient->m_interWriteDelay = m_interWriteDelay;
        m_state = STATE_SUB_CLIENT;
        return;
    }
    Logger::logMessage(0, "%s in line:%d INVALID MODE SELECT - source: %s, target: %s", __PRETTY_FUNCTION__,
                       __LINE__, ECUInfo::deviceModeToString(m_sourceMode),
                       ECUInfo::deviceModeToString(m_targetMode));
    // No way from here to the target: waiting would never end.
    m_state = STATE_FAILED;
}

void DeviceModeSelector::read(uint8_t* data, int length)
{
    m_subClient.dropReplaced();
    if (m_state == STATE_SUB_CLIENT)
    {
        m_subClient.readAndFinish(data, length);
    }
    else if (m_state == STATE_SETTLING)
    {
        if (m_delayTimer.isExpired())
            m_state = STATE_REACHED;
        else
            wxMilliSleep(1);
    }
}

bool DeviceModeSelector::isFinished()
{
    return m_state == STATE_REACHED || m_state == STATE_FAILED;
}

void DeviceModeSelector::finish()
{
    if (m_state == STATE_REACHED && m_listener)
        m_listener->OnDeviceModeSelected(static_cast<ECUInfo::EcuMode>(m_currentMode));
    else if (m_state == STATE_FAILED && m_timeoutListener)
        m_timeoutListener->OnTimeout();
}

void DeviceModeSelector::OnDeviceFound(PortScannerEvent& event)
{
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__,
                       ECUInfo::deviceModeToString(event.m_deviceMode));
    m_currentMode = event.m_deviceMode;
    if (event.m_deviceMode != m_targetMode)
    {
        ++m_attempts;
        if (m_attempts < m_attemptLimit)
        {
            m_sourceMode = event.m_deviceMode;
            m_state = STATE_SEND_CHANGE;
            m_subClient->reset();
        }
        else
        {
            m_state = STATE_FAILED;
        }
        return;
    }
    // A port without a rate of its own (TCP) has nothing to bring the device back to.
    if (m_sourceMode == ECUInfo::Boot && m_portRate > 0 && event.m_baudRate != m_portRate)
    {
        auto* rateSelector = new BaudRateSelector(this, this, m_port, m_baudRates,
                                                  static_cast<ECUInfo::EcuMode>(m_currentMode), event.m_baudRate,
                                                  m_portRate);
        rateSelector->m_timeout = m_timeout;
        rateSelector->m_interWriteDelay = m_interWriteDelay;
        m_subClient.replace(rateSelector);
        m_state = STATE_SUB_CLIENT;
        return;
    }
    m_delayTimer.start(kSettleMs);
    m_state = STATE_SETTLING;
}

void DeviceModeSelector::OnDeviceNotFound()
{
    m_state = STATE_FAILED;
}

void DeviceModeSelector::OnBaudrateChanged(size_t)
{
    m_delayTimer.start(kSettleMs);
    m_state = STATE_SETTLING;
}

void DeviceModeSelector::OnTimeout()
{
    m_state = STATE_FAILED;
}
