/*
 * Drives an EcuSimulator directly in memory: each test feeds host bytes in through receive() and
 * then checks the queued output, the counters or the mode. Taking the output also empties the
 * queue, so an expectation covers just what was queued since the previous take, and the order of
 * the calls matters. Framed traffic is mostly built and read with the test link's encode() and
 * decode(), while a few tests spell out the wire bytes to pin the format itself. Text commands,
 * the byte filter, line rates and EEPROM reads are exercised through the same receive() path.
 */
#include "ecusim/EcuSimulator.h"

#include "ecusim/EcuSimTestLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using EcuSimTestLink::Bytes;
using EcuSimTestLink::decode;
using EcuSimTestLink::encode;

namespace
{
// Answers a frame of type 0x42 with its payload reversed under type 0x43.
void installReverser(EcuSimulator& ecu)
{
    ecu.onFrame(0x42, [](EcuSimulator& device, const Bytes& payload) {
        // rbegin() + 1 steps over the type byte, so 7E 01 7D 42 becomes 7D 01 7E before 43 is
        // added. The handler was chosen by that type byte, so the payload has at least one byte
        // and the step stays in range.
        Bytes answer(payload.rbegin() + 1, payload.rend());
        answer.push_back(0x43);
        device.sendFrame(answer);
    });
}
}

TEST(EcuSimulatorTest, AnswersAGoodFrameWithAnEncodedFrame)
{
    EcuSimulator ecu;
    installReverser(ecu);
    // 7E ends a frame and 7D starts an escape, so this payload checks that both survive as data on
    // the way in and on the way out.
    ecu.receive(encode({0x7E, 0x01, 0x7D, 0x42}));
    const std::vector<Bytes> answers = decode(ecu.takeOutput());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (Bytes{0x7D, 0x01, 0x7E, 0x43}));
    EXPECT_EQ(ecu.goodFrames(), 1);
    EXPECT_EQ(ecu.receivedFrames(), (std::vector<Bytes>{{0x7E, 0x01, 0x7D, 0x42}}));
    EXPECT_TRUE(ecu.takeOutput().empty());
}

TEST(EcuSimulatorTest, SendsFramesOnTheWire)
{
    EcuSimulator ecu;
    ecu.sendFrame({0xB1});
    // The payload B1 comes first, then its two CRC bytes 7F 34, then the end byte 7E. None of the
    // first three needs escaping. The GPS mode tests send these same four bytes.
    EXPECT_EQ(ecu.takeOutput(), (Bytes{0xB1, 0x7F, 0x34, 0x7E}));
}

TEST(EcuSimulatorTest, FrameSplitOverManyReadsIsStillOneFrame)
{
    EcuSimulator ecu;
    installReverser(ecu);
    const Bytes wire = encode({0x10, 0x20, 0x42});
    // With one byte per receive() call, the frame is found only if the partial frame is kept
    // between calls.
    for (uint8_t b : wire)
        ecu.receive(&b, 1);
    EXPECT_EQ(decode(ecu.takeOutput()), (std::vector<Bytes>{{0x20, 0x10, 0x43}}));
}

TEST(EcuSimulatorTest, GarbledFrameIsCountedAndNeverAnswered)
{
    EcuSimulator ecu;
    installReverser(ecu);
    Bytes wire = encode({0x10, 0x20, 0x42});
    // 20 becomes 24. Neither is an end or escape byte, so the frame still ends where it did and
    // just its CRC check fails.
    wire[1] ^= 0x04;
    ecu.receive(wire);
    EXPECT_TRUE(ecu.takeOutput().empty());
    EXPECT_EQ(ecu.goodFrames(), 0);
    EXPECT_EQ(ecu.badFrames(), 1);

    // The next good frame is answered.
    ecu.receive(encode({0x30, 0x42}));
    EXPECT_EQ(decode(ecu.takeOutput()), (std::vector<Bytes>{{0x30, 0x43}}));
}

TEST(EcuSimulatorTest, FramesOfTypesWithoutHandlerAreIgnored)
{
    EcuSimulator ecu;
    ecu.receive(encode({0x01, 0x02, 0x99}));
    EXPECT_TRUE(ecu.takeOutput().empty());
    // A frame with a right CRC counts as good even when no handler takes it.
    EXPECT_EQ(ecu.goodFrames(), 1);
}

TEST(EcuSimulatorTest, LeavesGpsModeOnTheFramedCommandAfterALineEnd)
{
    struct Row
    {
        const char* what;
        int before;
        Bytes wire;
        int after;
    };
    // The CRC 7F 34 covers B1 alone, so the first row passes only if the line end is kept out of
    // the frame. The last row has the same type byte, B1, but a two-byte payload, and must not
    // count as the command.
    const Row rows[] = {
        {"line end then frame", EcuSimulator::MODE_GPS, {0x0D, 0x0A, 0xB1, 0x7F, 0x34, 0x7E}, EcuSimulator::MODE_MEGATUNE},
        {"frame alone", EcuSimulator::MODE_GPS, {0xB1, 0x7F, 0x34, 0x7E}, EcuSimulator::MODE_MEGATUNE},
        {"bad crc", EcuSimulator::MODE_GPS, {0x0D, 0x0A, 0xB1, 0x7F, 0x35, 0x7E}, EcuSimulator::MODE_GPS},
        {"not in gps mode", EcuSimulator::MODE_MAN, {0x0D, 0x0A, 0xB1, 0x7F, 0x34, 0x7E}, EcuSimulator::MODE_MAN},
        {"longer payload", EcuSimulator::MODE_GPS, encode({0x00, 0xB1}), EcuSimulator::MODE_GPS},
    };
    for (const Row& row : rows)
    {
        // A simulator per row keeps the mode and any partial input of one row out of the next.
        EcuSimulator ecu;
        ecu.setMode(row.before);
        ecu.receive(row.wire);
        EXPECT_EQ(ecu.mode(), row.after) << row.what;
        EXPECT_TRUE(ecu.takeOutput().empty()) << row.what;
    }
}

TEST(EcuSimulatorTest, OutputListenerHearsOfEveryQueuedAnswer)
{
    EcuSimulator ecu;
    installReverser(ecu);
    int told = 0;
    ecu.setOutputListener([&told] { ++told; });
    ecu.receive(encode({0x01, 0x42}));
    ecu.sendBytes({'O', 'K'});
    // The listener is told once per queued answer, not per byte: once for the frame sent from
    // inside receive(), once for the two bytes of "OK".
    EXPECT_EQ(told, 2);
}

TEST(EcuSimulatorTest, TextCommandsReachTheirHandlersWherePiecesSplitThem)
{
    EcuSimulator ecu;
    int probes = 0;
    int byes = 0;
    ecu.onText("Smxc.", [&probes](EcuSimulator& device) {
        ++probes;
        device.sendBytes({'O', 'K'});
    });
    ecu.onText("bye.", [&byes](EcuSimulator&) { ++byes; });
    // The cut falls inside "Smxc.", so the match needs the "Sm" of this call and the "xc." of the
    // next. The second probe arrives whole at the end of the rest.
    const std::string stream = "xxSm";
    ecu.receive(Bytes(stream.begin(), stream.end()));
    EXPECT_EQ(probes, 0);
    const std::string rest = "xc.byebye.Smxc.";
    ecu.receive(Bytes(rest.begin(), rest.end()));
    EXPECT_EQ(probes, 2);
    // "byebye." ends with "bye." once.
    EXPECT_EQ(byes, 1);
    EXPECT_EQ(ecu.takeOutput(), (Bytes{'O', 'K', 'O', 'K'}));
    const std::string all = stream + rest;
    EXPECT_EQ(ecu.receivedBytes(), Bytes(all.begin(), all.end()));
}

TEST(EcuSimulatorTest, TheLettersOfAManModeCommandAreNoCommandsOfTheirOwn)
{
    EcuSimulator ecu;
    std::map<std::string, int> heard;
    // Each handler copies its text, since the loop variable is gone by the time the handler runs.
    for (const std::string text : {"S", "ManmcS0mbye", "mcS", "cS"})
        ecu.onText(text, [&heard, text](EcuSimulator&) { ++heard[text]; });
    // "S" is heard after "mbye" and after "x", but not in the two places where "mc" stands right
    // before it. "cS" is heard in those two places, because only "m" precedes it there, and "mcS"
    // is heard because it starts with "mc" itself.
    const std::string stream = "ManmcS0mbye" "S" "mcS" "xS";
    ecu.receive(Bytes(stream.begin(), stream.end()));
    // The options request alone is heard twice; after "mc" it is the store command's letter.
    EXPECT_EQ(heard, (std::map<std::string, int>{{"S", 2}, {"ManmcS0mbye", 1}, {"mcS", 2}, {"cS", 2}}));
}

TEST(EcuSimulatorTest, ModeCommandsMoveTheDeviceOnlyFromTheirOwnMode)
{
    // "E.Man." passes through two modes in one call: "E." leads to Megatune, from where "Man." is
    // accepted. The rows that end in the mode they began in show a command ignored outside its own
    // mode.
    const struct
    {
        int from;
        std::string command;
        int to;
    } rows[] = {
        {EcuSimulator::MODE_MEGATUNE, "Man.", EcuSimulator::MODE_MAN},
        {EcuSimulator::MODE_MAN, "byebye.", EcuSimulator::MODE_MEGATUNE},
        {EcuSimulator::MODE_BOOT, "E.", EcuSimulator::MODE_MEGATUNE},
        {EcuSimulator::MODE_BOOT, "E.Man.", EcuSimulator::MODE_MAN},
        {EcuSimulator::MODE_MAN, "Boot12.", EcuSimulator::MODE_BOOT},
        {EcuSimulator::MODE_MEGATUNE, "ManBoot12.", EcuSimulator::MODE_BOOT},
        {EcuSimulator::MODE_MEGATUNE, "Boot12.", EcuSimulator::MODE_MEGATUNE},
        {EcuSimulator::MODE_MEGATUNE, "ab.", EcuSimulator::MODE_BOOT},
        {EcuSimulator::MODE_MAN, "ab.", EcuSimulator::MODE_MAN},
        {EcuSimulator::MODE_MAN, "E.", EcuSimulator::MODE_MAN},
        {EcuSimulator::MODE_GPS, "\r\n\xB1\x7F\x34\x7E", EcuSimulator::MODE_MEGATUNE},
    };
    for (const auto& row : rows)
    {
        EcuSimulator ecu;
        ecu.answerModeCommands("Boot12.", "ab.");
        ecu.setMode(row.from);
        // Where char is signed, \xB1 is negative in the string; the conversion to uint8_t brings
        // it back to 0xB1.
        ecu.receive(Bytes(row.command.begin(), row.command.end()));
        EXPECT_EQ(ecu.mode(), row.to) << row.from << " " << row.command;
    }
}

TEST(EcuSimulatorTest, ProbeIsAnsweredWithTheBannerOfTheMode)
{
    EcuSimulator ecu;
    ecu.answerModeCommands("Boot12.", "ab.");
    // 14 is not one of the simulator's modes, so its banner is empty and the probe must queue
    // nothing.
    const std::initializer_list<int> modes = {EcuSimulator::MODE_BOOT, EcuSimulator::MODE_MEGATUNE,
                                              EcuSimulator::MODE_MAN, EcuSimulator::MODE_GPS, 14};
    for (const int mode : modes)
    {
        ecu.setMode(mode);
        ecu.receive(Bytes{'S', 'm', 'x', 'c', '.'});
        const Bytes banner = ecu.takeOutput();
        EXPECT_EQ(std::string(banner.begin(), banner.end()), EcuSimulator::bannerOf(mode)) << mode;
    }
    EXPECT_EQ(EcuSimulator::bannerOf(14), "");
}

TEST(EcuSimulatorTest, RateCommandIsAcknowledgedInManModeAndTheDeviceThenHearsOnlyTheNewRate)
{
    EcuSimulator ecu;
    ecu.answerModeCommands("Boot12.", "ab.");
    ecu.acceptRateCommand("mcB34", 19200);
    // Captured by reference below, so assigning a new value later in the test changes the rate the
    // simulator sees.
    int lineRate = 9600;
    ecu.setLineRateSource([&lineRate] { return lineRate; });
    ecu.setBaudRate(9600);

    ecu.receive(Bytes{'m', 'c', 'B', '3', '4'});
    EXPECT_TRUE(ecu.takeOutput().empty()) << "not in Man mode";
    EXPECT_EQ(ecu.baudRate(), 9600);

    ecu.setMode(EcuSimulator::MODE_MAN);
    ecu.receive(Bytes{'m', 'c', 'B', '3', '4'});
    EXPECT_EQ(ecu.takeOutput(), (Bytes{'O', 'K', '\r', '\n'}));
    EXPECT_EQ(ecu.baudRate(), 19200);

    // The device now runs at 19200 while the line is still at 9600, so this command is lost and
    // has to be sent again after the line follows.
    ecu.receive(Bytes{'b', 'y', 'e', 'b', 'y', 'e', '.'});
    EXPECT_EQ(ecu.mode(), EcuSimulator::MODE_MAN) << "sent at the old rate";
    lineRate = 19200;
    ecu.receive(Bytes{'b', 'y', 'e', 'b', 'y', 'e', '.'});
    EXPECT_EQ(ecu.mode(), EcuSimulator::MODE_MEGATUNE);
    // Two rate commands of 5 bytes and two "byebye." of 7 make 24, including the 7 sent at the
    // wrong rate.
    EXPECT_EQ(ecu.receivedBytes().size(), 24u) << "every byte is recorded";
}

TEST(EcuSimulatorTest, EepromBlocksAreAnsweredInManModeOnly)
{
    EcuSimulator ecu;
    ecu.receive(Bytes{'m', 'c', 'R', 0});
    EXPECT_TRUE(ecu.takeOutput().empty()) << "not in Megatune mode";

    ecu.setMode(EcuSimulator::MODE_MAN);
    const Bytes image = ecu.eepromImage();
    ASSERT_EQ(image.size(), EcuSimulator::kEepromSize);
    struct Row
    {
        uint8_t address;
        size_t start;
        size_t length;
    };
    // A block starts at address * 16: 15 gives 240, right behind block 0, and 240 gives 3840,
    // ending at 4080. Address 255 starts there, and 4096 - 4080 leaves 16 bytes.
    const Row rows[] = {{0, 0, 240}, {15, 240, 240}, {240, 3840, 240}, {255, 4080, 16}};
    for (const Row& row : rows)
    {
        ecu.receive(Bytes{'m', 'c', 'R', row.address});
        const std::vector<Bytes> frames = decode(ecu.takeOutput());
        ASSERT_EQ(frames.size(), 1u) << int(row.address);
        Bytes expected(image.begin() + static_cast<long>(row.start),
                       image.begin() + static_cast<long>(row.start + row.length));
        expected.push_back(EcuSimulator::kEepromFrameType);
        EXPECT_EQ(frames[0], expected) << int(row.address);
    }
    // The read sent before Man mode is not in the list; otherwise 0 would stand there twice.
    EXPECT_EQ(ecu.eepromRequests(), (Bytes{0, 15, 240, 255}));
}

TEST(EcuSimulatorTest, EepromHooksCorruptOrSilenceABlock)
{
    EcuSimulator ecu;
    ecu.setMode(EcuSimulator::MODE_MAN);
    ecu.corruptEepromCrc(30, 2);
    ecu.silenceEeprom(45);
    // Three reads against two corruptions, so the third answer has a right CRC again.
    for (int i = 0; i < 3; ++i)
        ecu.receive(Bytes{'m', 'c', 'R', 30});
    const Bytes wire = ecu.takeOutput();
    // Counting 7E counts frames because a 7E inside the data goes out as 7D 5E. Block 30 starts at
    // image byte 480 and does contain the value 7E.
    EXPECT_EQ(std::count(wire.begin(), wire.end(), 0x7E), 3) << "three frames";
    EXPECT_EQ(decode(wire).size(), 1u) << "the first two with a wrong CRC";
    ecu.receive(Bytes{'m', 'c', 'R', 45});
    EXPECT_TRUE(ecu.takeOutput().empty());

    // The older framing leaves type and CRC unescaped.
    const Bytes block = {0x7E, 0x01};
    const Bytes raw = EcuSimulator::encodeEepromFrame(block, EcuSimulator::EEPROM_RAW_TAIL);
    // 7E takes two bytes when escaped and 01 takes one; then come the type with two CRC bytes, and
    // the end byte.
    ASSERT_EQ(raw.size(), 2u + 1u + 3u + 1u);
    EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 4), (Bytes{0x7D, 0x5E, 0x01, EcuSimulator::kEepromFrameType}));
}

TEST(EcuSimulatorTest, ByteFilterTakesBytesBeforeTextsAndFrames)
{
    EcuSimulator ecu;
    installReverser(ecu);
    int probes = 0;
    ecu.onText("Smxc.", [&probes](EcuSimulator&) { ++probes; });
    Bytes taken;
    // The frame sent below must have no 'x' (0x78) among its wire bytes, CRC included, or the
    // filter would take a byte out of it.
    ecu.setByteFilter([&taken](EcuSimulator&, uint8_t byte) {
        if (byte != 'x')
            return false;
        taken.push_back(byte);
        return true;
    });
    // Bytes it leaves go on to frames and texts as before; every byte is still recorded.
    ecu.receive(encode({0x30, 0x42}));
    EXPECT_EQ(decode(ecu.takeOutput()), (std::vector<Bytes>{{0x30, 0x43}}));
    ecu.receive(Bytes{'S', 'm', 'x', 'c', '.'});
    // Without its "x" the probe reaches the text matching as "Smc.", which no handler is
    // registered for.
    EXPECT_EQ(probes, 0);
    EXPECT_EQ(taken, Bytes{'x'});
    EXPECT_EQ(ecu.receivedBytes().size(), 5u + encode({0x30, 0x42}).size());

    ecu.setByteFilter(nullptr);
    ecu.receive(Bytes{'S', 'm', 'x', 'c', '.'});
    EXPECT_EQ(probes, 1);
}
