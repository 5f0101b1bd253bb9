#pragma once

#include "ecu/ecuclients/PasswordCheckerListener.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/RegExRecognizer.h"
#include "ecu/eculink/StringRecognizer.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>

// Finds out whether the ECU is locked and, if so, unlocks it: sends the probe ".", and to
// "BAD pw" CR LF and a serial number answers with the password stored for the serial's six
// digits and ".", then waits for "pwOK". An ECU that stays silent is not locked.
//
// m_timeout counts passes without a byte, one budget for the whole check. The password is
// sent in one piece, so the traffic logger can mask it, and is never logged here.
class PasswordChecker : public CommunicationControllerClient
{
public:
    enum State
    {
        STATE_SEND_PROBE = 0,
        STATE_SEND_PASSWORD = 1,
        STATE_WAIT_LOCK_ANSWER = 2,
        STATE_WAIT_ACCEPTANCE = 3,
        STATE_DONE = 4
    };
    enum Result
    {
        RESULT_NO_LOCK_ANSWER = 0,
        RESULT_ACCEPTED = 1,
        RESULT_REFUSED = 2,
        RESULT_NO_PASSWORD = 3
    };

    // Bytes taken in either wait without the answer it waits for: a device that never stops
    // sending ends the check as still locked.
    static constexpr unsigned kByteLimit = 256;

    // The listener is not owned.
    explicit PasswordChecker(PasswordCheckerListener* listener);
    ~PasswordChecker() override;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    int getState() const { return m_state; }
    int getResult() const { return m_result; }
    const wxString& getSerial() const { return m_serial; }
    unsigned getEmptyReads() const { return m_emptyReads; }

private:
    void readLockAnswer(uint8_t* data, int length);
    void readAcceptance(uint8_t* data, int length);
    // A pass without a byte: true when the budget is spent.
    bool budgetSpent();
    // A byte that did not complete the answer: true when the wait took too many.
    bool floodLimitReached();

    PasswordCheckerListener* m_listener;
    int m_state;
    int m_result;
    std::unique_ptr<RegExRecognizer> m_lockAnswer;
    std::unique_ptr<StringRecognizer> m_acceptance;
    wxString m_password;
    wxString m_serial;
    unsigned m_emptyReads;
    unsigned m_bytesInWait;
};
