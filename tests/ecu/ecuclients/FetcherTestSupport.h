#pragma once

#include "foundation/config/FirmwareInfo.h"
#include "ecu/ecuclients/FirmwareInfoFetcherListener.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "support/LockedList.h"
#include "support/TimeoutCounter.h"

#include <cstdint>
#include <vector>

// What the firmware identity fetcher tests share: a listener that keeps every report, and
// passes of the exchange driver played by hand.
namespace FetcherTestSupport
{
struct Outcome : FirmwareInfoFetcherListener, TimeoutCounter
{
    void OnFirmwareInfoFetched(const FirmwareInfo& info) override { fetched.add(info); }

    LockedList<FirmwareInfo> fetched;
};

// One pass as the driver makes it: write, then read the byte (or none); what was written.
inline std::vector<uint8_t> pass(CommunicationControllerClient& client, const int* byte = nullptr)
{
    uint8_t buffer[256];
    int length = 0;
    client.prepare();
    client.write(buffer, length);
    uint8_t in = byte ? static_cast<uint8_t>(*byte) : 0;
    client.read(&in, byte ? 1 : 0);
    return std::vector<uint8_t>(buffer, buffer + length);
}

inline std::vector<uint8_t> passWith(CommunicationControllerClient& client, int byte)
{
    return pass(client, &byte);
}

// Passes with the bytes, one each; everything written meanwhile.
inline std::vector<uint8_t> passesWith(CommunicationControllerClient& client, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> written;
    for (uint8_t b : bytes)
    {
        const std::vector<uint8_t> out = passWith(client, b);
        written.insert(written.end(), out.begin(), out.end());
    }
    return written;
}
}
