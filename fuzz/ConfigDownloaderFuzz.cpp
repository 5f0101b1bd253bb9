// Plays arbitrary ECU answers to the configuration text download, byte by byte, as the
// exchange driver would: every line handed on must be a whole type-140 packet, whatever the
// ECU sends. A 0xFF pair stands for a silence (the answer timer expired and a pass without a
// byte); 0xFF and another byte is that byte.
#include "ecu/device/ConfigDownloadListener.h"
#include "ecu/device/ConfigDownloader.h"
#include "ecu/device/VoruPacketReceiver.h"
#include "ecu/eculink/TimeoutListener.h"
#include "ecu/eculink/VORUPacket.h"

#include "FuzzNoSleep.h"
#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
class Listeners : public ConfigDownloadListener, public TimeoutListener, public VoruPacketReceiver
{
public:
    void OnConfigDownloaded() override { ++ends; }
    void OnTimeout() override { ++ends; }
    void onVoruPacket(const VORUPacket& packet) override
    {
        fuzzCheck(packet.getType() == 140);
        fuzzCheck(packet.getLength() >= 1);
        fuzzCheck(packet.getSize() == packet.getLength() + 6u);
        fuzzCheck(packet.getPayload()[packet.getLength() - 1] == 0);
        fuzzCheck(checkPacketCrc(packet.getData() + 1, static_cast<unsigned>(packet.getSize() - 1)));
        ++lines;
    }

    int ends = 0;
    int lines = 0;
};

bool sentOneOf(const uint8_t* buffer, int length)
{
    if (length == 3)
        return std::memcmp(buffer, "mcd", 3) == 0 || std::memcmp(buffer, "mct", 3) == 0;
    return length == 5 && std::memcmp(buffer, "Smxc.", 5) == 0;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    Listeners listeners;
    ConfigDownloader downloader(&listeners, &listeners, &listeners);
    uint8_t buffer[256];
    size_t next = 0;
    while (!downloader.isFinished() && next < size)
    {
        int length = 0;
        downloader.write(buffer, length);
        fuzzCheck(length == 0 || sentOneOf(buffer, length));
        uint8_t byte = data[next++];
        bool silence = false;
        if (byte == 0xFF && next < size)
        {
            silence = data[next] == 0xFF;
            byte = data[next++];
        }
        if (silence)
        {
            downloader.m_timer.start(0);
            downloader.read(buffer, 0);
        }
        else
        {
            downloader.read(&byte, 1);
        }
        const int state = downloader.getState();
        fuzzCheck(state >= ConfigDownloader::SEND_COMMAND && state <= ConfigDownloader::FAILED);
        fuzzCheck(downloader.getEmptyLineCount() <= ConfigDownloader::kMaxEmptyLines);
    }
    if (downloader.isFinished())
    {
        downloader.finish();
        fuzzCheck(listeners.ends == 1);
    }
    fuzzCheck(static_cast<unsigned>(listeners.lines) <= downloader.getLineCount());
    return 0;
}
