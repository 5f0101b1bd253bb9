/*
 * Compares each live switch reading with the last one and asks the command target for a full page
 * read when it changes. The manager drives it: registerSymbols asks for the channel, refresh
 * brings the values and unregisterSymbols gives the channel back. Without a manager neither of the
 * two registration calls does anything.
 */
#include "ecudata/realtime/ConfigSwitchViewer.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"

ConfigSwitchViewer::ConfigSwitchViewer(CommandRequestBase* commandTarget)
    : m_commandTarget(commandTarget), m_symbolName("isConfsw"), m_symbolsRequested(false), m_firstValue(true),
      m_lastState(false)
{
}

ConfigSwitchViewer::~ConfigSwitchViewer()
{
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
}

void ConfigSwitchViewer::registerSymbols()
{
    // The flag keeps requests and releases paired: a second call asks for nothing more.
    if (m_symbolsRequested || m_manager == nullptr)
        return;
    m_manager->requestSymbol(m_symbolName);
    m_symbolsRequested = true;
}

void ConfigSwitchViewer::unregisterSymbols()
{
    if (!m_symbolsRequested || m_manager == nullptr)
        return;
    m_manager->releaseSymbol(m_symbolName);
    m_symbolsRequested = false;
}

void ConfigSwitchViewer::refresh(DoubleHash* values)
{
    if (values == nullptr)
        return;
    // A lost link is no switch to the other set: the mark would read as set 1.
    double reading = LiveValue::kNone;
    if (!LiveReading::read(values, m_symbolName, reading) || !LiveValue::isLive(reading))
        return;
    // Any live value but 0 counts as set 1, so a step from 1 to 2 is no change.
    const bool state = reading != 0.0;
    if (m_firstValue)
    {
        m_lastState = state;
        m_firstValue = false;
        return;
    }
    if (state == m_lastState)
        return;
    Logger::logMessage(0, "ConfigSwitchViewer::refresh() - CONFIG SWITCH CHANGED - %d", m_lastState ? 1 : 0);
    m_lastState = state;
    // The other set's pages are now the ECU's configuration.
    if (m_commandTarget != nullptr)
        m_commandTarget->request(new ReadAllPageCommand);
}
