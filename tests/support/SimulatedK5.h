#pragma once

#include "foundation/common/DirHelper.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <functional>
#include <string>

// The simulated K5 with its three pages, answering the run-time client as firmware from
// 1.1.86 on does (both answers checked by CRC). Writes the firmware's description into the
// config folder, so a SettingsDir must be in place first.
class SimulatedK5
{
public:
    // More personas, installed after the K5's own and before the simulator takes its mode.
    using Extra = std::function<void(EcuSimulator&)>;

    explicit SimulatedK5(const Extra& extra = Extra()) : persona(ConnectionPersona::k5Pages())
    {
        TempDir::writeText(SettingsDir::configDir() + "quorTune-k5-" + FirmwareIdentityPersona::kEcuVersion + ".ini",
                           ConnectionPersona::kK5Description);
        persona.megatune().setRealtimeCheck(MegatunePersona::CRC);
        persona.megatune().setPageCheck(MegatunePersona::CRC);
        persona.megatune().setRealtimeLength(100);
        persona.installOn(ecu);
        if (extra)
            extra(ecu);
        ecu.setMode(EcuSimulator::MODE_MEGATUNE);
    }

    // Where the program looks for the firmware's header when it validates a connection.
    static wxString firmwareHeaderPath()
    {
        return DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_" + FirmwareIdentityPersona::kEcuVersion +
               "/global.h";
    }
    static void installFirmwareHeader()
    {
        const wxString header = firmwareHeaderPath();
        wxFileName::Mkdir(wxFileName(header).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(header, "#define QUOR_HEADER 1\n");
    }

    // The program's settings that lead it to the pty: these lines, then serialSection().
    std::string portLines() const
    {
        return "port=" + server.ptyPath() + "\ntimeout=200\npreferredBaudrate=19200\ncomm_enabled=1\n";
    }
    static std::string serialSection() { return "[communication]\nmode=SERIAL\n[communication/serial]\nbaudrate=19200"; }

    EcuSimulator ecu;
    EcuSimServer server{ecu};
    ConnectionPersona persona;
};
