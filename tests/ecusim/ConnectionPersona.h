#pragma once

#include "ecusim/BootLoaderPersona.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "ecusim/MegatunePersona.h"

#include <memory>
#include <string>

// A whole K5 ECU for the device controller's connection: it answers the detection probe and
// switches modes and rates as the firmware does, tells its firmware identity in the run-time
// mode and its boot loader's in Boot mode (both are asked with "S"), and speaks the run-time
// and page protocol of the given pages. Composes the other personas; the description of the
// pages must match the firmware description the program loads.
class ConnectionPersona
{
public:
    // The simulated K5's three pages, and the firmware description that names them: two
    // tables on page 1, the configuration block on page 2, two tables on page 3. The burn
    // command is kept apart from the bytes of the identity commands ("bye").
    static MegatunePersona::Description k5Pages()
    {
        MegatunePersona::Description description;
        description.pages = {{1, "r1", "0x57", 0, 64}, {2, "r2", "0x58", 1, 100}, {3, "r3", "w", 2, 200}};
        description.burnCommand = "!";
        return description;
    }
    static constexpr const char* kK5Description =
        "[VORU]\n"
        "page = 1, \"r1\", \"0x57\", VORU_GET_TABLEDATA, VORU_TABLE_RPM, VORU_TABLE_KPA\n"
        "page = 2, \"r2\", \"0x58\", VORU_GET_CONFIG_1\n"
        "page = 3, \"r3\", \"w\", VORU_GET_TABLEDATA, VORU_TABLE_VE, VORU_TABLE_LAMBDA\n"
        "voru_table = VORU_TABLE_RPM, 0, 16, \"rpm\"\n"
        "voru_table = VORU_TABLE_KPA, 16, 16, \"kpa\"\n"
        "voru_config = VORU_GET_CONFIG_1, 0, 100, \"config\"\n"
        "voru_table = VORU_TABLE_VE, 0, 144, \"ve\"\n"
        "voru_table = VORU_TABLE_LAMBDA, 144, 56, \"lambda\"\n"
        "qt_2_ecu_id = 1, 0\n"
        "qt_2_ecu_id = 2, 1\n"
        "qt_2_ecu_id = 3, 2\n"
        "burnCommand = \"!\"\n";

    using Bytes = EcuSimulator::Bytes;

    explicit ConnectionPersona(const MegatunePersona::Description& pages);

    // Takes the simulator's byte filter and its mode, identity and rate commands.
    void installOn(EcuSimulator& ecu);

    MegatunePersona& megatune() { return *m_megatune; }
    // The firmware's identity answers; changes count when made before installOn.
    FirmwareIdentityPersona& identity() { return m_identity; }
    // The boot loader's "S" answer.
    void setBootIdentity(const Bytes& identity) { m_bootIdentity = identity; }

    // The serial number the boot loader reports.
    static constexpr const char* kBootSerial = "v2.1_u012345";

private:
    std::shared_ptr<MegatunePersona> m_megatune;
    FirmwareIdentityPersona m_identity;
    Bytes m_bootIdentity;
};
