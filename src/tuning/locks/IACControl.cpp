#include "tuning/locks/IACControl.h"

#include "foundation/common/Logger.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/StringCommand.h"
#include "tuning/locks/LockCommandBuilder.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include <cmath>

namespace
{
const char* const kRpm = "rpm";
const char* const kThrottle = "throttle";
const char* const kIacPos = "iacPos";
const char* const kMap = "map";
} // namespace

IACControl::IACControl(RTDataMgrBase* dataMgr, CommandRequestBase* requester, bool startNow)
    : m_dataMgr(dataMgr), m_requester(requester)
{
    m_symbols.Add(kRpm);
    m_symbols.Add(kThrottle);
    m_symbols.Add(kIacPos);
    if (m_dataMgr != nullptr)
        m_dataMgr->setViewersChanged();
    if (startNow)
        start();
    Logger::logMessage(0, "IACControl() ctor END");
}

IACControl::~IACControl()
{
    unregisterSymbols();
    if (m_dataMgr != nullptr)
        m_dataMgr->unregisterViewer(this);
}

void IACControl::start()
{
    if (m_dataMgr == nullptr || m_registered)
        return;
    // The names a description lacked are looked for again on a new start.
    m_missing.clear();
    m_dataMgr->registerViewer(this);
    m_manager = m_dataMgr;
    registerSymbols();
}

void IACControl::stop()
{
    unregisterSymbols();
    if (m_dataMgr != nullptr)
        m_dataMgr->unregisterViewer(this);
}

void IACControl::registerSymbols()
{
    if (m_symbolsRequested || m_dataMgr == nullptr)
        return;
    for (const wxString& name : m_symbols)
        m_dataMgr->requestSymbol(name);
    m_symbolsRequested = true;
}

void IACControl::unregisterSymbols()
{
    if (!m_symbolsRequested || m_dataMgr == nullptr)
        return;
    for (const wxString& name : m_symbols)
        m_dataMgr->releaseSymbol(name);
    m_symbolsRequested = false;
}

void IACControl::refresh(DoubleHash* values)
{
    if (values == nullptr)
        return;
    wxString missing;
    double reading = 0.0;
    for (const wxString& name : m_symbols)
        if (!LiveReading::read(values, name, reading))
        {
            Logger::logMessage(0, "symbol not found: %s", name);
            missing += (missing.empty() ? "" : ", ") + name;
        }
    if (!missing.empty())
    {
        // Polling on for names nobody sends only fills the log; the manager keeps its walk
        // over the viewers steady when one leaves during it.
        stop();
        m_missing = missing;
        if (m_missingListener)
            m_missingListener(missing);
        return;
    }
    // Withdrawn values (the ECU went, or has not sent a name asked for just now, while another
    // source's frames come) are no reading of the engine: kept as speeds, they would give a
    // rate of millions of rpm a second across the gap.
    for (const wxString& name : m_symbols)
        if (!LiveReading::isLive(values, name))
        {
            if (m_live)
                Logger::logMessage(0, "IACControl::refresh() %s is not live", name);
            m_live = false;
            return;
        }
    m_live = true;
    const int rpm = LockCommandBuilder::saturated(LiveReading::value(values, kRpm));
    const double throttle = LiveReading::value(values, kThrottle);
    double map = 0.0;
    LiveReading::read(values, kMap, map);
    const int position = LockCommandBuilder::saturated(LiveReading::value(values, kIacPos));
    m_rpmHistory.push(rpm);
    if (rpm < kMinRpm)
    {
        Logger::logMessage(0, "IACControl::refresh() no rpm");
        return;
    }
    if (!(throttle <= kMaxIdleThrottle))
    {
        Logger::logMessage(0, "IACControl::refresh() not ide mode");
        return;
    }
    // In 64 bits: a target far off must not wrap the error.
    long long diff = (long long)rpm - m_targetRpm;
    long long rate = m_rpmHistory.rate();
    if (diff > 0)
    {
        // Without a manifold pressure (read as 0) the valve is never closed on a guess.
        if (map < kMinMapForLowering)
            return;
        diff /= 2;
    }
    if (rate > 0)
        rate /= 2;
    const double i = double(diff) * m_integral;
    const double d = double(rate) * m_differential;
    const double sum = i + d + m_remainder;
    if (!std::isfinite(sum))
        return;
    const double whole = std::trunc(sum);
    m_remainder = sum - whole;
    const int step = whole < -2.0 ? -2 : whole > 1.0 ? 1 : int(whole);
    Logger::logMessage(0, "IACControl::refresh() diff:%i, drpm/dt:%i, i:%.2f d:%.2f r:%.4f",
                       LockCommandBuilder::saturated(double(diff)), int(rate), i, d, m_remainder);
    if (step == 0)
        return;
    const long long newPosition = (long long)position - step;
    if (newPosition == 0)
        return;
    Logger::logMessage(0, "IACControl::refresh()IAC: %i", LockCommandBuilder::saturated(double(newPosition)));
    if (newPosition < 0 || newPosition > LockCommandBuilder::kIdleAirMax)
        return;
    sendPosition(unsigned(newPosition));
}

void IACControl::sendPosition(unsigned position)
{
    wxString text;
    if (position > unsigned(LockCommandBuilder::kIdleAirMax) || !LockCommandBuilder::idleAirText(int(position), text))
        return;
    if (m_requester != nullptr)
        m_requester->request(new StringCommand(text, 0, false));
}
