// Runs the ECU simulator for trying a port or a program by hand:
//   tb_ecusim --pty            prints the slave path of a pseudo-terminal
//   tb_ecusim --tcp [port]     prints the loopback port it listens on
// Add --gps to start in GPS mode. It answers the detection probe with the banner of its mode
// and runs until interrupted.
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"

#include <wx/init.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

int usage()
{
    std::fprintf(stderr, "usage: tb_ecusim --pty | --tcp [port]  [--gps]\n");
    return 2;
}
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    bool pty = false;
    bool tcp = false;
    int port = 0;
    bool gps = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--pty") == 0)
            pty = true;
        else if (std::strcmp(argv[i], "--tcp") == 0)
        {
            tcp = true;
            if (i + 1 < argc && argv[i + 1][0] != '-')
                port = std::atoi(argv[++i]);
        }
        else if (std::strcmp(argv[i], "--gps") == 0)
            gps = true;
        else
            return usage();
    }
    if (pty == tcp)
        return usage();

    EcuSimulator ecu;
    if (gps)
        ecu.setMode(EcuSimulator::MODE_GPS);
    ecu.onText("Smxc.", [](EcuSimulator& device) {
        const std::string banner = device.mode() == EcuSimulator::MODE_GPS ? "GPSQUOR Tessard k5" : "QUOR Tessard k5";
        device.sendBytes(EcuSimulator::Bytes(banner.begin(), banner.end()));
    });
    EcuSimServer server(ecu);
    if (!(pty ? server.openPty() : server.listenTcp(port)))
    {
        std::fprintf(stderr, "tb_ecusim: %s\n", server.error().c_str());
        return 1;
    }
    if (pty)
        std::printf("pty %s\n", server.ptyPath().c_str());
    else
        std::printf("tcp 127.0.0.1:%d\n", server.tcpPort());
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    int lastFrames = 0;
    while (!g_stop)
    {
        ::usleep(100 * 1000);
        const int frames = ecu.goodFrames();
        if (frames != lastFrames)
        {
            std::printf("frames %d, bad %d, mode %d\n", frames, ecu.badFrames(), ecu.mode());
            std::fflush(stdout);
            lastFrames = frames;
        }
    }
    server.stop();
    return 0;
}
