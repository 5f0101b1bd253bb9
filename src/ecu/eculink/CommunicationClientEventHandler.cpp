#include "ecu/eculink/CommunicationClientEventHandler.h"

wxString CommunicationClientEventHandler::getEventName(int code)
{
    static const char* const kNames[] = {
        "DEVICE_FOUND",          "DEVICE_NOT_FOUND",      "DEVICE_PROTECTED",  "DEVICE_NOT_PROTECTED",
        "FIRMWARE_INFO_FETCHED", "FIRMWARE_DATA_SYNCED",  "BAUD_RATE_CHANGED", "DEVICE_MODE_SELECTED",
        "CONFIG_DOWNLOADED",     "TIMEOUT",               "EEPROM_DOWNLOADED",
    };
    if (code < 0 || code >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0])))
        return "UNKNOWN_EVENT";
    return kNames[code];
}
