#pragma once

#include "ecusim/MegatunePersona.h"

#include <string>

// A simulated K5 with a table page and the page on which the firmware header's ten settings
// live, for tests that upload configuration files; the first three settings guard the
// configuration and are never written.
namespace SettingsK5
{
constexpr int kSettingsPage = 5;
constexpr int kSettings = 10;

inline MegatunePersona::Description pages()
{
    MegatunePersona::Description description;
    description.pages = {{1, "r1", "0x57", 0, 64}, {kSettingsPage, "r5", "0x59", 1, 32}};
    description.burnCommand = "!";
    return description;
}

inline const char* const kDescription = "[VORU]\n"
                                        "page = 1, \"r1\", \"0x57\", VORU_GET_TABLEDATA, VORU_TABLE_RPM, VORU_TABLE_KPA\n"
                                        "page = 5, \"r5\", \"0x59\", VORU_GET_CONFIG_1\n"
                                        "voru_table = VORU_TABLE_RPM, 0, 16, \"rpm\"\n"
                                        "voru_table = VORU_TABLE_KPA, 16, 16, \"kpa\"\n"
                                        "voru_config = VORU_GET_CONFIG_1, 0, 32, \"config\"\n"
                                        "qt_2_ecu_id = 1, 0\n"
                                        "qt_2_ecu_id = 5, 1\n"
                                        "burnCommand = \"!\"\n";

inline std::string settingName(int i)
{
    const char* protection[] = {"prohibit_config", "prohibit_h", "prohibit_l"};
    return i < 3 ? protection[i] : "k00" + std::to_string(i);
}
}
