#pragma once

// The ECU's two configuration tables: the one in use (the switch state) and where an upload
// goes. The upload dialog, the main window and the configuration manager agree on these.
enum ConfigTableChoice : int
{
    kConfigTableUnknown = -1,
    kConfigTableA = 0,
    kConfigTableB = 1,
    // Only as an upload target: both tables.
    kConfigTablesBoth = 2,
};
