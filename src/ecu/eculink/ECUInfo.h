#pragma once

#include "foundation/common/DeviceKind.h"

#include <wx/string.h>

// The kinds of device the link talks to and the modes a device can be in, with the names
// the log and the windows show for them.
class ECUInfo
{
public:
    // A device in mode 17 (no name) is the ECU's GPS variant. A mode not known yet is -1, which
    // needs the whole int as the type's range.
    enum EcuMode : int
    {
        Boot = 11,
        Megatune = 12,
        Man = 13,
        M168BLS = 14,
        Aim = 15,
        VORU = 16
    };

    enum DeviceType
    {
        DEVICE_K5 = kDeviceK5,
        DEVICE_ORBEL = kDeviceOrbel,
        DEVICE_BRANE = kDeviceBrane,
        DEVICE_INIT = kDeviceInit
    };

    // "Boot" ... "VORU", "UNKNOWN" for any other value.
    static wxString deviceModeToString(int mode);
    // "K5", "Orbel", "Brane", "Init", "UNKNOWN" for any other value.
    static wxString deviceTypeToString(int type);
    // Why a boot loader runs, by its code; "unknown" for codes it does not know.
    static wxString bootloaderTypeToString(int type);
    // The BootFileType's name, "BOOT_INVALID" for any other value.
    static wxString bootFileTypeToString(int type);

private:
    ECUInfo() = delete;
};
