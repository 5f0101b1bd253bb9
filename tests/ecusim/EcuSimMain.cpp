// Runs the ECU simulator for trying a port or a program by hand (--help tells how). In ECU
// mode it is the sample K5 firmware that ships with the program: detection, identity,
// pages, writes, burns and moving run-time values. Prints the link first ("pty PATH" or
// "tcp 127.0.0.1:PORT"), then a line for every burn and for changes of the frame counts, and
// whether it woke in its boot loader and when that started the firmware.
#include "ecusim/BootLoaderPagePersona.h"
#include "ecusim/ConfigStorePersona.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimPaths.h"
#include "ecusim/EcuSimPasswordLock.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimStateFile.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/SampleEcuTools.h"
#include "ecusim/SampleFirmwareEcu.h"
#include "ecusim/SdCardPersona.h"

#include <wx/init.h>
#include <wx/log.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
volatile std::sig_atomic_t g_stop = 0;
// Lock-free, so the signal handler may set it while the link's thread reads it.
std::atomic<bool> g_armed{false};

void onSignal(int)
{
    g_stop = 1;
}

void onArm(int)
{
    g_armed = true;
}

void printUsage(std::FILE* to)
{
    std::fprintf(to,
                 "usage: tb_ecusim --pty | --tcp [port]  [--gps] [--state FILE] [--locked VALUE]\n"
                 "                 [--samples DIR] [--kill-at TEXT] [--kill-after-burn N]\n"
                 "                 [--kill-at-burn N] [--kill-at-page N] [--record FILE]\n"
                 "                 [--count-from-usr1] [--kill-at-command N] [--kill-after-command N]\n"
                 "  --pty           open a pseudo-terminal and print its path\n"
                 "  --tcp [port]    listen on 127.0.0.1 (any free port without one) and print it\n"
                 "  --gps           start in GPS mode\n"
                 "  --state FILE    keep burned pages and the flash in FILE and start from it\n"
                 "                  when it exists, in the boot loader when the firmware was\n"
                 "                  erased and not started since\n"
                 "  --locked VALUE  lock the ECU with the password of VALUE, a password.txt\n"
                 "                  number; the password is printed\n"
                 "  --samples DIR   the resource tree with the sample firmware (default %s)\n"
                 "  --kill-at TEXT  die as kill -9 does once the host's bytes end with TEXT,\n"
                 "                  without acting on it (\"mct\": half-way through a download)\n"
                 "  --kill-after-burn N  the same right after the N-th burn is kept (a config\n"
                 "                  upload's first burn stores table A)\n"
                 "  --kill-at-burn N  the same as the N-th burn arrives, before it is kept\n"
                 "  --kill-at-page N  the same as the boot loader's N-th page write arrives\n"
                 "                  (the marker page counts), before it is kept\n"
                 "  --record FILE   a line for every command heard (run-time polls are none):\n"
                 "                  its number and its name, \"-\" for a number before the count\n"
                 "                  starts\n"
                 "  --count-from-usr1  count the commands from the first SIGUSR1 on, not from the\n"
                 "                  start (\"counting commands\" is printed then)\n"
                 "  --kill-at-command N  die as kill -9 does as the N-th command counted arrives,\n"
                 "                  before anything acts on it; NAME#K: the K-th whose name\n"
                 "                  starts with NAME (\"burn#2\")\n"
                 "  --kill-after-command N  the same once it was acted on (a burn kept), before\n"
                 "                  its answer goes out\n"
                 "  --help          this text\n"
                 "The simulated ECU plays firmware %s: it answers the detection probe, its\n"
                 "identity, page reads, byte writes and burns, and run-time polls; its boot\n"
                 "loader takes and checks firmware pages. In Man mode its SD card lists, sends\n"
                 "and erases %zu logs, and its trigger log streams frames while switched on.\n"
                 "It runs until interrupted, or until the program that started it ends.\n",
                 EcuSimPaths::sampleTree().c_str(), SampleFirmwareEcu::kVersion, SdCardPersona::sampleLogs().size());
}

int usage()
{
    printUsage(stderr);
    return 2;
}

// A power cut for the host's tests: no answer, no flush, no goodbye.
[[noreturn]] void dieAsKilled()
{
    ::kill(::getpid(), SIGKILL);
    std::_Exit(137);
}

// Where a kill switch cuts: the number-th command counted, or the number-th of those whose
// name starts with the prefix.
struct CommandCut
{
    std::string prefix;
    int number = 0;

    bool parse(const std::string& text)
    {
        const size_t hash = text.rfind('#');
        const std::string digits = hash == std::string::npos ? text : text.substr(hash + 1);
        char* end = nullptr;
        const long value = std::strtol(digits.c_str(), &end, 10);
        if (digits.empty() || *end != '\0' || value <= 0 || value > 1000000)
            return false;
        prefix = hash == std::string::npos ? std::string() : text.substr(0, hash);
        number = int(value);
        return hash == std::string::npos || !prefix.empty();
    }
    // Counts the command, counted already as the count-th; whether it is the one.
    bool hits(const std::string& command, int count)
    {
        if (number == 0)
            return false;
        if (prefix.empty())
            return count == number;
        if (command.compare(0, prefix.size(), prefix) != 0)
            return false;
        return ++m_seen == number;
    }

private:
    int m_seen = 0;
};

// What the state file holds, so that a burn and a flash write each keep the other's part.
struct KeptState
{
    std::mutex mutex;
    EcuSimStateFile* file = nullptr;
    SampleFirmwareEcu::Pages pages;
    EcuSimStateFile::Flash flash;

    void save()
    {
        if (file && !file->save(pages, flash))
            std::fprintf(stderr, "tb_ecusim: state not kept: %s\n", file->error().c_str());
    }
};

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    bool pty = false;
    bool tcp = false;
    int port = 0;
    bool gps = false;
    std::string statePath;
    std::string samples = EcuSimPaths::sampleTree();
    bool locked = false;
    unsigned long lockValue = 0;
    std::string killAt;
    int killAfterBurn = 0;
    int killAtBurn = 0;
    int killAtPage = 0;
    std::string recordPath;
    bool countFromSignal = false;
    CommandCut killAtCommand;
    CommandCut killAfterCommand;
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
        else if (std::strcmp(argv[i], "--state") == 0 && i + 1 < argc)
            statePath = argv[++i];
        else if (std::strcmp(argv[i], "--samples") == 0 && i + 1 < argc)
            samples = argv[++i];
        else if (std::strcmp(argv[i], "--locked") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            lockValue = std::strtoul(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || lockValue > 0xFFFFFFFFul)
                return usage();
            locked = true;
        }
        else if (std::strcmp(argv[i], "--kill-at") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            killAt = argv[++i];
        else if (std::strcmp(argv[i], "--kill-after-burn") == 0 && i + 1 < argc)
        {
            killAfterBurn = std::atoi(argv[++i]);
            if (killAfterBurn <= 0)
                return usage();
        }
        else if (std::strcmp(argv[i], "--kill-at-burn") == 0 && i + 1 < argc)
        {
            killAtBurn = std::atoi(argv[++i]);
            if (killAtBurn <= 0)
                return usage();
        }
        else if (std::strcmp(argv[i], "--kill-at-page") == 0 && i + 1 < argc)
        {
            killAtPage = std::atoi(argv[++i]);
            if (killAtPage <= 0)
                return usage();
        }
        else if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc)
            recordPath = argv[++i];
        else if (std::strcmp(argv[i], "--count-from-usr1") == 0)
            countFromSignal = true;
        else if (std::strcmp(argv[i], "--kill-at-command") == 0 && i + 1 < argc)
        {
            if (!killAtCommand.parse(argv[++i]))
                return usage();
        }
        else if (std::strcmp(argv[i], "--kill-after-command") == 0 && i + 1 < argc)
        {
            if (!killAfterCommand.parse(argv[++i]))
                return usage();
        }
        else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            printUsage(stdout);
            return 0;
        }
        else
            return usage();
    }
    if (pty == tcp)
        return usage();
    std::FILE* record = nullptr;
    if (!recordPath.empty() && (record = std::fopen(recordPath.c_str(), "w")) == nullptr)
    {
        std::fprintf(stderr, "tb_ecusim: %s: %s\n", recordPath.c_str(), std::strerror(errno));
        return 1;
    }
    if (countFromSignal)
        std::signal(SIGUSR1, onArm);
    else
        g_armed = true;

    SampleFirmwareEcu firmware;
    if (!firmware.load(samples))
    {
        std::fprintf(stderr, "tb_ecusim: %s\n", firmware.error().c_str());
        return 1;
    }
    SampleFirmwareEcu::Pages pages = firmware.defaultPages();
    std::unique_ptr<EcuSimStateFile> state;
    EcuSimStateFile::Flash flash;
    if (!statePath.empty())
    {
        state = std::make_unique<EcuSimStateFile>(statePath);
        SampleFirmwareEcu::Pages burned;
        const EcuSimStateFile::Result loaded = state->load(firmware.pageSizes(), burned, flash);
        if (loaded == EcuSimStateFile::LOADED)
            pages = burned;
        else if (loaded == EcuSimStateFile::MALFORMED)
            std::fprintf(stderr, "tb_ecusim: state file not used, the sample pages serve: %s\n",
                         state->error().c_str());
    }

    EcuSimulator ecu;
    ConnectionPersona persona(firmware.description());
    firmware.applyTo(persona, pages);
    {
        // The mode commands' defaults are logged; they are no news here.
        wxLogNull quiet;
        persona.installOn(ecu);
    }
    KeptState kept;
    kept.file = state.get();
    kept.pages = pages;
    kept.flash = flash;
    const bool keeping = state != nullptr;
    int burns = 0;
    const auto onBurn = [&kept, keeping, &burns, killAfterBurn, killAtBurn](const SampleFirmwareEcu::Pages& images) {
        ++burns;
        if (burns == killAtBurn)
            dieAsKilled();
        {
            std::lock_guard<std::mutex> lock(kept.mutex);
            kept.pages = images;
            kept.save();
        }
        std::printf("burn %d%s\n", burns, keeping ? " kept" : "");
        std::fflush(stdout);
        if (burns == killAfterBurn)
            dieAsKilled();
    };
    persona.megatune().setBurnListener(onBurn);
    // A configuration upload stores into the K5's tables A and B, which burns the pages.
    std::vector<int> pageNos;
    for (const MegatunePersona::Page& page : firmware.description().pages)
        pageNos.push_back(page.pageNo);
    ConfigStorePersona store(persona.megatune(), pageNos);
    store.installOn(ecu);
    // Without a lock the password probe goes unanswered, as an unprotected ECU leaves it.
    EcuSimPasswordLock lock(SampleFirmwareEcu::kSerial, static_cast<uint32_t>(lockValue));
    // A locked ECU hears nothing of the run-time protocol until the password came.
    if (locked)
        lock.installOn(ecu);
    // The K5's boot loader behind the run-time firmware, so Tools > Firmware can upload and
    // verify an image; with a state file the flash outlives the run, as a real flash does.
    BootLoaderPagePersona::Script loader;
    loader.firmwarePages = firmware.firmwarePages();
    if (locked)
        loader.otherModes = [inner = persona.megatune().byteFilter(), &lock](EcuSimulator& device, uint8_t byte) {
            return lock.isOpen() && inner(device, byte);
        };
    else
        loader.otherModes = persona.megatune().byteFilter();
    if (keeping)
        loader.flashChanged = [&kept](const std::map<unsigned, EcuSimulator::Bytes>& written,
                                      const std::map<unsigned, uint32_t>& checksums, bool loaderStays) {
            std::lock_guard<std::mutex> lock(kept.mutex);
            const bool started = kept.flash.loaderStays && !loaderStays;
            kept.flash.pages = written;
            kept.flash.checksums = checksums;
            kept.flash.loaderStays = loaderStays;
            kept.save();
            if (started)
                say("firmware started, " + std::to_string(written.size()) + " flash pages written");
        };
    if (killAtPage > 0)
        loader.beforeWriteAnswer = [killAtPage](int write) {
            if (write == killAtPage)
                dieAsKilled();
        };
    const std::shared_ptr<BootLoaderPagePersona::State> flashState = BootLoaderPagePersona::install(ecu, loader);
    {
        std::lock_guard<std::mutex> lock(flashState->mutex);
        flashState->flash = flash.pages;
        flashState->checksums = flash.checksums;
        flashState->loaderStays = flash.loaderStays;
    }
    // The SD card holds a few logs to list, download and erase; like the trigger log and the
    // configuration text a download reads, it answers in Man mode only.
    SampleEcuTools tools(ecu, firmware, &persona.megatune());
    // Last, so it replaces whatever answered the text: the ECU is gone before it acts.
    if (!killAt.empty())
        ecu.onText(killAt, [](EcuSimulator&) { dieAsKilled(); });
    // The commands of an operation, counted so that a test can cut the power at any one of
    // them. Under the simulator's lock: one command at a time.
    int counted = 0;
    int current = 0;
    bool cutAfter = false;
    ecu.setCommandListener([&](const std::string& command, bool done) {
        if (!done)
        {
            current = g_armed ? ++counted : 0;
            if (current == 0)
                return;
            if (killAtCommand.hits(command, current))
                dieAsKilled();
            cutAfter = killAfterCommand.hits(command, current);
            return;
        }
        if (record)
        {
            if (current > 0)
                std::fprintf(record, "%d %s\n", current, command.c_str());
            else
                std::fprintf(record, "- %s\n", command.c_str());
            std::fflush(record);
        }
        if (cutAfter)
            dieAsKilled();
    });
    // Without a firmware the ECU wakes in its boot loader, whatever mode it was asked for.
    if (flash.loaderStays)
        ecu.setMode(EcuSimulator::MODE_BOOT);
    else
        ecu.setMode(gps ? EcuSimulator::MODE_GPS : EcuSimulator::MODE_MEGATUNE);

    EcuSimServer server(ecu);
    if (!(pty ? server.openPty() : server.listenTcp(port)))
    {
        std::fprintf(stderr, "tb_ecusim: %s\n", server.error().c_str());
        return 1;
    }
    if (pty)
        say("pty " + server.ptyPath());
    else
        say("tcp 127.0.0.1:" + std::to_string(server.tcpPort()));
    say(std::string("firmware ") + SampleFirmwareEcu::kVersion + (state ? ", state " + statePath : std::string()));
    if (locked)
        say("password " + lock.password());
    if (flash.loaderStays)
        say("boot loader: the firmware was erased, " + std::to_string(flash.pages.size()) + " flash pages written");

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    bool toldArmed = !countFromSignal;
    int lastFrames = 0;
    // A test that crashed leaves no simulator behind: it goes with the program that started it.
    const pid_t parent = ::getppid();
    while (!g_stop && ::getppid() == parent)
    {
        ::usleep(100 * 1000);
        if (!toldArmed && g_armed)
        {
            say("counting commands");
            toldArmed = true;
        }
        const int frames = ecu.goodFrames();
        if (frames != lastFrames)
        {
            std::printf("frames %d, bad %d, mode %d\n", frames, ecu.badFrames(), ecu.mode());
            std::fflush(stdout);
            lastFrames = frames;
        }
    }
    server.stop();
    ecu.setCommandListener(nullptr);
    if (record)
        std::fclose(record);
    return 0;
}
