// The tb_ecusim program itself, started as a user starts it, on a real pseudo-terminal: the
// device controller connects to the sample firmware it plays, a written and burned byte
// survives a restart through the state file, as a half-written flash does with its loader
// staying until the firmware is started, a garbled state file is reported and left
// alone, the run-time answers move, and the SD card and the trigger log hand the link back to
// the run-time mode when they are done.
#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/Symbol.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/device/SDCardController.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/StringCommand.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/WritePageCommand.h"
#include "ecusim/BootLoaderPagePersona.h"
#include "ecusim/EcuSimStateFile.h"
#include "ecusim/MegatunePersona.h"
#include "ecusim/SampleFirmwareEcu.h"
#include "foundation/events/RawTriggerLogEvent.h"
#include "foundation/platform/PosixSerialPort.h"
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"
#include "viewers/triggerlog/TriggerLogController.h"

#include "ecu/cardclients/SdCardTestSupport.h"

#include "ecu/device/DeviceControllerTestSupport.h"
#include "support/ChildProcess.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

using namespace DeviceControllerTestSupport;

namespace
{
using Code = QuorDeviceControllerEvent::Code;
using Bytes = MegatunePersona::Bytes;
const int kConfigPage = 5;

wxString sampleTree()
{
    return wxString(TestPaths::dataDir()) + "/../../resources/tree";
}

// One run of the program, its output in files of the test's directory.
class SimulatorRun
{
public:
    SimulatorRun(const TempDir& dir, const std::string& statePath, int run,
                 const std::vector<std::string>& more = std::vector<std::string>())
        : m_out(dir.file(wxString::Format("out%d.txt", run)).ToStdString()),
          m_err(dir.file(wxString::Format("err%d.txt", run)).ToStdString())
    {
        ChildProcess::Options options;
        options.args = {"--pty", "--state", statePath};
        options.args.insert(options.args.end(), more.begin(), more.end());
        options.stdoutPath = m_out;
        options.stderrPath = m_err;
        m_process = std::make_unique<ChildProcess>(TestPaths::ecuSimProgram(), options);
    }

    // The slave path from the first line; empty when it did not come.
    std::string pty()
    {
        const std::string line = waitForLine("pty ", 10000);
        return line.size() > 4 ? line.substr(4) : std::string();
    }

    std::string waitForLine(const std::string& start, int ms)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do
        {
            const std::string text = TempDir::readText(m_out);
            for (size_t at = 0; at < text.size();)
            {
                const size_t end = text.find('\n', at);
                if (end == std::string::npos)
                    break;
                if (text.compare(at, start.size(), start) == 0)
                    return text.substr(at, end - at);
                at = end + 1;
            }
            EventPump::forMs(20);
        } while (std::chrono::steady_clock::now() < until);
        return std::string();
    }

    // SIGTERM, as a user's Ctrl-C; true when it ended by itself with status 0.
    bool stop()
    {
        ::kill(m_process->pid(), SIGTERM);
        int status = -1;
        return m_process->wait(std::chrono::seconds(10), status) && status == 0;
    }

    std::string errors() const { return TempDir::readText(m_err); }
    void signal(int number) { ::kill(m_process->pid(), number); }
    // Whether it has ended by itself (its own --kill-at-page, say) within the time.
    bool ended(std::chrono::milliseconds most)
    {
        int status = 0;
        return m_process->wait(most, status);
    }

private:
    std::string m_out;
    std::string m_err;
    std::unique_ptr<ChildProcess> m_process;
};

Bytes readPage(PosixSerialPort& port, const std::string& command, size_t size)
{
    unsigned written = 0;
    EXPECT_TRUE(port.write(command.data(), static_cast<unsigned>(command.size()), written));
    Bytes answer(size + 2);
    const int got =
        port.readAll(reinterpret_cast<char*>(answer.data()), static_cast<unsigned>(answer.size()), 3000, true);
    answer.resize(static_cast<size_t>(std::max(got, 0)));
    return answer;
}

// The page as it went out, its CRC checked and taken off; empty when it was not whole.
Bytes withoutCrc(const Bytes& answer)
{
    if (answer.size() < 2)
        return Bytes();
    const Bytes data(answer.begin(), answer.end() - 2);
    const uint16_t crc = MegatunePersona::crc(data);
    if (answer[answer.size() - 2] != (crc & 0xFF) || answer.back() != crc >> 8)
        return Bytes();
    return data;
}

// Sends the bytes and reads size bytes of the answer, or what came within the time.
Bytes exchange(PosixSerialPort& port, const Bytes& sent, size_t size, int ms = 3000)
{
    unsigned written = 0;
    EXPECT_TRUE(port.write(reinterpret_cast<const char*>(sent.data()), static_cast<unsigned>(sent.size()), written));
    Bytes answer(size);
    const int got =
        port.readAll(reinterpret_cast<char*>(answer.data()), static_cast<unsigned>(answer.size()), ms, true);
    answer.resize(static_cast<size_t>(std::max(got, 0)));
    return answer;
}

std::string said(PosixSerialPort& port, const std::string& text)
{
    const Bytes answer = exchange(port, Bytes(text.begin(), text.end()), 64, 500);
    return std::string(answer.begin(), answer.end());
}

// Sends the text and reads all the answer until the ECU falls silent.
std::string saidUntilSilent(PosixSerialPort& port, const std::string& text)
{
    unsigned written = 0;
    EXPECT_TRUE(port.write(text.data(), static_cast<unsigned>(text.size()), written));
    std::string all;
    char answer[4096] = {};
    for (int got; (got = port.readAll(answer, sizeof(answer), 300, true)) > 0;)
        all.append(answer, static_cast<size_t>(got));
    return all;
}

class EcuSimProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sample.load(sampleTree().ToStdString())) << sample.error();
        statePath = dir.file("state.txt").ToStdString();
    }

    std::string sampleState() const { return EcuSimStateFile::format(sample.defaultPages()); }

    SampleFirmwareEcu sample;
    TempDir dir;
    std::string statePath;
};

// The device controller of the program on the simulator's pty, with the sample description
// and header in the settings tree as a user's would be.
class ControllerLink
{
public:
    ControllerLink()
    {
        MTConfigData::createGlobal();
        for (const char* name : {"config/quorTune-k5-1.4.0.ini", "config/fw_desc/firmware_1.4.0/global.h"})
        {
            const wxString target = DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + name;
            DirHelper::makePath(wxFileName(target).GetPath());
            wxCopyFile(sampleTree() + "/" + name, target);
        }
        dispatcher.addHandler(&recorder);
    }
    ~ControllerLink()
    {
        disconnect();
        MTConfigData::destroyGlobal();
    }

    bool connect(const std::string& pty)
    {
        CommunicationConfig config = serialSettings(pty, 19200);
        config.timeout = 200;
        config.preferredBaudrate = 19200;
        recorder.clear();
        controller = std::make_unique<QuorDeviceController>(config);
        controller->setEventHandler(&dispatcher);
        controller->startDevice(QuorDeviceController::FLAG_NONE);
        return recorder.waitFor('D', Code::QDC_EVENT_DEVICE_CONNECTED, 1, 30000);
    }
    void disconnect()
    {
        if (!controller)
            return;
        controller->stopDevice(true);
        EventPump::forMs(20);
        controller.reset();
    }

    // After a tool gave the link back: connected again (resumed, or connected anew), in the
    // run-time mode, with live frames arriving within 3 s of it.
    bool backToRunTime()
    {
        const int connections = recorder.count('D', Code::QDC_EVENT_DEVICE_CONNECTED);
        const int resumes = recorder.count('D', Code::QDC_EVENT_RESUMED);
        controller->restartDetection();
        if (!EventPump::until([&] { return recorder.count('D', Code::QDC_EVENT_DEVICE_CONNECTED) > connections ||
                                           recorder.count('D', Code::QDC_EVENT_RESUMED) > resumes; },
                              30000))
            return false;
        // As the program does once it is connected.
        controller->refreshMegatuneClient();
        const unsigned before = controller->getRealtimeStatistics()->getPackets();
        return controller->getDeviceMode() == ECUInfo::Megatune &&
               EventPump::until([&] { return controller->getRealtimeStatistics()->getPackets() > before + 2; }, 3000);
    }

    // The bytes the connection synced of a configuration-block page.
    Bytes configPage() const
    {
        for (const VORUPacket* packet : controller->getMegatuneConfig().pages)
        {
            if (packet->getType() == VORUDescriptor::VORU_GET_CONFIG_1)
                return Bytes(packet->getPayload(), packet->getPayload() + packet->getLength());
        }
        return Bytes();
    }

    SettingsDir settings;
    QuorTuneEventDispatcher dispatcher;
    Recorder recorder;
    std::unique_ptr<QuorDeviceController> controller;
};

// The pty the run names; a failure when it named none.
void ptyOf(SimulatorRun& run, std::string& pty)
{
    pty = run.pty();
    ASSERT_FALSE(pty.empty()) << run.errors();
}

// The run's pty opened at 19200 baud, as a program opens the ECU's port.
void openPort(SimulatorRun& run, PosixSerialPort& port)
{
    std::string pty;
    ASSERT_NO_FATAL_FAILURE(ptyOf(run, pty));
    ASSERT_TRUE(port.open(pty, 19200));
}

// The link's controller connected to the run over its pty, which goes to pty where asked.
void connectLink(ControllerLink& link, SimulatorRun& run, std::string* pty = nullptr)
{
    std::string path;
    ASSERT_NO_FATAL_FAILURE(ptyOf(run, path));
    ASSERT_TRUE(link.connect(path)) << link.recorder.sequence();
    if (pty)
        *pty = path;
}

// Live frames over the link, then the run-time exchange stepped aside quietly, as the SD-card
// window has it before it reads the card.
void liveThenAside(ControllerLink& link)
{
    link.controller->refreshMegatuneClient();
    ASSERT_TRUE(EventPump::until([&] { return link.controller->getRealtimeStatistics()->getPackets() > 0; }, 5000));
    link.controller->stopDevice(true);
    EventPump::forMs(20);
}
}

TEST(EcuSimProgramSwitches, HelpIsAnsweredAndAStrangeSwitchRefused)
{
    struct Case
    {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {{{"--help"}, 0},
                          {{"--pty", "--bogus"}, 2},
                          {{}, 2},
                          {{"--pty", "--tcp"}, 2},
                          {{"--pty", "--locked", "12ab"}, 2}};
    for (const Case& c : cases)
    {
        TempDir dir;
        ChildProcess::Options options;
        options.args = c.args;
        options.stdoutPath = dir.file("out").ToStdString();
        options.stderrPath = dir.file("err").ToStdString();
        ChildProcess program(TestPaths::ecuSimProgram(), options);
        int status = -1;
        ASSERT_TRUE(program.wait(std::chrono::seconds(10), status));
        EXPECT_EQ(status, c.status) << c.args.size();
        const std::string usage = TempDir::readText(c.status == 0 ? dir.file("out") : dir.file("err"));
        EXPECT_NE(usage.find("--state FILE"), std::string::npos) << usage;
    }
}

// A test that crashed before it stopped its simulator leaves none running: the simulator ends
// once the program that started it is gone.
TEST(EcuSimProgramSwitches, ItEndsOnceTheProgramThatStartedItIsGone)
{
    TempDir dir;
    const std::string pidFile = dir.file("pid").ToStdString();
    ChildProcess::Options options;
    // A starter that leaves its simulator behind as it ends.
    options.args = {"-c", "'" + TestPaths::ecuSimProgram() + "' --pty > /dev/null 2>&1 & echo $! > '" + pidFile +
                              "'; sleep 0.5"};
    ChildProcess starter("/bin/sh", options);
    int status = -1;
    ASSERT_TRUE(starter.wait(std::chrono::seconds(10), status));
    const pid_t simulator = pid_t(std::atol(TempDir::readText(pidFile).c_str()));
    ASSERT_GT(simulator, 0);
    EXPECT_TRUE(EventPump::until([&] { return ::kill(simulator, 0) != 0; }, 5000)) << "the simulator runs on";
    if (::kill(simulator, 0) == 0)
        ::kill(simulator, SIGKILL);
}

TEST_F(EcuSimProgramTest, ABurnedByteIsThereAfterARestartWithTheSameStateFile)
{
    ControllerLink link;
    const int offset = 6; // the rev limit
    ASSERT_EQ(sample.defaultPages().at(kConfigPage)[offset], 130);
    {
        SimulatorRun run(dir, statePath, 1);
        ASSERT_NO_FATAL_FAILURE(connectLink(link, run));
        const FirmwareInfo& identity = link.controller->getDeviceInfo().firmwareInfo;
        EXPECT_EQ(identity.getVersionString(), SampleFirmwareEcu::kReportedVersion);
        // Fuel, ignition, configuration and extended configuration.
        EXPECT_EQ(link.controller->getMegatuneConfig().pageSizes.size(), 4u);
        // No signature warning for the user: the ECU is the description's firmware.
        EXPECT_EQ(identity.getSignature(), MTConfigData::getGlobal()->m_signature);
        EXPECT_FALSE(MTConfigData::getGlobal()->m_signature.empty());
        EXPECT_EQ(link.configPage(), sample.defaultPages().at(kConfigPage));

        link.controller->request(new WritePageCommand(kConfigPage, offset, 140));
        link.controller->request(new BurnCommand);
        EXPECT_EQ(run.waitForLine("burn ", 10000), "burn 1 kept");
        link.disconnect();
        EXPECT_TRUE(run.stop());
        EXPECT_EQ(run.errors().find("tb_ecusim:"), std::string::npos) << run.errors();
    }
    ASSERT_TRUE(wxFileExists(statePath));
    {
        SimulatorRun run(dir, statePath, 2);
        ASSERT_NO_FATAL_FAILURE(connectLink(link, run));
        Bytes expected = sample.defaultPages().at(kConfigPage);
        expected[offset] = 140;
        EXPECT_EQ(link.configPage(), expected);
        link.disconnect();
        EXPECT_TRUE(run.stop());
    }
}

// A configuration upload burns by storing into the K5's table A or B, not by the burn command.
TEST_F(EcuSimProgramTest, AByteStoredIntoATableIsThereAfterARestart)
{
    ControllerLink link;
    const int offset = 6; // the rev limit
    for (const char* store : {"ManmcS0mbye", "ManmcS1mbye"})
    {
        SCOPED_TRACE(store);
        const std::string state = dir.file(wxString(store) + ".txt").ToStdString();
        const int value = store[6] == '0' ? 141 : 142;
        // Each run its own output files.
        const int first = store[6] == '0' ? 11 : 21;
        {
            SimulatorRun run(dir, state, first);
            ASSERT_NO_FATAL_FAILURE(connectLink(link, run));
            link.controller->request(new WritePageCommand(kConfigPage, offset, value));
            link.controller->request(new StringCommand(store, 0, true));
            EXPECT_EQ(run.waitForLine("burn ", 10000), "burn 1 kept");
            link.disconnect();
            EXPECT_TRUE(run.stop());
        }
        SimulatorRun run(dir, state, first + 1);
        ASSERT_NO_FATAL_FAILURE(connectLink(link, run));
        EXPECT_EQ(link.configPage().at(offset), value);
        link.disconnect();
        EXPECT_TRUE(run.stop());
    }
}

TEST_F(EcuSimProgramTest, GarbledStateFileIsReportedAndTheSamplePagesServe)
{
    struct Case
    {
        const char* what;
        std::string text;
    };
    std::string shortPage = sampleState();
    shortPage.erase(shortPage.rfind('\n') - 2, 2);
    std::string notHex = sampleState();
    notHex[notHex.rfind('\n') - 1] = 'x';
    const Case cases[] = {{"garbage", "this is no state file\n"},
                          {"a page too short", shortPage},
                          {"a byte that is no number", notHex},
                          {"a page missing", "# tb_ecusim burned pages\n"},
                          {"an unknown page", sampleState() + "page 9 1 00\n"}};
    int run = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir::writeText(statePath, c.text);
        SimulatorRun sim(dir, statePath, ++run);
        const std::string pty = sim.pty();
        ASSERT_FALSE(pty.empty()) << sim.errors();
        EXPECT_NE(sim.errors().find("tb_ecusim: state file not used, the sample pages serve: " + statePath),
                  std::string::npos)
            << sim.errors();
        PosixSerialPort port;
        ASSERT_TRUE(port.open(pty, 19200));
        EXPECT_EQ(withoutCrc(readPage(port, "r5", sample.defaultPages().at(kConfigPage).size())),
                  sample.defaultPages().at(kConfigPage));
        port.close();
        EXPECT_TRUE(sim.stop());
        EXPECT_EQ(TempDir::readText(statePath), c.text) << "the file waits for the next burn";
    }
}

// In free air the sample's wide-band sensor reads 20.9 % only at its trim; the reading
// follows the trim the pages hold, half a per cent of it a count, and wanders one step of 0.1
// up and down over four answers.
TEST_F(EcuSimProgramTest, TheOxygenReadingFollowsTheWbo2CalibrationOfThePages)
{
    MTConfigData description;
    K5iniParser ini(&description, nullptr);
    ASSERT_EQ(ini.parseFile(sampleTree() + "/config/quorTune-k5-1.4.0.ini", true), 0);
    const Symbol* trim = description.getSymbol("wbo2_calibration");
    ASSERT_NE(trim, nullptr);
    const int o2 = sample.channelOffset("stallO2");
    ASSERT_GE(o2, 0);
    const Symbol* o2Channel = description.getSymbol("stallO2");
    ASSERT_NE(o2Channel, nullptr);
    const auto reading = [&](uint32_t number, const SampleFirmwareEcu::Pages* pages) {
        return sample.realtimeData(number, pages)[static_cast<size_t>(o2)] * o2Channel->m_scale;
    };
    const struct
    {
        int trim;
        double inFreeAir;
    } cases[] = {{0, 20.5}, {3, 20.8}, {4, 20.9}, {5, 21.0}, {10, 21.5}, {255, 25.5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.trim);
        SampleFirmwareEcu::Pages pages = sample.defaultPages();
        pages.at(trim->m_pageNo).at(static_cast<size_t>(trim->m_offset)) = static_cast<uint8_t>(c.trim);
        double sum = 0;
        for (uint32_t number = 0; number < 20; ++number)
        {
            const double value = reading(number, &pages);
            const double wander[] = {0.0, 0.1, 0.0, -0.1};
            EXPECT_NEAR(value, std::min(25.5, c.inFreeAir + wander[number % 4]), c.trim == 255 ? 0.11 : 0.06)
                << number;
            sum += value;
        }
        if (c.trim != 255)
        {
            EXPECT_NEAR(sum / 20, c.inFreeAir, 0.06);
        }
    }
    // Without pages given, the default configuration's trim: 0, off the sensor's.
    EXPECT_EQ(sample.defaultPages().at(trim->m_pageNo).at(static_cast<size_t>(trim->m_offset)), 0);
    EXPECT_NEAR(reading(0, nullptr), 20.5, 0.06);
}

TEST_F(EcuSimProgramTest, RunTimeValuesMoveBetweenTwoPolls)
{
    SimulatorRun run(dir, statePath, 1);
    PosixSerialPort port;
    ASSERT_NO_FATAL_FAILURE(openPort(run, port));
    const int rpm = sample.channelOffset("rpm");
    ASSERT_GE(rpm, 0);
    Bytes first;
    for (int poll = 0; poll < 2; ++poll)
    {
        const Bytes data = withoutCrc(readPage(port, "D", SampleFirmwareEcu::kRealtimeLength - 2));
        ASSERT_EQ(data.size(), SampleFirmwareEcu::kRealtimeLength - 2);
        const int value = data[static_cast<size_t>(rpm)] << 8 | data[static_cast<size_t>(rpm) + 1];
        EXPECT_GT(value, 500);
        EXPECT_LT(value, 8000);
        if (poll == 0)
            first = data;
        else
            EXPECT_NE(data, first);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // Nothing was burned: the state file is not made.
    EXPECT_FALSE(wxFileExists(statePath));
    port.close();
    EXPECT_TRUE(run.stop());
}

TEST_F(EcuSimProgramTest, ItsBootLoaderTakesAPageAndGivesTheLinkBack)
{
    SimulatorRun run(dir, statePath, 1);
    PosixSerialPort port;
    ASSERT_NO_FATAL_FAILURE(openPort(run, port));
    const TxData boot = DeviceModeSelector::readBootEntryCommand(nullptr, false);
    const std::string entry = "Man" + std::string(boot.data, boot.data + boot.len);
    // Whatever the firmware says on its way into the loader.
    exchange(port, Bytes(entry.begin(), entry.end()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    char said[256];
    port.readAll(said, sizeof(said), 100, true);

    // Page 2 of the K5: word address 0x0100, its bytes and their checksum.
    Bytes page(256);
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<uint8_t>(i * 5 + 1);
    const uint32_t sum = BootLoaderPagePersona::checksumOf(page, BootLoaderPagePersona::seedOf(1, 2, 256));
    EXPECT_EQ(exchange(port, {'A', 0x01, 0x00}, 1), Bytes{0x0D});
    Bytes write{'D', 'k', 'k'};
    write.insert(write.end(), page.begin(), page.end());
    for (int shift : {24, 16, 8, 0})
        write.push_back(static_cast<uint8_t>(sum >> shift));
    EXPECT_EQ(exchange(port, write, 1), Bytes{0x0D});
    EXPECT_EQ(exchange(port, {'A', 0x01, 0x00}, 1), Bytes{0x0D});
    EXPECT_EQ(exchange(port, {'D', 'l', 'l'}, 4), (Bytes{static_cast<uint8_t>(sum >> 24), static_cast<uint8_t>(sum >> 16),
                                                   static_cast<uint8_t>(sum >> 8), static_cast<uint8_t>(sum)}));

    // Out of its loader the run-time firmware answers again.
    exchange(port, {'E', '.'}, 0);
    const Bytes data = withoutCrc(readPage(port, "D", SampleFirmwareEcu::kRealtimeLength - 2));
    EXPECT_EQ(data.size(), SampleFirmwareEcu::kRealtimeLength - 2);
    port.close();
    EXPECT_TRUE(run.stop());
}

TEST_F(EcuSimProgramTest, AFlashCutByAKillIsKeptAndTheLoaderStaysUntilTheFirmwareIsWrittenWholeAndStarted)
{
    // The shipped package's image fills pages 0 to 31.
    std::set<unsigned> firmwarePages;
    for (unsigned page = 0; page < 32; ++page)
        firmwarePages.insert(page);
    ASSERT_EQ(sample.firmwarePages(), firmwarePages);
    // The K5's pages 0 and 1 at word addresses 0x0000 and 0x0080, each with its checksum;
    // the third write is the one the simulator dies at.
    const auto pageOf = [](int number) {
        Bytes page(256);
        for (size_t i = 0; i < page.size(); ++i)
            page[i] = static_cast<uint8_t>(i * 3 + number * 17);
        return page;
    };
    const auto write = [&pageOf](int number) {
        const Bytes page = pageOf(number);
        const uint32_t sum = BootLoaderPagePersona::checksumOf(page, static_cast<uint16_t>(number * 128));
        Bytes command{'D', 'k', 'k'};
        command.insert(command.end(), page.begin(), page.end());
        for (int shift : {24, 16, 8, 0})
            command.push_back(static_cast<uint8_t>(sum >> shift));
        return command;
    };
    const auto address = [](int number) {
        const unsigned word = static_cast<unsigned>(number) * 128;
        return Bytes{'A', static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word & 0xFF)};
    };
    const auto kept = [&](EcuSimStateFile::Flash& flash) {
        EcuSimStateFile file(statePath);
        EcuSimStateFile::Pages pages;
        return file.load(sample.pageSizes(), pages, flash) == EcuSimStateFile::LOADED && pages == sample.defaultPages();
    };
    {
        SimulatorRun run(dir, statePath, 1, {"--kill-at-page", "3"});
        PosixSerialPort port;
        ASSERT_NO_FATAL_FAILURE(openPort(run, port));
        const TxData boot = DeviceModeSelector::readBootEntryCommand(nullptr, false);
        said(port, "Man" + std::string(boot.data, boot.data + boot.len));
        EXPECT_NE(said(port, "Smxc.").find("AVR3"), std::string::npos);
        EXPECT_EQ(exchange(port, {'e'}, 1), Bytes{0x0D});
        for (int number : {0, 1})
        {
            EXPECT_EQ(exchange(port, address(number), 1), Bytes{0x0D});
            EXPECT_EQ(exchange(port, write(number), 1), Bytes{0x0D});
        }
        EXPECT_EQ(exchange(port, address(2), 1), Bytes{0x0D});
        const Bytes third = write(2);
        unsigned sent = 0;
        EXPECT_TRUE(port.write(reinterpret_cast<const char*>(third.data()), static_cast<unsigned>(third.size()), sent));
        ASSERT_TRUE(run.ended(std::chrono::seconds(10))) << "the simulator did not die at the third page";
        port.close();
    }
    EcuSimStateFile::Flash flash;
    ASSERT_TRUE(kept(flash)) << TempDir::readText(statePath);
    EXPECT_TRUE(flash.loaderStays);
    EXPECT_EQ(flash.pages, (std::map<unsigned, Bytes>{{0, pageOf(0)}, {1, pageOf(1)}}));
    {
        // Started again, it wakes in its loader with the two pages, until told to start.
        SimulatorRun run(dir, statePath, 2);
        PosixSerialPort port;
        ASSERT_NO_FATAL_FAILURE(openPort(run, port));
        EXPECT_NE(said(port, "Smxc.").find("AVR3"), std::string::npos);
        EXPECT_EQ(exchange(port, address(1), 1), Bytes{0x0D});
        const uint32_t sum = BootLoaderPagePersona::checksumOf(pageOf(1), 128);
        const Bytes answer{static_cast<uint8_t>(sum >> 24), static_cast<uint8_t>(sum >> 16),
                           static_cast<uint8_t>(sum >> 8), static_cast<uint8_t>(sum)};
        EXPECT_EQ(exchange(port, {'D', 'l', 'l'}, 4), answer) << "the page's checksum, from the flash kept";
        EXPECT_EQ(run.waitForLine("boot loader", 0), "boot loader: the firmware was erased, 2 flash pages written");
        // Two pages of 32 carry no marker: the loader does not start them.
        EXPECT_EQ(said(port, "E."), "");
        EXPECT_NE(said(port, "Smxc.").find("AVR3"), std::string::npos) << "started over a half-written flash";
        EXPECT_EQ(run.waitForLine("firmware started", 500), "");
        for (int number = 2; number < 32; ++number)
        {
            EXPECT_EQ(exchange(port, address(number), 1), Bytes{0x0D});
            EXPECT_EQ(exchange(port, write(number), 1), Bytes{0x0D});
        }
        said(port, "E.");
        EXPECT_NE(said(port, "Smxc.").find("QUOR Tessard k5"), std::string::npos);
        EXPECT_EQ(run.waitForLine("firmware started", 5000), "firmware started, 32 flash pages written");
        port.close();
        EXPECT_TRUE(run.stop());
    }
    ASSERT_TRUE(kept(flash)) << TempDir::readText(statePath);
    EXPECT_FALSE(flash.loaderStays);
    EXPECT_EQ(flash.pages.size(), 32u);
    {
        SimulatorRun run(dir, statePath, 3);
        PosixSerialPort port;
        ASSERT_NO_FATAL_FAILURE(openPort(run, port));
        EXPECT_NE(said(port, "Smxc.").find("QUOR Tessard k5"), std::string::npos) << "the firmware runs";
        port.close();
        EXPECT_TRUE(run.stop());
    }
}

// What a test records of an operation and where it cuts the power: the commands heard from the
// count's start on, numbered, the polls between them none of them; a kill switch by number or
// by name dies before the command is acted on, or after it is kept and before its answer.
TEST_F(EcuSimProgramTest, TheCommandsHeardAreRecordedAndAKillSwitchCutsAtTheOneItNames)
{
    const int offset = 6; // the rev limit, 130 in the sample's pages
    const int next = 7;   // the idle speed, 85
    const Bytes defaults = sample.defaultPages().at(kConfigPage);
    ASSERT_EQ(defaults[offset], 130);
    ASSERT_EQ(defaults[next], 85);
    const auto burnedWith = [&](int revLimit, int idle) {
        Bytes page = defaults;
        page[offset] = static_cast<uint8_t>(revLimit);
        page[next] = static_cast<uint8_t>(idle);
        return page;
    };
    const std::string all = "- read page 5\n"
                            "1 write page 5 offset 6 value 140\n"
                            "2 burn\n"
                            "3 write page 5 offset 7 value 90\n"
                            "4 burn\n";
    const struct
    {
        const char* what;
        std::vector<std::string> switches;
        // What the record holds, and the configuration page the state file keeps (empty for no
        // state file).
        std::string record;
        Bytes kept;
    } cases[] = {
        {"no kill", {}, all, burnedWith(140, 90)},
        {"at the second", {"--kill-at-command", "2"}, "- read page 5\n1 write page 5 offset 6 value 140\n", {}},
        {"after the second", {"--kill-after-command", "2"}, "- read page 5\n1 write page 5 offset 6 value 140\n2 burn\n",
         burnedWith(140, 85)},
        {"at the second burn", {"--kill-at-command", "burn#2"},
         "- read page 5\n1 write page 5 offset 6 value 140\n2 burn\n3 write page 5 offset 7 value 90\n",
         burnedWith(140, 85)},
        {"after the second write", {"--kill-after-command", "write#2"},
         "- read page 5\n1 write page 5 offset 6 value 140\n2 burn\n3 write page 5 offset 7 value 90\n",
         burnedWith(140, 85)},
    };
    int runs = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string state = dir.file(wxString::Format("state%d.txt", ++runs)).ToStdString();
        const std::string record = dir.file(wxString::Format("record%d.txt", runs)).ToStdString();
        std::vector<std::string> switches = {"--record", record, "--count-from-usr1"};
        switches.insert(switches.end(), c.switches.begin(), c.switches.end());
        SimulatorRun run(dir, state, 100 + runs, switches);
        PosixSerialPort port;
        ASSERT_NO_FATAL_FAILURE(openPort(run, port));
        // Heard before the count starts: no number of the operation's.
        EXPECT_EQ(readPage(port, "r5", defaults.size()).size(), defaults.size() + 2);
        run.signal(SIGUSR1);
        ASSERT_EQ(run.waitForLine("counting commands", 5000), "counting commands");
        // A poll between the commands counts for nothing.
        const std::vector<Bytes> commands = {{0x59, uint8_t(offset), 140}, {'!'}, {'A'}, {0x59, uint8_t(next), 90}, {'!'}};
        bool dead = false;
        for (const Bytes& command : commands)
        {
            // A dead ECU's line takes nothing more.
            if ((dead = run.ended(std::chrono::milliseconds(0))))
                break;
            unsigned written = 0;
            port.write(reinterpret_cast<const char*>(command.data()), static_cast<unsigned>(command.size()), written);
            char answer[SampleFirmwareEcu::kRealtimeLength] = {};
            port.readAll(answer, command == Bytes{'A'} ? sizeof answer : 0, 300, true);
            EventPump::forMs(100);
        }
        const bool killed = !c.switches.empty();
        EXPECT_EQ(dead || run.ended(std::chrono::seconds(killed ? 5 : 0)), killed);
        port.close();
        if (!killed)
        {
            EXPECT_TRUE(run.stop());
        }
        EXPECT_EQ(TempDir::readText(record), c.record);
        EcuSimStateFile file(state);
        EcuSimStateFile::Pages pages;
        if (c.kept.empty())
            EXPECT_EQ(file.load(sample.pageSizes(), pages), EcuSimStateFile::MISSING);
        else
        {
            ASSERT_EQ(file.load(sample.pageSizes(), pages), EcuSimStateFile::LOADED);
            EXPECT_EQ(pages.at(kConfigPage), c.kept);
        }
    }
}

TEST_F(EcuSimProgramTest, ALockedEcuAnswersTheProbeUntilItsPasswordComes)
{
    SimulatorRun run(dir, statePath, 1, {"--locked", "305419896"});
    const std::string pty = run.pty();
    ASSERT_FALSE(pty.empty()) << run.errors();
    const std::string line = run.waitForLine("password ", 5000);
    ASSERT_EQ(line.size(), std::string("password ").size() + 4) << line;
    PosixSerialPort port;
    ASSERT_TRUE(port.open(pty, 19200));
    const std::string locked = "BAD pw\r\n" + std::string(SampleFirmwareEcu::kSerial);
    const Bytes probe = readPage(port, ".", locked.size() - 2);
    EXPECT_EQ(std::string(probe.begin(), probe.end()), locked);
    const Bytes opened = readPage(port, line.substr(9) + ".", 2);
    EXPECT_EQ(std::string(opened.begin(), opened.end()), "pwOK");
    // Open now: the probe goes unanswered, as on an ECU without a lock.
    EXPECT_TRUE(readPage(port, ".", 0).empty());
    port.close();
    EXPECT_TRUE(run.stop());
}

TEST_F(EcuSimProgramTest, SdCardLogsAreListedAndDownloadedAndTheRunTimeModeReturns)
{
    ControllerLink link;
    SDCardFileDownloader::resetListCache();
    SimulatorRun run(dir, statePath, 1);
    std::string pty;
    ASSERT_NO_FATAL_FAILURE(connectLink(link, run, &pty));
    ASSERT_NO_FATAL_FAILURE(liveThenAside(link));
    SdCardTestSupport::Target target;
    SDCardController card(link.controller.get(), &target);
    // A failing step leaves a client running that reports to the two above.
    const std::shared_ptr<void> stopFirst(nullptr, [&link](void*) { link.disconnect(); });
    card.search();
    ASSERT_TRUE(EventPump::until([&] { return target.count(2) > 0 || target.count(0) > 0; }, 60000))
        << testing::PrintToString(target.codes());
    ASSERT_EQ(target.count(0), 0) << "no time-out";
    const SDFileEntryArray files = target.last(2)->getEntries();
    // Logs of blocks 256-299, 300-359 and 360-419.
    ASSERT_EQ(files.size(), 3u);
    ASSERT_TRUE(EventPump::until([&] { return !link.controller->getCommunicationController()->isRunning(); }, 5000));

    card.download(files[2]);
    ASSERT_TRUE(EventPump::until([&] { return target.count(5) > 0 || target.count(0) > 0 || target.count(9) > 0; },
                                 60000))
        << testing::PrintToString(target.codesWithout(4));
    ASSERT_GT(target.count(5), 0) << testing::PrintToString(target.codesWithout(4));
    EXPECT_EQ(target.last(5)->getIntValue(), (419 - 360 + 1) * 512);
    ASSERT_TRUE(EventPump::until([&] { return !link.controller->getCommunicationController()->isRunning(); }, 5000));

    EXPECT_TRUE(link.backToRunTime()) << link.recorder.sequence();
    link.disconnect();
    // A program started afresh finds the ECU and syncs its pages.
    EXPECT_TRUE(link.connect(pty)) << link.recorder.sequence();
    link.disconnect();
    EXPECT_TRUE(run.stop());
    SDCardFileDownloader::resetListCache();
}

// What Tools > SD Card log > Start and Stop ask of the card, against the program run.sh starts.
TEST_F(EcuSimProgramTest, SdCardLoggingIsSwitchedOnAndOffAndTheRunTimeModeReturns)
{
    ControllerLink link;
    SDCardFileDownloader::resetListCache();
    SimulatorRun run(dir, statePath, 1);
    ASSERT_NO_FATAL_FAILURE(connectLink(link, run));
    ASSERT_NO_FATAL_FAILURE(liveThenAside(link));
    SdCardTestSupport::Target target;
    SDCardController card(link.controller.get(), &target);
    const std::shared_ptr<void> stopFirst(nullptr, [&link](void*) { link.disconnect(); });
    const auto idle = [&] {
        return EventPump::until([&] { return !link.controller->getCommunicationController()->isRunning(); }, 5000);
    };
    // Start reads the card's version first: the sample firmware's own.
    card.checkCardVersion();
    ASSERT_TRUE(EventPump::until([&] { return target.count(kSdCardVersion) > 0 || target.count(kSdTimeout) > 0; },
                                 30000))
        << testing::PrintToString(target.codes());
    ASSERT_EQ(target.count(kSdCardVersion), 1) << testing::PrintToString(target.codes());
    EXPECT_EQ(target.last(kSdCardVersion)->getText(), SampleFirmwareEcu::kVersion);
    EXPECT_EQ(target.last(kSdCardVersion)->getIntValue(), SampleFirmwareEcu::kVersionNumber);
    ASSERT_TRUE(idle());
    const struct
    {
        const char* what;
        void (SDCardController::*command)();
        int outcome;
    } steps[] = {{"start", &SDCardController::startLog, kSdLogStarted}, {"stop", &SDCardController::stopLog, kSdLogStopped}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        target.events.clear();
        (card.*step.command)();
        ASSERT_TRUE(EventPump::until([&] { return !target.codesWithout(kSdStartLogBusy).empty(); }, 30000));
        EXPECT_EQ(target.codesWithout(kSdStartLogBusy), std::vector<int>{step.outcome});
        ASSERT_TRUE(idle());
    }

    EXPECT_TRUE(link.backToRunTime()) << link.recorder.sequence();
    link.disconnect();
    EXPECT_TRUE(run.stop());
    SDCardFileDownloader::resetListCache();
}

TEST_F(EcuSimProgramTest, TriggerFramesStreamWhileCapturingAndTheRunTimeModeReturns)
{
    ControllerLink link;
    SimulatorRun run(dir, statePath, 1);
    std::string pty;
    ASSERT_NO_FATAL_FAILURE(connectLink(link, run, &pty));

    // As the trigger-log window does: the run-time exchange stops quietly before a capture.
    link.controller->stopDevice(true);
    EventPump::forMs(20);
    TriggerFrameFSMCRC frames;
    std::vector<wxArrayInt> payloads;
    // The capture holds the controller it was made for, so it ends before that controller does,
    // as the trigger-log window closes before the main window's link goes.
    auto capture = std::make_unique<TriggerLogController>(link.controller.get());
    const std::shared_ptr<void> stopFirst(nullptr, [&link, &capture](void*) {
        capture.reset();
        link.disconnect();
    });
    capture->Bind(wxEVT_RAW_TRIGGER_LOG, [&](RawTriggerLogEvent& event) {
        const auto* data = static_cast<const uint8_t*>(event.getBuffer().GetData());
        for (size_t i = 0; i < event.getBuffer().GetDataLen(); ++i)
            if (frames.putByte(data[i]))
                payloads.push_back(frames.getFrame());
    });
    capture->start();
    ASSERT_TRUE(EventPump::until([&] { return payloads.size() >= 5; }, 30000)) << payloads.size();
    const auto firstSeen = std::chrono::steady_clock::now();
    const size_t first = payloads.size();
    ASSERT_TRUE(EventPump::until([&] { return payloads.size() >= first + 24; }, 30000)) << payloads.size();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstSeen).count();
    const size_t later = payloads.size() - first;
    capture->stop();
    ASSERT_TRUE(EventPump::until([&] { return !link.controller->getCommunicationController()->isRunning(); }, 10000));
    // The reader's last word stops the device quietly; the window closes after it.
    EventPump::forMs(300);
    capture.reset();
    // A frame holds three trigger events 7919 ticks of 4 us apart, so one comes every 95 ms;
    // the reader hands them on in blocks of 128 bytes, about a dozen frames.
    EXPECT_LE(static_cast<double>(later), seconds / (3 * 7919 * 4e-6) + 14) << seconds;
    // Frame n holds the timer at events 3n, 3n + 1 and 3n + 2. The reader drops the odd byte
    // while it restarts the logging, and with it a frame; never more than two in a row here.
    const int kFrameStep = 3 * 7919;
    for (size_t n = 0; n < payloads.size(); ++n)
    {
        SCOPED_TRACE(n);
        ASSERT_EQ(payloads[n].size(), 9u) << "six time bytes, the type and the CRC";
        const int first = payloads[n][0] << 8 | payloads[n][1];
        EXPECT_EQ(payloads[n][2] << 8 | payloads[n][3], (first + 7919) % 65536);
        EXPECT_EQ(payloads[n][4] << 8 | payloads[n][5], (first + 2 * 7919) % 65536);
        EXPECT_EQ(payloads[n][6], 2);
        if (n == 0)
            continue;
        const int previous = payloads[n - 1][0] << 8 | payloads[n - 1][1];
        const int step = (first - previous + 65536) % 65536;
        EXPECT_TRUE(step == kFrameStep || step == 2 * kFrameStep % 65536 || step == 3 * kFrameStep % 65536) << step;
    }

    EXPECT_TRUE(link.backToRunTime()) << link.recorder.sequence();
    link.disconnect();
    // A program started afresh finds the ECU and syncs its pages.
    EXPECT_TRUE(link.connect(pty)) << link.recorder.sequence();
    link.disconnect();
    EXPECT_TRUE(run.stop());
}

TEST_F(EcuSimProgramTest, TheProbeIsAnsweredWithTheBannerOfTheModeItIsIn)
{
    SimulatorRun run(dir, statePath, 1);
    PosixSerialPort port;
    ASSERT_NO_FATAL_FAILURE(openPort(run, port));
    const auto say = [&port](const std::string& text) {
        unsigned written = 0;
        EXPECT_TRUE(port.write(text.data(), static_cast<unsigned>(text.size()), written));
        char answer[256] = {};
        const int got = port.readAll(answer, sizeof(answer), 500, true);
        return std::string(answer, static_cast<size_t>(std::max(got, 0)));
    };
    const struct
    {
        const char* command;
        const char* banner;
        const char* notBanner;
    } steps[] = {
        {"", "QUOR Tessard k5", "Yes, menu and comm worx"},
        {"Man.", "Yes, menu and comm worx", "QUOR Tessard k5"},
        {"byebye.", "QUOR Tessard k5", "Yes, menu and comm worx"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.command);
        say(step.command);
        const std::string answer = say("Smxc.");
        EXPECT_NE(answer.find(step.banner), std::string::npos) << answer;
        EXPECT_EQ(answer.find(step.notBanner), std::string::npos) << answer;
    }
    port.close();
    EXPECT_TRUE(run.stop());
}

TEST_F(EcuSimProgramTest, ItsMenuSendsTheSampleConfigurationForADownload)
{
    SimulatorRun run(dir, statePath, 1);
    PosixSerialPort port;
    ASSERT_NO_FATAL_FAILURE(openPort(run, port));
    // Outside its menu the ECU keeps the text to itself.
    EXPECT_EQ(saidUntilSilent(port, "mcd"), "");
    saidUntilSilent(port, "Man.");
    // The settings first, one byte a line in the order of the firmware's header, then the
    // tables' rows as the default configuration shipped with the sample firmware has them,
    // each line ending in CR LF.
    const std::string settings = saidUntilSilent(port, "mcd");
    EXPECT_EQ(settings.compare(0, 20, "prohibit_config=00\r\n"), 0) << settings.substr(0, 40);
    EXPECT_NE(settings.find("\r\nreq_fuel=5C\r\n"), std::string::npos);
    // No table row among them: a setting's name is more than one letter before any index.
    std::istringstream settingLines(settings);
    for (std::string line; std::getline(settingLines, line);)
        EXPECT_FALSE(line.size() > 1 && line[1] == '[') << line;
    const std::string tables = saidUntilSilent(port, "mct");
    EXPECT_EQ(tables.compare(0, 42, "v[0]=22 22 22 22 23 23 23 24 24 24 24 23\r\n"), 0) << tables.substr(0, 60);
    EXPECT_NE(tables.find("\r\nw[0]=B4 A5 96 87 7A 70 68 64\r\n"), std::string::npos);
    saidUntilSilent(port, "byebye.");
    EXPECT_NE(saidUntilSilent(port, "Smxc.").find("QUOR Tessard k5"), std::string::npos) << "back in its run-time mode";
    port.close();
    EXPECT_TRUE(run.stop());
}

// The text its menu sends is what its pages hold: here bytes burned in an earlier run, kept in
// the state file, in a setting, a table row and an axis.
TEST_F(EcuSimProgramTest, ItsMenuSendsTheConfigurationItsBurnedPagesHold)
{
    SampleFirmwareEcu::Pages burned = sample.defaultPages();
    burned.at(kConfigPage)[6] = 0x8C; // revLimit, 82 by default
    burned.at(1)[0] = 0x30;           // the fuel table's first cell, 22
    burned.at(1)[144] = 0x06;         // its first rpm bin, 05
    TempDir::writeText(statePath, EcuSimStateFile::format(burned));
    SimulatorRun run(dir, statePath, 1);
    PosixSerialPort port;
    ASSERT_NO_FATAL_FAILURE(openPort(run, port));
    saidUntilSilent(port, "Man.");
    const std::string settings = saidUntilSilent(port, "mcd");
    EXPECT_EQ(settings.compare(0, 20, "prohibit_config=00\r\n"), 0) << settings.substr(0, 40);
    EXPECT_NE(settings.find("\r\nidleRpm=55\r\n"), std::string::npos) << "what was not burned stays";
    EXPECT_NE(settings.find("\r\nrevLimit=8C\r\n"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("revLimit=82"), std::string::npos);
    // One byte a line.
    std::istringstream settingLines(settings);
    for (std::string line; std::getline(settingLines, line);)
        EXPECT_TRUE(line.size() > 5 && line.compare(line.size() - 4, 1, "=") == 0 && line.back() == '\r') << line;
    const std::string tables = saidUntilSilent(port, "mct");
    EXPECT_EQ(tables.compare(0, 42, "v[0]=30 22 22 22 23 23 23 24 24 24 24 23\r\n"), 0) << tables.substr(0, 60);
    EXPECT_NE(tables.find("\r\nv[r]=06 08 0A 0D 10 14 18 1D 23 2D 37 41\r\n"), std::string::npos);
    EXPECT_NE(tables.find("\r\nw[0]=B4 A5 96 87 7A 70 68 64\r\n"), std::string::npos);
    saidUntilSilent(port, "byebye.");
    port.close();
    EXPECT_TRUE(run.stop());
}
