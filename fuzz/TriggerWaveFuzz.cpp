// The trigger-wave generator's outside input, the first byte choosing:
// 0: an argument list (the rest cut at zero bytes and line feeds) for the command line
//    (SignalGen::parseArgs); what it takes has a type code and a file name of parameter syntax
//    that stays inside the directory it is put in;
// 1: any text as a trigger description file (SignalGenWx::readTriggerFile), its words then
//    parsed the same way: no word is empty or holds a blank;
// 2: any type code and positions, levels and speeds for the patterns, live blocks and a
//    one-cycle image; the image never passes its buffer.
#include "foundation/common/StringHelper.h"
#include "ecudata/realtime/SignalGen.h"
#include "tuning/sparktest/SignalGenWx.h"

#include "FuzzSupport.h"

#include <wx/arrstr.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
FILE* quietStream()
{
    static FILE* sink = std::fopen("/dev/null", "w");
    return sink;
}

// Parameter syntax, the separators between the parts and the one dot of ".wav".
bool isFileNameSyntax(const char* text)
{
    for (const char* c = text; *c; ++c)
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-' ||
              *c == '_' || *c == '.'))
            return false;
    const char* dot = std::strchr(text, '.');
    return dot != nullptr && std::strcmp(dot, ".wav") == 0;
}

// Parses the words; a taken list gives a name that stays in the directory given.
void checkArguments(SignalGen& gen, std::vector<std::string> words)
{
    if (words.size() > SignalGenWx::kMaxWords)
        words.resize(SignalGenWx::kMaxWords);
    std::vector<std::vector<char>> owned;
    std::vector<char*> argv;
    for (const std::string& word : words)
        owned.emplace_back(word.c_str(), word.c_str() + word.size() + 1);
    for (auto& word : owned)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int result = gen.parseArgs(int(words.size()), argv.data());
    fuzzCheck(result >= 0 && result <= 9);
    if (result != 0)
    {
        fuzzCheck(gen.lastError()[0] != '\0');
        return;
    }
    fuzzCheck(SignalGen::isTypeCode(words[1].c_str()));
    const char* name = gen.wavFilename();
    fuzzCheck(strnlen(name, SignalGen::kFileNameSize) < SignalGen::kFileNameSize);
    fuzzCheck(isFileNameSyntax(name));
    if (gen.printFilename("/somewhere/"))
    {
        const char* path = gen.wavFilename();
        fuzzCheck(std::strncmp(path, "/somewhere/", 11) == 0);
        fuzzCheck(std::strchr(path + 11, '/') == nullptr);
        fuzzCheck(isFileNameSyntax(path + 11));
    }
}

std::vector<std::string> cut(const uint8_t* data, size_t size)
{
    std::vector<std::string> words(1, std::string());
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0 || data[i] == '\n')
            words.emplace_back();
        else
            words.back().push_back(char(data[i]));
    }
    return words;
}

void patterns(const uint8_t* data, size_t size)
{
    if (size < 8)
        return;
    char code[6] = {char(data[0]), char(data[1]), char(data[2]), char(data[3]), 0, 0};
    if (data[4] & 1)
        code[4] = char(data[5]);
    SignalGen gen;
    gen.setMessageStream(quietStream());
    const bool taken = gen.setType(code);
    fuzzCheck(taken == SignalGen::isTypeCode(code));
    gen.fluctuation_percent = data[6];
    const double level = data[7] / 100.0;
    for (size_t i = 8; i + 1 < size; i += 2)
    {
        const uint16_t position = uint16_t(data[i] | data[i + 1] << 8);
        gen.primarySample(position, level, data[i] / 64.0);
        gen.secondarySample(position, uint16_t(position * 7), level);
    }
    gen.initBlock(uint16_t(data[1] * 97), level, data[2] % 2 ? 44100 : int(data[3]) * 400 - 1000);
    gen.setTargetRpm(uint16_t(data[5] << 8 | data[6]));
    gen.setTargetAmplitude(data[4] / 50.0);
    gen.setRpmMaxClimb(data[3] * 100.0 - 5000);
    gen.setSecondaryTriggerPosition(data[0] * 3.0 - 200);
    gen.mute_secondary = (data[7] & 2) != 0;
    int16_t frames[2 * 64];
    for (int block = 0; block < 4; ++block)
        fuzzCheck(gen.fillFrames(frames, unsigned(data[block] % 65)) == 0);
    fuzzCheck(gen.currentAngle() >= -1e-9 && gen.currentAngle() <= 4 * M_PI + 1e-9);

    // A one-cycle image with the type and lists from the input.
    std::string rest(reinterpret_cast<const char*>(data + 8), size - 8);
    const size_t split = rest.find('\0');
    std::string cam = rest.substr(0, split);
    std::string amp = split == std::string::npos ? std::string() : rest.substr(split + 1);
    std::vector<char> camText(cam.begin(), cam.end());
    camText.push_back('\0');
    std::vector<char> ampText(amp.begin(), amp.end());
    ampText.push_back('\0');
    const uint32_t count = data[4] % 32;
    std::vector<uint8_t> image(SignalGen::kWavHeaderSize + 4 * count + 8, 0x5A);
    SignalGen cycle;
    cycle.setMessageStream(quietStream());
    fuzzCheck(cycle.generate_trigger_cycle(image.data(), count, uint16_t(data[6] << 8 | data[7]), code,
                                           camText.data(), ampText.data()) == 0);
    for (size_t i = image.size() - 8; i < image.size(); ++i)
        fuzzCheck(image[i] == 0x5A);
    fuzzCheck(std::memcmp(image.data(), "RIFF", 4) == 0);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    const uint8_t mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0)
    {
        SignalGen gen;
        gen.setMessageStream(quietStream());
        checkArguments(gen, cut(data, size));
    }
    else if (mode == 1)
    {
        static const wxString path = fuzzTempPath("trigger.ini");
        if (!writeFuzzInput(path, data, size))
            return 0;
        SignalGenWx gen;
        gen.setMessageStream(quietStream());
        wxArrayString words;
        fuzzCheck(gen.readTriggerFile(path, words) == 0);
        std::vector<std::string> texts;
        for (const wxString& word : words)
        {
            fuzzCheck(!word.empty() && !word.Contains(" "));
            char* bytes = StringHelper::toCString(word);
            texts.emplace_back(bytes);
            delete[] bytes;
        }
        if (texts.size() <= SignalGenWx::kMaxWords)
            checkArguments(gen, texts);
    }
    else
        patterns(data, size);
    return 0;
}
