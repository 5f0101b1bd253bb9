#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class ConfigFile;

// Finds the layout, gauge-group, descriptor and gauges files of a device kind (1 the K5 ECU,
// 2 the Orbel display) in k5gui.cfg. File names come back relative to the configuration
// directory.
class DeviceConfigHelper
{
public:
    virtual ~DeviceConfigHelper() = default;

    // "/devices/k5", "/devices/orbel", or "/devices" for any other kind.
    static wxString getDevicePath(int deviceType);
    // The key in the kind's group, or at the root for a kind that is neither; empty when
    // absent. The file's current group stays as it was.
    static wxString getDeviceValue(ConfigFile* file, int deviceType, const wxString& key);
    static wxString getLayoutFile(ConfigFile* file, int deviceType);
    // Only the two known kinds have a gauge-group file; any other gives empty text.
    static wxString getGroupFile(ConfigFile* file, int deviceType);
    // The design size in a name of the form gauges-WIDTHxHEIGHT.db, or (-1, -1).
    static wxSize parseGaugesFileSize(const wxString& name);
    // The gauges database for the display's shape: the debug override when it names an
    // existing file, else the entry of the kind's table whose aspect ratio is nearest the
    // display's (the first within 0.01 wins). Choosing from the table records the chosen
    // file's design size in gaugesFileSize and leaves the current group at the table.
    static wxString getGaugesFile(ConfigFile* file, int deviceType);

    // Design size of the last gauges file chosen from a table; (-1, -1) for none.
    static wxSize gaugesFileSize;
};
