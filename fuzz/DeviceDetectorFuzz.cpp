// Feeds arbitrary device answers to the device detector and checks its verdict against a
// plain search: it reports the banner that ends first in the bytes (the later table row
// when two end on the same byte), and nothing when no banner is there. Also checks the
// text recogniser against the same search for a pattern taken from the input.
#include "ecu/ecuclients/DeviceDetector.h"
#include "ecu/ecuclients/DeviceDetectorListener.h"
#include "ecu/eculink/StringRecognizer.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
struct Verdict : DeviceDetectorListener
{
    void OnDeviceFound(int type, int mode) override
    {
        deviceType = type;
        deviceMode = mode;
    }
    void OnDeviceNotFound() override {}
    int deviceType = -1;
    int deviceMode = -1;
};

struct Banner
{
    const char* text;
    int type;
    int mode;
};

const Banner kBanners[] = {
    {"QUOR Tessard k5", 1, 12}, {"GPSQUOR Tessard k5", 1, 17}, {"Yes, menu and comm worx", 1, 13},
    {"AVREFI1", 1, 11},         {"AVR3", 1, 11},               {"QUOR Orbel WBO2 v", 2, 12},
    {"MenuPingx", 2, 13},       {"AVR2", 2, 11},
};

void detect(const std::string& bytes)
{
    Verdict verdict;
    DeviceDetector detector(&verdict);
    // Long enough that the time-out plays no part.
    detector.m_timeout = 1000000;
    uint8_t buffer[256];
    int length = 0;
    detector.write(buffer, length);
    fuzzCheck(length == 5);
    for (char c : bytes)
    {
        if (detector.getState() != DeviceDetector::STATE_WAITING)
            break;
        auto byte = static_cast<uint8_t>(c);
        detector.read(&byte, 1);
    }

    size_t firstEnd = std::string::npos;
    const Banner* expected = nullptr;
    for (const Banner& banner : kBanners)
    {
        const size_t at = bytes.find(banner.text);
        if (at == std::string::npos)
            continue;
        const size_t end = at + std::char_traits<char>::length(banner.text);
        if (end <= firstEnd)
        {
            firstEnd = end;
            expected = &banner;
        }
    }
    if (!expected)
    {
        fuzzCheck(detector.getState() == DeviceDetector::STATE_WAITING);
        fuzzCheck(detector.getDeviceType() == -1);
        return;
    }
    fuzzCheck(detector.getState() == DeviceDetector::STATE_DRAINING);
    fuzzCheck(detector.getDeviceType() == expected->type && detector.getDeviceMode() == expected->mode);
}

// The pattern is the input's first bytes up to a zero byte, made ASCII; the rest is the text.
void recognise(const uint8_t* data, size_t size)
{
    size_t split = 0;
    while (split < size && split < 16 && data[split] != 0)
        ++split;
    std::string pattern;
    for (size_t i = 0; i < split; ++i)
        pattern.push_back(static_cast<char>(data[i] & 0x7F ? data[i] & 0x7F : 1));
    if (pattern.empty())
        return;
    const std::string text(reinterpret_cast<const char*>(data) + split, size - split);

    StringRecognizer recognizer(wxString::FromAscii(pattern.c_str()));
    std::vector<size_t> got;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (recognizer.push(text[i]))
            got.push_back(i);
    }
    std::vector<size_t> expected;
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + pattern.size()))
        expected.push_back(at + pattern.size() - 1);
    fuzzCheck(got == expected);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initFuzzEnvironment();
    detect(std::string(reinterpret_cast<const char*>(data), size));
    recognise(data, size);
    return 0;
}
