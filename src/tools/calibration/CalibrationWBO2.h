#pragma once

#include "tools/calibration/CalibrationBase.h"
#include "foundation/common/DoubleHash.h"

#include <wx/string.h>

// The wide-band oxygen sensor calibration: text commands switch the ECU's calibration mode
// on and off, and the live value "stallO2" tells when the sensor has come up. The state is 2
// while stopped, 0 once started and 1 after "stallO2" was seen above 9.0.
class CalibrationWBO2 : public CalibrationBase
{
public:
    CalibrationWBO2();
    // Switches a started calibration off on the ECU.
    ~CalibrationWBO2() override;

    void start() override;
    void stop() override;

    void reserved() override {}
    void refresh(DoubleHash* values) override;
    void registerSymbols() override {}
    void unregisterSymbols() override;
    void SetValueIdx(int /*index*/) override {}

    int getState() const { return m_state; }
    bool isRunning() const { return m_running; }
    double getTarget() const { return m_target; }

private:
    void send(const wxString& text);

    const wxString m_liveSymbol = "stallO2";
    double m_target = 20.9;
    int m_state = 2;
    // Started and not stopped since: only then does going away switch the ECU back.
    bool m_running = false;
};
