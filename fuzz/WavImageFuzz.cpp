// Any bytes as the sound-player panel's "test.wav": a taken image is 16-bit mono or stereo at
// a rate a card plays, its samples lie inside the bytes, and every frame of it can be read.
#include "tuning/sparktest/WavImage.h"

#include "FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    WavImage image;
    const bool taken = image.load(data, size);
    fuzzCheck(taken == image.isOk());
    if (!taken)
    {
        fuzzCheck(!image.error().empty() && image.frames() == 0 && image.bytes().empty());
        return 0;
    }
    fuzzCheck(image.channels() == 1 || image.channels() == 2);
    fuzzCheck(image.sampleRate() >= 1000 && image.sampleRate() <= 384000);
    fuzzCheck(image.frames() * size_t(image.channels()) * 2 + 44 <= size);
    std::vector<int16_t> out(2 * image.frames());
    image.copyStereo(0, image.frames(), out.data());
    if (image.channels() == 1)
        for (size_t i = 0; i < image.frames(); ++i)
            fuzzCheck(out[2 * i] == out[2 * i + 1]);
    return 0;
}
