#pragma once

#include <wx/string.h>
#include <wx/variant.h>

#include <map>

// What each device kind's firmware looks like on disk: the folder prefix, the image file
// that is uploaded for the image kind of the connected device, and whether sensor patches
// apply. One table for the whole program, shared by every firmware chooser that is open.
class FwDeviceTable
{
public:
    using Properties = std::map<wxString, wxVariant>;

    static std::map<wxString, Properties>& table();
    // A null variant for a device or property that is not there.
    static wxVariant get(const wxString& device, const wxString& key);
    static wxString getString(const wxString& device, const wxString& key);
    static bool getBool(const wxString& device, const wxString& key);

    // Every window that fills the table holds it while it is open; the last one to let go
    // empties it, so one closing window never takes it from another.
    static void hold();
    static void release();
    static int holders();

private:
    FwDeviceTable() = delete;
};

// Writes the properties of both devices, the image file names chosen by the image kind.
void initFwDeviceTable(int imageKind);
