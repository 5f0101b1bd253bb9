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
    using Bytes = EcuSimulator::Bytes;

    explicit ConnectionPersona(const MegatunePersona::Description& pages);

    // Takes the simulator's byte filter and its mode, identity and rate commands.
    void installOn(EcuSimulator& ecu);

    MegatunePersona& megatune() { return *m_megatune; }
    // The boot loader's "S" answer.
    void setBootIdentity(const Bytes& identity) { m_bootIdentity = identity; }

    // The serial number the boot loader reports.
    static constexpr const char* kBootSerial = "v2.1_u012345";

private:
    std::shared_ptr<MegatunePersona> m_megatune;
    FirmwareIdentityPersona m_identity;
    Bytes m_bootIdentity;
};
