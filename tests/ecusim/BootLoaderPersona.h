#pragma once

#include "ecusim/EcuSimulator.h"

#include <cstdint>
#include <string>

// The boot loader of a device, installed on an EcuSimulator: in Boot mode it answers "S"
// with its identity and the old ECU loader's marker request (41 FB 80 44 6C 6C) with its
// marker answer. A test sets the bytes, so it can send noise, a cut answer or nothing.
class BootLoaderPersona
{
public:
    using Bytes = EcuSimulator::Bytes;

    struct Answers
    {
        // Sent for every "S" after the first ignoredRequests ones, at most answerLimit times
        // (-1: always). A flood of "S" answered every time outruns the reader of the host.
        Bytes identity;
        int ignoredRequests = 0;
        int answerLimit = -1;
        // Sent for the marker request; nothing when empty.
        Bytes markerAnswer;
    };

    static const Bytes& markerRequest();

    // "AVR3", the code byte and the serial text of the ECU.
    static Bytes ecuIdentity(char code, const std::string& serial);
    // "AVR2", the code byte and the display's 12 raw serial bytes.
    static Bytes displayIdentity(char code, const Bytes& serial);
    // "AVREFI1": the old ECU boot loader, ready for the marker request.
    static Bytes oldLoaderIdentity();
    // A first byte that is skipped, then the marker most significant byte first.
    static Bytes markerAnswerOf(uint32_t marker, uint8_t first = 0x0D);

    // Replaces what the simulator answered to "S" and to the marker request before.
    static void install(EcuSimulator& ecu, const Answers& answers);
};
