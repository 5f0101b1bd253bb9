// Plays arbitrary boot-loader answers to the session recogniser and to both upgrade clients
// reading the session: the recogniser completes at most once, on exactly 25 characters of
// the answer's shape, and never holds more than that.
#include "ecu/eculink/RegExpRecognizerFsm.h"
#include "ecu/eculink/TxData.h"
#include "ecu/flashclients/BootLoaderUpgradeClient.h"
#include "ecu/flashclients/FirmwareUpgradeClient.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
bool isDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

// Gives the client one write and one read per input byte, with no silent passes, and stops early
// once it finishes. Input that runs out first leaves the client unfinished, so callers must ask
// isFinished() before finish().
template <typename Client>
void play(Client& client, const uint8_t* data, size_t size)
{
    uint8_t buffer[256];
    for (size_t i = 0; i < size && !client.isFinished(); ++i)
    {
        // Reset on every pass, so a client that sends nothing counts as 0 bytes.
        int length = 0;
        client.write(buffer, length);
        fuzzCheck(length >= 0 && length <= 3);
        uint8_t byte = data[i];
        client.read(&byte, 1);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    RegExpRecognizerFsm recognizer(FirmwareUpgradeClient::kSessionPattern);
    int completions = 0;
    for (size_t i = 0; i < size; ++i)
    {
        if (recognizer.push(static_cast<char>(data[i])))
            ++completions;
        // Checked after every byte, also past a completion: with 30 bytes of input, the last five
        // must not make the text grow beyond 25.
        fuzzCheck(recognizer.getReceived().length() <= 25);
    }
    fuzzCheck(completions <= 1);
    // Fetched and freed even when nothing completed, so that path runs too.
    const std::unique_ptr<TxData> collected(recognizer.getData());
    if (completions == 1)
    {
        fuzzCheck(collected->len == 25);
        fuzzCheck(collected->data[0] == 'v' && isDigit(collected->data[1]) && isDigit(collected->data[3]));
    }

    FirmwareUpgradeClient firmware(nullptr, 1, 1);
    play(firmware, data, size);
    // Unfinished passes, since short input may end mid-session; a finished client must report one
    // of these two results.
    fuzzCheck(!firmware.isFinished() || firmware.getResult() == FirmwareUpgradeClient::RESULT_OK ||
              firmware.getResult() == FirmwareUpgradeClient::RESULT_TIMEOUT);
    if (firmware.isFinished())
        firmware.finish();

    BootLoaderUpgradeClient loader(nullptr, 1, BootLoaderUpgradeClient::MODE_SESSION, 2);
    play(loader, data, size);
    if (loader.isFinished())
        loader.finish();
    return 0;
}
