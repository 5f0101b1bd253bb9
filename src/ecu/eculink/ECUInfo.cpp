/*
 * Turns numeric codes of devices, modes, boot loaders and boot files into fixed names. No lookup
 * fails: a number without a name gets a fallback text, so an unknown mode of -1 may be passed in.
 */
#include "ecu/eculink/ECUInfo.h"

wxString ECUInfo::deviceModeToString(int mode)
{
    switch (mode)
    {
    case Boot: return "Boot";
    case Megatune: return "Megatune";
    case Man: return "Man";
    case M168BLS: return "M168BLS";
    case Aim: return "Aim";
    case VORU: return "VORU";
    default: return "UNKNOWN";
    }
}

wxString ECUInfo::deviceTypeToString(int type)
{
    switch (type)
    {
    case DEVICE_K5: return "K5";
    case DEVICE_ORBEL: return "Orbel";
    case DEVICE_BRANE: return "Brane";
    case DEVICE_INIT: return "Init";
    default: return "UNKNOWN";
    }
}

wxString ECUInfo::bootloaderTypeToString(int type)
{
    switch (type)
    {
    case 50: return "From Fw (old)";
    case 51: return "Bad marker (old)";
    case 52: return "Bad marker";
    case 53:
    case 54: return "From Fw";
    case 55: return "Loopback";
    case 56: return "Sflood";
    case 80: return "Page loader";
    case 114: return "Old chex2";
    default: return "unknown";
    }
}

wxString ECUInfo::bootFileTypeToString(int type)
{
    // The position in the table is the code, so the order must not change. 7 gives "BOOT_UNKNOWN",
    // while -1 and 8 lie outside and give "BOOT_INVALID".
    static const char* const names[] = {"BOOT_HEX",  "BOOT_CHEX", "BOOT_CHEX2", "BOOT_UHEX",
                                        "BOOT_SHEX", "BOOT_LHEX", "BOOT_VHEX",  "BOOT_UNKNOWN"};
    if (type < 0 || type >= static_cast<int>(sizeof(names) / sizeof(names[0])))
        return "BOOT_INVALID";
    return names[type];
}
