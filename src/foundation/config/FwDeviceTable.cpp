/*
 * Keeps one program-wide map from device key to named properties, filled by initFwDeviceTable()
 * and read through the get functions. Users of the table bracket their time with hold() and
 * release(), and the last release empties it. Lookups go through find(), so asking for an unknown
 * device adds no entry.
 */
#include "foundation/config/FwDeviceTable.h"

#include "foundation/config/BootFileType.h"

namespace
{
int g_fwDeviceTableHolders = 0;
}

std::map<wxString, FwDeviceTable::Properties>& FwDeviceTable::table()
{
    static std::map<wxString, Properties> devices;
    return devices;
}

wxVariant FwDeviceTable::get(const wxString& device, const wxString& key)
{
    const auto found = table().find(device);
    if (found == table().end())
        return wxVariant();
    const auto value = found->second.find(key);
    return value == found->second.end() ? wxVariant() : value->second;
}

wxString FwDeviceTable::getString(const wxString& device, const wxString& key)
{
    const wxVariant value = get(device, key);
    return value.IsNull() ? wxString() : value.GetString();
}

bool FwDeviceTable::getBool(const wxString& device, const wxString& key)
{
    const wxVariant value = get(device, key);
    // The type is tested before the value is read, so a text property gives false instead of being
    // converted.
    return !value.IsNull() && value.GetType() == "bool" && value.GetBool();
}

void FwDeviceTable::hold()
{
    ++g_fwDeviceTableHolders;
}

void FwDeviceTable::release()
{
    // A release without a hold leaves the count at 0 and the table untouched.
    if (g_fwDeviceTableHolders > 0 && --g_fwDeviceTableHolders == 0)
        table().clear();
}

int FwDeviceTable::holders()
{
    return g_fwDeviceTableHolders;
}

void initFwDeviceTable(int imageKind)
{
    // A repeated call overwrites the same entries. The reference stays valid when "orbel" is
    // inserted below, because std::map does not move its elements.
    FwDeviceTable::Properties& k5 = FwDeviceTable::table()["k5"];
    k5["devstr"] = wxVariant(wxString("k5"));
    k5["dir_prefix"] = wxVariant(wxString("firmware_"));
    k5["ispatch"] = wxVariant(true);
    wxString k5File = "quor.hex";
    if (imageKind == BOOT_UHEX || imageKind == BOOT_VHEX)
        k5File = "quor.uhex";
    else if (imageKind == BOOT_SHEX)
        k5File = "quor.shex";
    k5["filename"] = wxVariant(k5File);

    FwDeviceTable::Properties& orbel = FwDeviceTable::table()["orbel"];
    orbel["devstr"] = wxVariant(wxString("orbel"));
    orbel["dir_prefix"] = wxVariant(wxString("orbel_"));
    orbel["ispatch"] = wxVariant(false);
    orbel["filename"] = wxVariant(wxString(imageKind == BOOT_CHEX2 ? "orbel.chex2" : "orbel.chex"));
}
