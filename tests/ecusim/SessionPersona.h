#pragma once

#include "ecusim/EcuSimulator.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The boot loader's side of the upgrade wizards, installed on an EcuSimulator: "mx2" takes
// the device into its boot loader (which then answers "S" as BootLoaderPersona sets it up),
// "sK" is answered with the session text and "DzP" with the zero-page reply. Empty answers
// send nothing. The counters may be read from any thread.
class SessionPersona
{
public:
    using Bytes = EcuSimulator::Bytes;

    struct Answers
    {
        // Noise and the session answer, as they go out for every "sK".
        std::string session;
        // What the boot loader sends for "DzP": "\r", "\n", "x\r" or nothing.
        std::string zeroPage;
    };

    struct Counters
    {
        std::atomic<int> mx2{0};
        std::atomic<int> sessionRequests{0};
        std::atomic<int> zeroPageRequests{0};
    };

    // A 25-character answer: "v1.2", two characters, the six-character serial, the lock flag
    // and twelve characters more.
    static std::string sessionOf(const std::string& serial, char lockFlag);

    // Replaces what the simulator answered to the three commands before.
    static std::shared_ptr<Counters> install(EcuSimulator& ecu, const Answers& answers);
    // The same with other answers to the second, third, ... "sK" (the last one for all later
    // requests): an ECU restarted between two requests.
    static std::shared_ptr<Counters> install(EcuSimulator& ecu, const Answers& answers,
                                             const std::vector<std::string>& laterSessions);
};
