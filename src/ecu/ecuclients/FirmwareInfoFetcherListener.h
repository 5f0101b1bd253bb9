#pragma once

class FirmwareInfo;

// Told, on the exchange driver's worker thread, the firmware identity a fetcher read from
// the device. The identity stays the fetcher's: copy what you keep.
class FirmwareInfoFetcherListener
{
public:
    virtual ~FirmwareInfoFetcherListener() = default;
    virtual void OnFirmwareInfoFetched(const FirmwareInfo& info) = 0;
};
