#pragma once

// The kinds of ECU the program knows, as the device reports them and the settings and layouts
// are kept by; the link's device info names them after these.
enum DeviceKind : int
{
    kDeviceInit = -2,
    kDeviceK5 = 1,
    kDeviceOrbel = 2,
    kDeviceBrane = 3,
};
