#pragma once

#include "tuning/locks/RpmHistory.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class CommandRequestBase;

// Holds the idle speed at a target from the live data: on every set of live values, while
// the engine turns (300 rpm or more) and the throttle is closed (1 or less), it moves the
// idle-air valve by at most one step up or two down with the idle-air lock command.
class IACControl : public RTDataViewerBase
{
public:
    // Neither is owned. Started at once when startNow is true.
    IACControl(RTDataMgrBase* dataMgr, CommandRequestBase* requester, bool startNow);
    ~IACControl() override;

    IACControl(const IACControl&) = delete;
    IACControl& operator=(const IACControl&) = delete;

    void reserved() override {}
    // One control step. Live values without one of the watched names stop the controller:
    // the description lacks them, so it could never act. That is logged once and told to the
    // listener. A step whose watched values are not live does nothing, its speed not kept.
    void refresh(DoubleHash* values) override;
    // Told the missing names, joined with ", ", on the thread of the live values.
    using MissingListener = std::function<void(const wxString& names)>;
    void setMissingListener(MissingListener listener) { m_missingListener = std::move(listener); }
    // The names the last stop for missing values found; empty while none was missing.
    const wxString& getMissingSymbols() const { return m_missing; }
    // Requests "rpm", "throttle" and "iacPos" once, however often it is called.
    void registerSymbols() override;
    void unregisterSymbols() override;
    void SetValueIdx(int /*index*/) override {}

    // Registered for live values; the history and the remainder carry on from before a stop.
    // A controller already running stays as it is.
    void start();
    void stop();
    bool isRunning() const { return m_registered; }

    // Positions above 255 (negative ones too) are not sent.
    void sendPosition(unsigned position);

    void setTargetRpm(int rpm) { m_targetRpm = rpm; }
    int getTargetRpm() const { return m_targetRpm; }
    void setIntegral(double gain) { m_integral = gain; }
    double getIntegral() const { return m_integral; }
    void setDifferential(double gain) { m_differential = gain; }
    double getDifferential() const { return m_differential; }
    double getRemainder() const { return m_remainder; }
    bool symbolsRequested() const { return m_symbolsRequested; }

    void setClock(RpmHistory::Clock clock) { m_rpmHistory.setClock(std::move(clock)); }
    const RpmHistory& history() const { return m_rpmHistory; }

    static constexpr int kMinRpm = 300;
    static constexpr double kMaxIdleThrottle = 1.0;
    // Below this manifold pressure (a missing one reads 0) the engine is not corrected downwards.
    static constexpr double kMinMapForLowering = 33.0;

private:
    RTDataMgrBase* m_dataMgr;
    CommandRequestBase* m_requester;
    RpmHistory m_rpmHistory;
    bool m_symbolsRequested = false;
    wxArrayString m_symbols;
    int m_targetRpm = 1000;
    double m_integral = 0.01;
    double m_differential = 0.005;
    double m_remainder = 0;
    wxString m_missing;
    MissingListener m_missingListener;
    // False from a step whose watched values were not live until one whose values are.
    bool m_live = true;
};
