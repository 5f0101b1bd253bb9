#pragma once

#include "ecusim/EcuSimulator.h"

#include <cstdint>
#include <memory>
#include <string>

// An ECU locked with an access password, installed on a simulator. The probe "." is
// answered with "BAD pw" CR LF and the serial number while the lock is closed; four
// hexadecimal digits and "." open it when they are the password of the stored value (as
// the program derives it from a password file line), anything else is not answered. An open
// lock leaves the probe unanswered, as an ECU without a lock does.
class EcuSimPasswordLock
{
public:
    // serial: the 12 characters the device reports; storedValue: what a user's
    // password.txt holds for it.
    EcuSimPasswordLock(const std::string& serial, uint32_t storedValue);

    // Takes the simulator's "." commands; the lock's state lives as long as the simulator
    // keeps the handler.
    void installOn(EcuSimulator& ecu);

    // Sent before the lock answer.
    void setNoiseBeforeAnswer(const std::string& noise);
    // Sent instead of the lock answer: a device that never stops talking.
    void setFloodAnswer(size_t bytes);

    bool isOpen() const;
    int probes() const;
    int passwordAttempts() const;
    // The four digits that open it, as the program forms them.
    std::string password() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
