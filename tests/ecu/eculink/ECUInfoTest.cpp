/*
 * Checks the texts that ECUInfo gives for device modes, device types, bootloader types and boot
 * file types. One table drives all four functions, each row naming the function, a code and the
 * expected text, and the rows include codes just outside the known ones, which must give a
 * fallback text instead of failing.
 */
#include "ecu/eculink/ECUInfo.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ECUInfoTest, CodesHaveTheirNames)
{
    const struct
    {
        // The four functions share one signature, so a plain function pointer lets a single loop
        // call them all.
        wxString (*name)(int);
        int code;
        // The fallbacks differ by function: "UNKNOWN" for modes and device types, "unknown" in
        // small letters for bootloaders, "BOOT_INVALID" for boot files. For boot files 7 is a
        // known code whose text is BOOT_UNKNOWN, while 8 is out of range. INT_MIN and INT_MAX make
        // sure that extreme codes are caught as well.
        const char* text;
    } rows[] = {
        {ECUInfo::deviceModeToString, 11, "Boot"},
        {ECUInfo::deviceModeToString, 12, "Megatune"},
        {ECUInfo::deviceModeToString, 13, "Man"},
        {ECUInfo::deviceModeToString, 14, "M168BLS"},
        {ECUInfo::deviceModeToString, 15, "Aim"},
        {ECUInfo::deviceModeToString, 16, "VORU"},
        {ECUInfo::deviceModeToString, 17, "UNKNOWN"},
        {ECUInfo::deviceModeToString, 10, "UNKNOWN"},
        {ECUInfo::deviceModeToString, 0, "UNKNOWN"},
        {ECUInfo::deviceModeToString, -11, "UNKNOWN"},
        {ECUInfo::deviceTypeToString, 1, "K5"},
        {ECUInfo::deviceTypeToString, 2, "Orbel"},
        {ECUInfo::deviceTypeToString, 3, "Brane"},
        {ECUInfo::deviceTypeToString, -2, "Init"},
        {ECUInfo::deviceTypeToString, -1, "UNKNOWN"},
        {ECUInfo::deviceTypeToString, 0, "UNKNOWN"},
        {ECUInfo::deviceTypeToString, 4, "UNKNOWN"},
        {ECUInfo::deviceTypeToString, -3, "UNKNOWN"},
        {ECUInfo::bootloaderTypeToString, 50, "From Fw (old)"},
        {ECUInfo::bootloaderTypeToString, 51, "Bad marker (old)"},
        {ECUInfo::bootloaderTypeToString, 52, "Bad marker"},
        {ECUInfo::bootloaderTypeToString, 53, "From Fw"},
        {ECUInfo::bootloaderTypeToString, 54, "From Fw"},
        {ECUInfo::bootloaderTypeToString, 55, "Loopback"},
        {ECUInfo::bootloaderTypeToString, 56, "Sflood"},
        {ECUInfo::bootloaderTypeToString, 80, "Page loader"},
        {ECUInfo::bootloaderTypeToString, 114, "Old chex2"},
        {ECUInfo::bootloaderTypeToString, -1, "unknown"},
        {ECUInfo::bootloaderTypeToString, 57, "unknown"},
        {ECUInfo::bootloaderTypeToString, 113, "unknown"},
        {ECUInfo::bootloaderTypeToString, 'p', "unknown"},
        {ECUInfo::bootFileTypeToString, 0, "BOOT_HEX"},
        {ECUInfo::bootFileTypeToString, 1, "BOOT_CHEX"},
        {ECUInfo::bootFileTypeToString, 2, "BOOT_CHEX2"},
        {ECUInfo::bootFileTypeToString, 3, "BOOT_UHEX"},
        {ECUInfo::bootFileTypeToString, 4, "BOOT_SHEX"},
        {ECUInfo::bootFileTypeToString, 5, "BOOT_LHEX"},
        {ECUInfo::bootFileTypeToString, 6, "BOOT_VHEX"},
        {ECUInfo::bootFileTypeToString, 7, "BOOT_UNKNOWN"},
        {ECUInfo::bootFileTypeToString, 8, "BOOT_INVALID"},
        {ECUInfo::bootFileTypeToString, -1, "BOOT_INVALID"},
        {ECUInfo::bootFileTypeToString, -8, "BOOT_INVALID"},
        {ECUInfo::bootFileTypeToString, INT_MIN, "BOOT_INVALID"},
        {ECUInfo::bootFileTypeToString, INT_MAX, "BOOT_INVALID"},
    };
    // A code such as -1 occurs under several functions, so the number in a failure message does
    // not identify the row alone; the expected text helps to tell them apart.
    for (const auto& row : rows)
        EXPECT_EQ(row.name(row.code), row.text) << row.code;
}
