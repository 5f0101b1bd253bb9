/*
 * Hands one text command to the command request for start and another for stop, and sets the state
 * and the running flag beside them, whether or not there was a request object to send through.
 */
#include "tools/calibration/CalibrationWBO2.h"

#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/StringCommand.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"

CalibrationWBO2::CalibrationWBO2() = default;

CalibrationWBO2::~CalibrationWBO2()
{
    // A calibration that was never started must not send the ECU a command nobody asked for.
    if (m_running)
        stop();
}

void CalibrationWBO2::send(const wxString& text)
{
    if (m_commandRequest)
        m_commandRequest->request(new StringCommand(text, 0, false));
}

void CalibrationWBO2::start()
{
    send("Manmde02bye");
    m_state = 0;
    m_running = true;
}

void CalibrationWBO2::stop()
{
    send("Manmde00bye");
    m_state = 2;
    m_running = false;
}

void CalibrationWBO2::refresh(DoubleHash* values)
{
    if (!values)
        return;
    // The 1 is kept when the value falls again; start() or stop() replaces it. Exactly 9.0 is not
    // enough.
    if (LiveReading::value(values, m_liveSymbol) > 9.0)
        m_state = 1;
}

void CalibrationWBO2::unregisterSymbols()
{
    if (m_manager)
        m_manager->releaseSymbol(m_liveSymbol);
}
