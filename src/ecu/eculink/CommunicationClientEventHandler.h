#pragma once

#include <wx/string.h>

// Told, on the exchange driver's worker thread, of the steps a client's work makes.
class CommunicationClientEventHandler
{
public:
    enum Code
    {
        DEVICE_FOUND = 0,
        DEVICE_NOT_FOUND = 1,
        DEVICE_PROTECTED = 2,
        DEVICE_NOT_PROTECTED = 3,
        FIRMWARE_INFO_FETCHED = 4,
        FIRMWARE_DATA_SYNCED = 5,
        BAUD_RATE_CHANGED = 6,
        DEVICE_MODE_SELECTED = 7,
        CONFIG_DOWNLOADED = 8,
        TIMEOUT = 9,
        EEPROM_DOWNLOADED = 10
    };

    virtual ~CommunicationClientEventHandler() = default;
    virtual void onClientEvent(int code) = 0;

    // The code's name, "UNKNOWN_EVENT" for any other value.
    static wxString getEventName(int code);
};
