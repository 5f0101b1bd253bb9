/*
 * Feeds command texts to a simulator and compares the bytes it sends back, for the configuration
 * text persona and for the trigger log persona. The first group covers fixed texts, texts made on
 * request and silence outside Man mode; the second covers recorded commands, the number of frames
 * and the frame bytes.
 */
#include "ecusim/ConfigTextPersona.h"
#include "ecusim/TriggerLogPersona.h"

#include "ecusim/EcuSimTestLink.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Bytes = EcuSimulator::Bytes;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}
}

TEST(ConfigTextPersonaTest, ManModeAnswersBothCommandsWithTheirLines)
{
    EcuSimulator ecu;
    const auto counters = ConfigTextPersona::install(
        ecu, {ConfigTextPersona::linesOf({"a=1", "b=2"}), ConfigTextPersona::linesOf({"t=3"})});
    ecu.setMode(EcuSimulator::MODE_MAN);
    ecu.receive(bytesOf("mcd"));
    EXPECT_EQ(ecu.takeOutput(), bytesOf("a=1\r\nb=2\r\n"));
    ecu.receive(bytesOf("mct"));
    EXPECT_EQ(ecu.takeOutput(), bytesOf("t=3\r\n"));
    EXPECT_EQ(counters->answered, 2);
}

// The text made at each request: what the ECU holds changed between two downloads.
TEST(ConfigTextPersonaTest, MadeAnswersFollowWhatTheSourceGivesAtEachRequest)
{
    EcuSimulator ecu;
    // The source captures this string by reference, so it must outlive the requests, and a change
    // to it shows in the next answer without a new install.
    std::string settings = "a=01\r\n";
    ConfigTextPersona::install(
        ecu, [&settings] { return settings; }, [] { return std::string("t[0]=02\r\n"); });
    ecu.setMode(EcuSimulator::MODE_MAN);
    ecu.receive(bytesOf("mcd"));
    EXPECT_EQ(ecu.takeOutput(), bytesOf("a=01\r\n"));
    settings = "a=7F\r\n";
    ecu.receive(bytesOf("mcd"));
    EXPECT_EQ(ecu.takeOutput(), bytesOf("a=7F\r\n"));
    ecu.receive(bytesOf("mct"));
    EXPECT_EQ(ecu.takeOutput(), bytesOf("t[0]=02\r\n"));
}

TEST(ConfigTextPersonaTest, OtherModesLeaveTheCommandsUnanswered)
{
    EcuSimulator ecu;
    const auto counters = ConfigTextPersona::install(ecu, {"x\r\n", "y\r\n"});
    ecu.setMode(EcuSimulator::MODE_MEGATUNE);
    // Both commands arrive in one call, so each must be recognised inside a continuous run of
    // bytes.
    ecu.receive(bytesOf("mcdmct"));
    EXPECT_TRUE(ecu.takeOutput().empty());
    // The requests are counted although they go unanswered; only the answered counter depends on
    // the mode.
    EXPECT_EQ(counters->mcd, 1);
    EXPECT_EQ(counters->mct, 1);
    EXPECT_EQ(counters->answered, 0);
}

TEST(TriggerLogPersonaTest, CommandsAreRecordedAndAnswered)
{
    EcuSimulator ecu;
    ecu.setMode(EcuSimulator::MODE_MEGATUNE);
    TriggerLogPersona::Options options;
    options.frames = 3;
    options.checkAnswer = "Yes," + std::string(21, 'z');
    const auto state = TriggerLogPersona::install(ecu, options);

    // Starts in Megatune mode: the leading "Man" switches the mode and the rest starts the log,
    // all in one text.
    ecu.receive(bytesOf("Manmde40"));
    EXPECT_EQ(ecu.mode(), EcuSimulator::MODE_MAN);
    EXPECT_EQ(EcuSimTestLink::decode(ecu.takeOutput()), state->frames());
    EXPECT_EQ(state->frames().size(), 3u);
    // Already in Man mode, the short form works alone and brings three frames again.
    ecu.receive(bytesOf("mde40"));
    EXPECT_EQ(EcuSimTestLink::decode(ecu.takeOutput()).size(), 3u);
    ecu.receive(bytesOf("Manmxc"));
    EXPECT_EQ(ecu.takeOutput(), bytesOf(options.checkAnswer));
    ecu.receive(bytesOf("mde00"));
    EXPECT_FALSE(state->logging());
    // Commands are kept in order of arrival and exactly as sent, with the "Man" prefix where there
    // was one.
    EXPECT_EQ(state->commands(), (std::vector<std::string>{"Manmde40", "mde40", "Manmxc", "mde00"}));
}

TEST(TriggerLogPersonaTest, AimOutputIsFramesWithTheirChecksum)
{
    EcuSimulator ecu;
    TriggerLogPersona::Options options;
    options.output = TriggerLogPersona::OUTPUT_AIM_FRAMES;
    options.frames = 2;
    TriggerLogPersona::install(ecu, options);
    ecu.receive(bytesOf("mde40"));
    // The frames are expected back to back, with nothing between them.
    Bytes expected = TriggerLogPersona::aimFrame(0);
    const Bytes second = TriggerLogPersona::aimFrame(1);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(ecu.takeOutput(), expected);
    // The last byte is the sum of those before it: 0x01 + 0xA3 + 0x00 + 0x00 = 0xA4.
    EXPECT_EQ(TriggerLogPersona::aimFrame(0), (Bytes{0x01, 0xA3, 0x00, 0x00, 0xA4}));
}
