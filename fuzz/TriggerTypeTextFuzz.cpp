// Arbitrary bytes as the text of the audio panel's trigger-type box, handed to the sound-card
// generator's rebuild (AudioController::initSignalgen) as UTF-8, as Latin-1 and cut at the
// first zero. Only a letter and three digits may change the generator's type, and then to
// exactly that code; anything else leaves the last type in place.
#include "tuning/sparktest/AudioController.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
// A sound library with no devices: nothing is ever opened.
class SilentBackend : public AudioBackend
{
public:
    std::unique_ptr<Scope> enter() override { return std::make_unique<Scope>(); }
    int version() override { return 0; }
    std::unique_ptr<AudioStream> createBlockingStream() override { return nullptr; }
};

bool isCode(const std::string& text)
{
    if (text.size() != 4)
        return false;
    const unsigned char letter = static_cast<unsigned char>(text[0]);
    if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')))
        return false;
    for (int i = 1; i < 4; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return text != "sine";
}

void check(AudioController& controller, const wxString& text)
{
    const std::string before = controller.getSignalGen().typeCode();
    controller.initSignalgen(text, 1000, 1000, 44100);
    const std::string after = controller.getSignalGen().typeCode();
    // A code is ASCII; other text is not encoded here, as a character outside Unicode
    // (which the lenient decoding lets through) has no encoding.
    std::string bytes;
    if (text.IsAscii())
        for (const wxUniChar c : text)
            bytes += static_cast<char>(c.GetValue());
    if (isCode(bytes))
        fuzzCheck(after == bytes);
    else
        fuzzCheck(after == before);
    fuzzCheck(after.size() <= 4);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static SilentBackend backend;
    static AudioController controller(&backend);
    const std::string raw(reinterpret_cast<const char*>(data), size);
    check(controller, wxString::FromUTF8(raw.data(), raw.size()));
    check(controller, wxString(raw.data(), wxConvISO8859_1, raw.size()));
    check(controller, wxString::FromUTF8(raw.c_str()));
    return 0;
}
