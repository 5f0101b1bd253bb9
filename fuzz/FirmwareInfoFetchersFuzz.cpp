// Plays arbitrary device answers to the firmware identity fetchers of the ECU and of the
// Orbel display, as the exchange driver would. The first byte chooses the fetcher (and the
// display's starting mode); every further byte is received as it is, except that 0xFF starts
// a pair: 0xFF 0xFF receives 0xFF, 0xFF n gives n passes without a byte (one for 0). When the
// input is used up the device falls silent, and the fetcher must then end by itself: every
// run finishes, reports once, and sends only its own commands in their order.
#include "foundation/config/FirmwareInfo.h"
#include "ecu/ecuclients/FirmwareInfoFetcherListener.h"
#include "ecu/ecuclients/K5FirmwareInfoFetcher.h"
#include "ecu/ecuclients/OrbelFirmwareInfoFetcher.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/TimeoutListener.h"

#include "FuzzNoSleep.h"
#include "FuzzSupport.h"

#include <wx/utils.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
// Every pass of a silent device moves a fetcher on; far more than its longest silent end.
const int kSilentPassLimit = 20000;

struct Reports : FirmwareInfoFetcherListener, TimeoutListener
{
    void OnFirmwareInfoFetched(const FirmwareInfo& info) override
    {
        ++fetched;
        identity = info;
    }
    void OnTimeout() override { ++timeouts; }

    int fetched = 0;
    int timeouts = 0;
    FirmwareInfo identity;
};

// Whether what the display was sent is one of its dialogues (or, after a failure, the
// start of one).
bool isOrbelDialogue(const std::string& sent, bool startedInMan, bool complete)
{
    const std::string bye = startedInMan ? "bye" : "";
    for (const std::string& dialogue : {bye + "S.Man.mci.bye", bye + "S.\x80."})
    {
        if (complete ? sent == dialogue : dialogue.compare(0, sent.size(), sent) == 0)
            return true;
    }
    return false;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] % 3;
    const bool startedInMan = kind == 1;

    Reports reports;
    std::unique_ptr<CommunicationControllerClient> client;
    if (kind == 0)
    {
        client = std::make_unique<K5FirmwareInfoFetcher>(&reports, &reports);
    }
    else
    {
        auto orbel = std::make_unique<OrbelFirmwareInfoFetcher>(&reports, &reports,
                                                                startedInMan ? ECUInfo::Man : ECUInfo::Megatune);
        orbel->setPauseLength(0);
        client = std::move(orbel);
    }

    uint8_t buffer[CommunicationBase::kBufferSize];
    std::string sent;
    size_t next = 1;
    int emptyPasses = 0;
    int silentPasses = 0;
    while (!client->isFinished())
    {
        client->prepare();
        int length = 0;
        client->write(buffer, length);
        fuzzCheck(length >= 0 && length <= 4);
        sent.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));

        uint8_t byte = 0;
        int received = 0;
        if (emptyPasses > 0)
        {
            --emptyPasses;
        }
        else if (next < size)
        {
            byte = data[next++];
            received = 1;
            if (byte == 0xFF && next < size)
            {
                const uint8_t code = data[next++];
                if (code != 0xFF)
                {
                    received = 0;
                    emptyPasses = code > 0 ? code - 1 : 0;
                }
            }
        }
        else
        {
            fuzzCheck(++silentPasses <= kSilentPassLimit);
        }
        client->read(&byte, received);
        fuzzCheck(reports.fetched + reports.timeouts == 0);
    }
    client->finish();

    fuzzCheck(reports.fetched + reports.timeouts == 1);
    if (kind == 0)
    {
        const std::string all = "ManmdvmdVmdVmcibyeQS";
        fuzzCheck(all.compare(0, sent.size(), sent) == 0);
        fuzzCheck(reports.fetched == 0 || sent == all);
    }
    else
    {
        fuzzCheck(isOrbelDialogue(sent, startedInMan, reports.fetched == 1));
    }
    return 0;
}
