#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/ecuclients/PortScanner.h"

#include "ecu/eculink/SelectorTestSupport.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SelectorTestSupport;

namespace
{
const int kBoot = ECUInfo::Boot;
const int kMegatune = ECUInfo::Megatune;
const int kMan = ECUInfo::Man;
const int kGps = 17;

ECUInfo::EcuMode mode(int value)
{
    return static_cast<ECUInfo::EcuMode>(value);
}

struct Row
{
    int source;
    int target;
    std::string command;
};

std::vector<Row> rowsOf(const DeviceModeSelector& selector)
{
    std::vector<Row> rows;
    for (const ModeTransition& transition : selector.getTransitions())
        rows.push_back({transition.m_source, transition.m_target, text(transition.m_command)});
    return rows;
}

void expectRows(const std::vector<Row>& actual, const std::vector<Row>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(actual[i].source, expected[i].source) << i;
        EXPECT_EQ(actual[i].target, expected[i].target) << i;
        EXPECT_EQ(actual[i].command, expected[i].command) << i;
    }
}

// One pass of the exchange driver with nothing received; what the client wrote.
std::string pass(CommunicationControllerClient& client)
{
    uint8_t buffer[256];
    int length = 0;
    client.prepare();
    client.write(buffer, length);
    client.read(buffer, 0);
    return std::string(buffer, buffer + length);
}

class DeviceModeSelectorTest : public ::testing::Test
{
protected:
    SettingsDir settings;
    Outcome outcome;
};
}

TEST_F(DeviceModeSelectorTest, TransitionTablesHoldTheirRowsInOrder)
{
    const std::string gpsExit = {'\x0D', '\x0A', '\xB1', '\x7F', '\x34', '\x7E'};
    DeviceModeSelector plain(&outcome, &outcome, nullptr, rates({19200}), ECUInfo::Man, ECUInfo::Boot, nullptr, false);
    expectRows(rowsOf(plain), {{kMan, kMegatune, "byebye."},
                               {kMan, kBoot, bootEntry()},
                               {kMegatune, kBoot, "Man" + bootEntry()},
                               {kMegatune, kMan, "Man."},
                               {kGps, kMegatune, gpsExit},
                               {kBoot, kMegatune, "E."},
                               {kBoot, kMan, "E.Man."}});

    DeviceModeSelector alternative(&outcome, &outcome, nullptr, rates({19200}), ECUInfo::Man, ECUInfo::Boot, nullptr,
                                   true);
    expectRows(rowsOf(alternative),
               {{kMegatune, kBoot, altBootEntry()}, {kBoot, kMegatune, "E."}, {kBoot, kMan, "E.Man."}});
}

TEST_F(DeviceModeSelectorTest, BuiltInBootEntryCommandsHaveTheirLengthsAndEndWithAFullStop)
{
    EXPECT_EQ(bootEntry().size(), 7u);
    EXPECT_EQ(bootEntry().back(), '.');
    EXPECT_EQ(altBootEntry().size(), 3u);
    EXPECT_EQ(altBootEntry().back(), '.');
}

TEST_F(DeviceModeSelectorTest, BootEntryCommandsComeFromTheSettingsWhenWellFormed)
{
    const struct
    {
        const char* file;
        bool alternative;
        std::string expected;
        bool fallsBack;
    } rows[] = {
        {"[devices]\nbootEntryCommand=Abc123.\n", false, "Abc123.", false},
        {"[devices]\naltBootEntryCommand=x#.\n", true, "x#.", false},
        {"", false, bootEntry(), true},
        {"[devices]\nbootEntryCommand=Abc12.\n", false, bootEntry(), true},
        {"[devices]\nbootEntryCommand=Abc1234.\n", false, bootEntry(), true},
        {"[devices]\nbootEntryCommand=Abc1234\n", false, bootEntry(), true},
        {"[devices]\naltBootEntryCommand=xy\n", true, altBootEntry(), true},
        {"[devices]\naltBootEntryCommand=xyz.\n", true, altBootEntry(), true},
        {"[other]\naltBootEntryCommand=x#.\n", true, altBootEntry(), true},
    };
    for (const auto& row : rows)
    {
        SettingsDir::writeFile(0, row.file);
        ConfigFile file(getConfigFilePath(0));
        LogCapture log;
        EXPECT_EQ(text(DeviceModeSelector::readBootEntryCommand(&file, row.alternative)), row.expected) << row.file;
        EXPECT_EQ(log.countContaining("using the built-in value"), row.fallsBack ? 1u : 0u) << row.file;
        EXPECT_EQ(log.countContaining(row.expected), 0u) << "the command stays out of the log";
    }
}

TEST_F(DeviceModeSelectorTest, SelectorSendsTheBootEntryCommandOfTheSettings)
{
    SettingsDir::writeFile(0, "[devices]\nbootEntryCommand=Abc123.\naltBootEntryCommand=x#.\n");
    DeviceModeSelector plain(&outcome, &outcome, nullptr, rates({19200}), ECUInfo::Megatune, ECUInfo::Boot, nullptr,
                             false);
    EXPECT_EQ(pass(plain), "ManAbc123.");
    DeviceModeSelector alternative(&outcome, &outcome, nullptr, rates({19200}), ECUInfo::Megatune, ECUInfo::Boot,
                                   nullptr, true);
    EXPECT_EQ(pass(alternative), "x#.");
}

TEST_F(DeviceModeSelectorTest, SourceEqualToTargetFinishesAfterTheFirstPassWithoutSending)
{
    DeviceModeSelector selector(&outcome, &outcome, nullptr, rates({19200}), ECUInfo::Man, ECUInfo::Man, nullptr,
                                false);
    EXPECT_EQ(pass(selector), "");
    ASSERT_TRUE(selector.isFinished());
    selector.finish();
    EXPECT_EQ(outcome.modes.all(), std::vector<int>{kMan});
    EXPECT_EQ(outcome.timeouts, 0);
}

TEST_F(DeviceModeSelectorTest, PairWithoutARowLogsAndFailsWithoutSending)
{
    const struct
    {
        int source;
        int target;
        bool alternative;
        const char* line;
    } rows[] = {
        {kMan, kBoot, true, "INVALID MODE SELECT - source: Man, target: Boot"},
        {ECUInfo::M168BLS, kMan, false, "INVALID MODE SELECT - source: M168BLS, target: Man"},
        {ECUInfo::VORU, kMegatune, false, "INVALID MODE SELECT - source: VORU, target: Megatune"},
        {kGps, kMan, false, "INVALID MODE SELECT - source: UNKNOWN, target: Man"},
    };
    for (const auto& row : rows)
    {
        Outcome failed;
        DeviceModeSelector selector(&failed, &failed, nullptr, rates({19200}), mode(row.source), mode(row.target),
                                    nullptr, row.alternative);
        LogCapture log;
        EXPECT_EQ(pass(selector), "") << row.line;
        EXPECT_EQ(log.countContaining(row.line), 1u) << row.line;
        ASSERT_TRUE(selector.isFinished()) << row.line;
        EXPECT_EQ(selector.getState(), DeviceModeSelector::STATE_FAILED);
        selector.finish();
        EXPECT_EQ(failed.timeouts, 1) << row.line;
        EXPECT_TRUE(failed.modes.empty()) << row.line;
    }
}

TEST_F(DeviceModeSelectorTest, SourceEqualToTargetReportsTheSourceOverTheLink)
{
    EcuLink link(kMan, 0, 19200);
    ASSERT_TRUE(link.started);
    DeviceModeSelector selector(&outcome, &outcome, link.port.get(), rates({19200}), ECUInfo::Man, ECUInfo::Man,
                                nullptr, false);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(outcome.modes.all(), std::vector<int>{kMan});
    EXPECT_EQ(link.sent(), "");
    EXPECT_EQ(selector.getAttempts(), 0u);
}

TEST_F(DeviceModeSelectorTest, MegatuneToManSendsManOnceThenSettlesAndReportsMan)
{
    EcuLink link(kMegatune, 0, 19200);
    ASSERT_TRUE(link.started);
    DeviceModeSelector selector(&outcome, &outcome, link.port.get(), rates({9600, 19200}), ECUInfo::Megatune,
                                ECUInfo::Man, nullptr, false);
    EXPECT_EQ(selector.getPortRate(), 19200);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(outcome.modes.all(), std::vector<int>{kMan});
    EXPECT_EQ(outcome.timeouts, 0);
    EXPECT_EQ(link.sent(), "Man.Smxc.") << "the scan starts at the port's rate";
    EXPECT_GE(link.elapsedMs, static_cast<long long>(DeviceModeSelector::kSettleMs));
    EXPECT_EQ(selector.getCurrentMode(), kMan);
    EXPECT_EQ(link.ecu.mode(), kMan);
}

TEST_F(DeviceModeSelectorTest, ManToMegatuneGivesUpAfterThreeCommandsWhenTheDeviceStaysInMan)
{
    EcuLink link(kMan, 0, 19200);
    ASSERT_TRUE(link.started);
    link.ecu.onText("byebye.", [](EcuSimulator&) {});
    DeviceModeSelector selector(&outcome, &outcome, link.port.get(), rates({19200}), ECUInfo::Man, ECUInfo::Megatune,
                                nullptr, false);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(link.sent(), "byebye.Smxc.byebye.Smxc.byebye.Smxc.");
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_TRUE(outcome.modes.empty());
    EXPECT_EQ(selector.getAttempts(), 3u);
}

TEST_F(DeviceModeSelectorTest, MegatuneToBootRetriesFromManWithTheBootEntryAlone)
{
    EcuLink link(kMegatune, 0, 19200);
    ASSERT_TRUE(link.started);
    // This firmware only reaches Man on the first command; the boot entry then works from there.
    bool reachedManOnly = false;
    link.ecu.onText("Man" + bootEntry(), [&reachedManOnly](EcuSimulator& ecu) {
        ecu.setMode(ECUInfo::Man);
        reachedManOnly = true;
    });
    link.ecu.onText(bootEntry(), [&reachedManOnly](EcuSimulator& ecu) {
        if (!reachedManOnly && ecu.mode() == ECUInfo::Man)
            ecu.setMode(ECUInfo::Boot);
        reachedManOnly = false;
    });
    DeviceModeSelector selector(&outcome, &outcome, link.port.get(), rates({19200}), ECUInfo::Megatune,
                                ECUInfo::Boot, nullptr, false);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(link.sent(), "Man" + bootEntry() + "Smxc." + bootEntry() + "Smxc.");
    EXPECT_EQ(outcome.modes.all(), std::vector<int>{kBoot});
    EXPECT_EQ(selector.getAttempts(), 1u);
    EXPECT_EQ(selector.getSourceMode(), kMan);
}

TEST_F(DeviceModeSelectorTest, AlternativeBootEntryTakesMegatuneToBoot)
{
    EcuLink link(kMegatune, 0, 19200);
    ASSERT_TRUE(link.started);
    DeviceModeSelector selector(&outcome, &outcome, link.port.get(), rates({19200}), ECUInfo::Megatune,
                                ECUInfo::Boot, nullptr, true);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(link.sent(), altBootEntry() + "Smxc.");
    EXPECT_EQ(outcome.modes.all(), std::vector<int>{kBoot});
}

TEST_F(DeviceModeSelectorTest, LeavingTheBootLoaderAtAnotherRateBringsTheDeviceToThePortRate)
{
    EcuLink link(kBoot, 19200, 19200);
    ASSERT_TRUE(link.started);
    // The firmware starts at its own rate, not at the boot loader's.
    link.ecu.onText("E.", [](EcuSimulator& ecu) {
        if (ecu.mode() != ECUInfo::Boot)
            return;
        ecu.setMode(ECUInfo::Megatune);
        ecu.setBaudRate(9600);
    });
    link.ecu.acceptRateCommand("mcB34", 19200);
    DeviceModeSelector selector(&outcome, &outcome, link.port.get(), rates({19200, 9600}), ECUInfo::Boot,
                                ECUInfo::Megatune, nullptr, false);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(outcome.modes.all(), std::vector<int>{kMegatune});
    EXPECT_EQ(outcome.timeouts, 0);
    EXPECT_EQ(link.sent(), "E.Smxc.Smxc.Man.Smxc.mcB34byebye.Smxc.");
    auto* rateSelector = dynamic_cast<BaudRateSelector*>(selector.getSubClient());
    ASSERT_NE(rateSelector, nullptr);
    EXPECT_EQ(rateSelector->getCurrentRate(), 9600);
    EXPECT_EQ(rateSelector->getTargetRate(), 19200);
    EXPECT_EQ(link.port->getBaudRate(), 19200);
    EXPECT_EQ(link.ecu.baudRate(), 19200);
    EXPECT_EQ(link.ecu.mode(), kMegatune);
}

TEST_F(DeviceModeSelectorTest, LeavingTheBootLoaderAtThePortRateNeedsNoRateChange)
{
    EcuLink link(kBoot, 19200, 19200);
    ASSERT_TRUE(link.started);
    DeviceModeSelector selector(&outcome, &outcome, link.port.get(), rates({9600, 19200}), ECUInfo::Boot,
                                ECUInfo::Megatune, nullptr, false);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(outcome.modes.all(), std::vector<int>{kMegatune});
    EXPECT_EQ(link.sent(), "E.Smxc.");
    EXPECT_NE(dynamic_cast<PortScanner*>(selector.getSubClient()), nullptr);
}

TEST_F(DeviceModeSelectorTest, BootToManGoesThroughMegatuneInOneCommand)
{
    EcuLink link(kBoot, 0, 19200);
    ASSERT_TRUE(link.started);
    DeviceModeSelector selector(&outcome, &outcome, link.port.get(), rates({19200}), ECUInfo::Boot, ECUInfo::Man,
                                nullptr, false);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(outcome.modes.all(), std::vector<int>{kMan});
    EXPECT_EQ(link.sent(), "E.Man.Smxc.");
}

TEST_F(DeviceModeSelectorTest, GpsModeToMegatuneSendsLineEndAndTheFramedLeaveCommand)
{
    EcuLink link(kGps, 0, 19200);
    ASSERT_TRUE(link.started);
    DeviceModeSelector selector(&outcome, &outcome, link.port.get(), rates({19200}), mode(kGps), ECUInfo::Megatune,
                                nullptr, false);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(link.sent(), std::string("\x0D\x0A\xB1\x7F\x34\x7E") + "Smxc.");
    EXPECT_EQ(outcome.modes.all(), std::vector<int>{kMegatune});
}

TEST_F(DeviceModeSelectorTest, DeviceFoundNowhereEndsWithTimeout)
{
    EcuLink link(kMegatune, 0, 19200);
    ASSERT_TRUE(link.started);
    link.ecu.onText("Smxc.", [](EcuSimulator&) {});
    DeviceModeSelector selector(&outcome, &outcome, link.port.get(), rates({19200, 9600}), ECUInfo::Megatune,
                                ECUInfo::Man, nullptr, false);
    ASSERT_TRUE(link.run(selector));
    EXPECT_EQ(link.sent(), "Man.Smxc.Smxc.");
    EXPECT_EQ(outcome.timeouts, 1);
    EXPECT_TRUE(outcome.modes.empty());
}
