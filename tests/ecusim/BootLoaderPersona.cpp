/*
 * Registers two text handlers on a simulator, both silent outside Boot mode: one for "S", one for
 * the marker request. The static helpers only build byte sequences for the Answers that a test
 * passes to install.
 */
#include "ecusim/BootLoaderPersona.h"

#include <memory>

const BootLoaderPersona::Bytes& BootLoaderPersona::markerRequest()
{
    static const Bytes request{0x41, 0xFB, 0x80, 0x44, 0x6C, 0x6C};
    return request;
}

BootLoaderPersona::Bytes BootLoaderPersona::ecuIdentity(char code, const std::string& serial)
{
    const std::string text = std::string("AVR3") + code + serial;
    return Bytes(text.begin(), text.end());
}

BootLoaderPersona::Bytes BootLoaderPersona::displayIdentity(char code, const Bytes& serial)
{
    std::string text = std::string("AVR2") + code;
    text.append(serial.begin(), serial.end());
    return Bytes(text.begin(), text.end());
}

BootLoaderPersona::Bytes BootLoaderPersona::oldLoaderIdentity()
{
    return {'A', 'V', 'R', 'E', 'F', 'I', '1'};
}

BootLoaderPersona::Bytes BootLoaderPersona::markerAnswerOf(uint32_t marker, uint8_t first)
{
    // The marker goes out high byte first: 0x12345678 with first 0x0D gives 0D 12 34 56 78.
    return {first, static_cast<uint8_t>(marker >> 24), static_cast<uint8_t>(marker >> 16),
            static_cast<uint8_t>(marker >> 8), static_cast<uint8_t>(marker)};
}

void BootLoaderPersona::install(EcuSimulator& ecu, const Answers& answers)
{
    // Handlers are copied into the simulator; the count of requests lives with them.
    auto requests = std::make_shared<int>(0);
    ecu.onText("S", [answers, requests](EcuSimulator& device) {
        if (device.mode() != EcuSimulator::MODE_BOOT)
            return;
        // Only requests heard in Boot mode are counted, and they count even when no identity is
        // set. With ignoredRequests 2 and answerLimit 1, requests 1 and 2 are ignored, the third
        // is answered (3 - 2 <= 1) and the fourth is not.
        const int request = ++*requests;
        const bool withinLimit =
            answers.answerLimit < 0 || request - answers.ignoredRequests <= answers.answerLimit;
        if (request > answers.ignoredRequests && withinLimit && !answers.identity.empty())
            device.sendBytes(answers.identity);
    });
    const Bytes& request = markerRequest();
    ecu.onText(std::string(request.begin(), request.end()), [answers](EcuSimulator& device) {
        if (device.mode() == EcuSimulator::MODE_BOOT && !answers.markerAnswer.empty())
            device.sendBytes(answers.markerAnswer);
    });
}
