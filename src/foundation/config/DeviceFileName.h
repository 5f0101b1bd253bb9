#pragma once

#include <wx/string.h>

// File names that carry text from a device or a file header (serial number, firmware
// version) must pass the rule of folder names: no separator, no control character.
class DeviceFileName
{
public:
    // The name when it may become a file name; otherwise empty, with the reason logged.
    static wxString checked(const wxString& name);

private:
    DeviceFileName() = delete;
};
