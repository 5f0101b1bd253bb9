#pragma once

// Told, on the exchange driver's worker thread, that every page of the firmware description
// has been read from the ECU into the connection record.
class MegatuneSyncerListener
{
public:
    virtual ~MegatuneSyncerListener() = default;
    virtual void OnPagesSynced() = 0;
};
