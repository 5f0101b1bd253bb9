#pragma once

// The kind of firmware image a device's boot loader takes; the upgrade picks its image by it.
enum BootFileType
{
    BOOT_HEX = 0,
    BOOT_CHEX = 1,
    BOOT_CHEX2 = 2,
    BOOT_UHEX = 3,
    BOOT_SHEX = 4,
    BOOT_LHEX = 5,
    BOOT_VHEX = 6,
    BOOT_UNKNOWN = 7
};
