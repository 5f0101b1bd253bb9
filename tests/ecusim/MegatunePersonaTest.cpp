/*
 * Sends raw request bytes to a MegatunePersona installed on an EcuSimulator and compares what
 * comes back with the persona's own images, answers and counters. A test builds its own Device,
 * sets checks, lengths or faults on the persona, then calls ask, which feeds the simulator and
 * collects its output. Size answers come in frames, so framesIn unpacks them first. No state
 * passes from one test to the next, but within a test the order of requests matters: answer
 * numbers, silences, cuts and corruptions are used up request by request.
 */
#include "ecusim/MegatunePersona.h"

#include "ecu/eculink/VORUPacket.h"
#include "ecusim/EcuSimulator.h"
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace
{
using Bytes = MegatunePersona::Bytes;

Bytes bytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Commands are plain text or 0x text for a single byte, so page 2 is read with byte 0x52 and
// written with 'w'. The fourth value is the page's place in the size answer: pages 1 and 2 take
// places 0 and 2, which leaves place 1 empty, and -1 keeps page 3 out. The last value is the size
// in bytes; many tests count on 40, 200 and 300.
MegatunePersona::Description threePages(bool dotted = false)
{
    MegatunePersona::Description description;
    description.pages = {{1, "r1", "0x57", 0, 40}, {2, "0x52", "w", 2, 200}, {3, "r3", "0x58", -1, 300}};
    description.burnCommand = "b";
    description.dotted = dotted;
    return description;
}

// A simulator with the persona already installed. The simulator is declared first, so it is built
// before the persona and destroyed after it; keep that order, since the constructor connects the
// two.
struct Device
{
    explicit Device(const MegatunePersona::Description& description = threePages()) : persona(description)
    {
        persona.installOn(ecu);
    }

    // Returns what was sent in reply to this request alone, because the output is taken after each
    // one. An empty result means silence. A command may be split over several calls: the persona
    // keeps the part already received.
    Bytes ask(const Bytes& request)
    {
        ecu.receive(request);
        return ecu.takeOutput();
    }
    Bytes ask(const std::string& request) { return ask(bytes(request)); }

    EcuSimulator ecu;
    MegatunePersona persona;
};

bool crcTrailerMatches(const Bytes& answer)
{
    return checkPacketCrc(answer.data(), static_cast<unsigned>(answer.size()));
}

// The good frames in the bytes, as the program's frame receiver delivers them.
std::vector<Bytes> framesIn(const Bytes& wire, int* badFrames = nullptr)
{
    // One reader takes all the bytes, as a frame is spread over many putByte calls. A frame it
    // delivers still carries its two CRC bytes, so callers strip them before comparing payloads.
    TriggerFrameFSMCRC reader;
    std::vector<Bytes> frames;
    for (uint8_t b : wire)
    {
        if (reader.putByte(b))
            frames.emplace_back(reader.getFrame().begin(), reader.getFrame().end());
        else if (badFrames && reader.m_status == TriggerFrameFSMCRC::STATUS_BAD_FRAME)
            ++*badFrames;
    }
    return frames;
}
}

TEST(MegatunePersonaTest, CrcMatchesTheLinkCheckValue)
{
    EXPECT_EQ(MegatunePersona::crc(bytes("123456789")), 0x4B37);
}

// The length is that of the whole answer, CRC included: CRC with 4 leaves two data bytes, just
// enough for the answer's number.
struct RealtimeCase
{
    MegatunePersona::Check check;
    size_t length;
};

class MegatunePersonaRealtimeTest : public testing::TestWithParam<RealtimeCase>
{
};

TEST_P(MegatunePersonaRealtimeTest, AnswersEveryPollWithAFreshFrameOfTheLength)
{
    const RealtimeCase c = GetParam();
    Device device;
    device.persona.setRealtimeCheck(c.check);
    device.persona.setRealtimeLength(c.length);
    const Bytes first = device.ask("D");
    const Bytes second = device.ask("D");
    ASSERT_EQ(first.size(), c.length);
    ASSERT_EQ(second.size(), c.length);
    // The answers carry their running number, so two polls in a row differ although the settings
    // are the same; realtimeAnswer(n) gives the answer with number n for comparison.
    EXPECT_NE(first, second);
    EXPECT_EQ(first, device.persona.realtimeAnswer(0));
    EXPECT_EQ(second, device.persona.realtimeAnswer(1));
    if (c.check == MegatunePersona::CRC)
    {
        EXPECT_TRUE(crcTrailerMatches(first));
        EXPECT_TRUE(crcTrailerMatches(second));
        // Low byte first.
        const Bytes data(first.begin(), first.end() - 2);
        const uint16_t crc = MegatunePersona::crc(data);
        EXPECT_EQ(first[c.length - 2], crc & 0xFF);
        EXPECT_EQ(first[c.length - 1], crc >> 8);
    }
    EXPECT_EQ(device.persona.realtimeAnswers(), 2);
    EXPECT_EQ(device.persona.polls("D"), 2);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MegatunePersonaRealtimeTest,
                         testing::Values(RealtimeCase{MegatunePersona::LENGTH, 100},
                                         RealtimeCase{MegatunePersona::LENGTH, 128},
                                         RealtimeCase{MegatunePersona::CRC, 100}, RealtimeCase{MegatunePersona::CRC, 60},
                                         RealtimeCase{MegatunePersona::CRC, 4}));

TEST(MegatunePersonaTest, RealtimeDataFollowsThePatternAfterTheNumber)
{
    Device device;
    device.persona.setRealtimeLength(6);
    device.persona.setRealtimeData({0xAA, 0xBB, 0xCC});
    device.ask("D");
    device.ask("D");
    // The third answer has number 2, low byte first in bytes 0 and 1. The pattern is indexed from
    // the start of the answer, not from the end of the number: byte 2 takes 0xCC, and byte 3 wraps
    // round to 0xAA.
    EXPECT_EQ(device.ask("D"), (Bytes{0x02, 0x00, 0xCC, 0xAA, 0xBB, 0xCC}));
}

TEST(MegatunePersonaTest, PollsAreSwitchedOnAndOffOneByOne)
{
    // A K5 that does not answer "D" but answers "A".
    Device k5;
    k5.persona.setRealtimeLength(50);
    k5.persona.answerPoll("D", false);
    EXPECT_TRUE(k5.ask("D").empty());
    EXPECT_EQ(k5.ask("A").size(), 50u);
    EXPECT_EQ(k5.persona.polls("D"), 1);
    EXPECT_EQ(k5.persona.polls("A"), 1);

    // A device that answers only "A.": a lone "A" stays unanswered.
    Device dotted(threePages(true));
    dotted.persona.setRealtimeLength(30);
    dotted.persona.answerPoll("A", false);
    dotted.persona.answerPoll("D", false);
    EXPECT_TRUE(dotted.ask("A").empty());
    EXPECT_EQ(dotted.ask(".").size(), 30u);
    // The 'D' settles that the 'A' before it was a lone one, so both are counted under their own
    // names although neither is answered. The earlier 'A' and '.' count once as "A." and not as
    // "A".
    EXPECT_TRUE(dotted.ask("AD").empty());
    EXPECT_EQ(dotted.persona.polls("A."), 1);
    EXPECT_EQ(dotted.persona.polls("A"), 1);
    EXPECT_EQ(dotted.persona.polls("D"), 1);
}

TEST(MegatunePersonaTest, DottedPollIsAnsweredOnceWhenBothFormsAreOn)
{
    Device device;
    device.persona.setRealtimeLength(30);
    EXPECT_EQ(device.ask("A.").size(), 30u);
    EXPECT_EQ(device.ask("A.A.").size(), 60u);
    // One poll from the first request and two from the second. The '.' belongs to its 'A', so the
    // plain form is not counted and no second answer goes out.
    EXPECT_EQ(device.persona.polls("A."), 3);
    EXPECT_EQ(device.persona.polls("A"), 0);
    EXPECT_EQ(device.persona.realtimeAnswers(), 3);
}

TEST(MegatunePersonaTest, PageReadsAnswerTheImageWithTheCrcInTheCrcCheck)
{
    Device device;
    const Bytes image = device.persona.pageImage(1);
    ASSERT_EQ(image.size(), 40u);
    EXPECT_EQ(image[1], 16 + 7);
    EXPECT_EQ(device.ask("r1"), image);
    // The hexadecimal form is one byte.
    EXPECT_EQ(device.ask(Bytes{0x52}), device.persona.pageImage(2));

    device.persona.setPageCheck(MegatunePersona::CRC);
    const Bytes answer = device.ask("r3");
    ASSERT_EQ(answer.size(), 302u);
    EXPECT_TRUE(crcTrailerMatches(answer));
    EXPECT_EQ(Bytes(answer.begin(), answer.end() - 2), device.persona.pageImage(3));
    EXPECT_EQ(device.persona.pageReads(1), 1);
    EXPECT_EQ(device.persona.pageReads(3), 1);
}

TEST(MegatunePersonaTest, DottedDeviceWaitsForTheTerminatorOfAPageRead)
{
    Device device(threePages(true));
    EXPECT_TRUE(device.ask("r1").empty());
    EXPECT_EQ(device.ask(".").size(), 40u);
    EXPECT_EQ(device.ask(Bytes{0x52, '.'}).size(), 200u);
}

TEST(MegatunePersonaTest, ImageSetByTheTestIsCutToThePageSize)
{
    Device device;
    device.persona.setPageImage(1, Bytes(50, 0x11));
    EXPECT_EQ(device.persona.pageImage(1), Bytes(40, 0x11));
    device.persona.setPageImage(1, {1, 2});
    Bytes expected(40, 0);
    expected[0] = 1;
    expected[1] = 2;
    EXPECT_EQ(device.ask("r1"), expected);
}

TEST(MegatunePersonaTest, SizeRequestAnswersOneFrameOfCrcsSizesAndType)
{
    Device device;
    const Bytes wire = device.ask(Bytes{MegatunePersona::kSizeRequest});
    const std::vector<Bytes> frames = framesIn(wire);
    ASSERT_EQ(frames.size(), 1u);
    const Bytes& frame = frames[0];
    // ECU page ids 0, 1 (none) and 2: 3 * 3 bytes, the type and the frame's CRC.
    ASSERT_EQ(frame.size(), 12u);
    TriggerFrameFSMCRC reader;
    for (uint8_t b : wire)
        reader.putByte(b);
    EXPECT_EQ(reader.getFrameType(), MegatunePersona::kSizeFrameType);
    const uint16_t crc1 = MegatunePersona::crc(device.persona.pageImage(1));
    const uint16_t crc2 = MegatunePersona::crc(device.persona.pageImage(2));
    // Two CRC bytes for each of places 0 to 2, low byte first, then one size byte for each, then
    // the type. Place 1 has no page and stays zero in both parts. This gives 6 + 3 + 1 = 10 bytes,
    // and the frame's own CRC brings them to 12.
    const Bytes expected = {static_cast<uint8_t>(crc1 & 0xFF), static_cast<uint8_t>(crc1 >> 8), 0, 0,
                            static_cast<uint8_t>(crc2 & 0xFF), static_cast<uint8_t>(crc2 >> 8), 40, 0, 200, 0x78};
    EXPECT_EQ(Bytes(frame.begin(), frame.end() - 2), expected);
    EXPECT_EQ(device.persona.sizeFramePayload(), expected);
    EXPECT_EQ(device.persona.sizeRequests(), 1);
}

TEST(MegatunePersonaTest, SizeAnswerAnnouncesWrongSizesCrcsAndFramesOnDemand)
{
    Device device;
    device.persona.announceSize(2, 17);
    device.persona.announceCrc(0, 0xBEEF);
    const Bytes payload = device.persona.sizeFramePayload();
    EXPECT_EQ(payload[0], 0xEF);
    EXPECT_EQ(payload[1], 0xBE);
    EXPECT_EQ(payload[8], 17);

    device.persona.replaceSizeFrame({1, 2, 3, 4, 0x78});
    std::vector<Bytes> frames = framesIn(device.ask(Bytes{0xF8}));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Bytes(frames[0].begin(), frames[0].end() - 2), (Bytes{1, 2, 3, 4, 0x78}));

    device.persona.corruptSizeFrames(1);
    int bad = 0;
    EXPECT_TRUE(framesIn(device.ask(Bytes{0xF8}), &bad).empty());
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(framesIn(device.ask(Bytes{0xF8})).size(), 1u);
}

TEST(MegatunePersonaTest, WritesLandInTheImageAndTheirArgumentsAreNoCommands)
{
    Device device;
    // Offset 'D' and value 0xF8 would be a poll and the size request as commands.
    EXPECT_TRUE(device.ask(Bytes{'w', 'D', 0xF8}).empty());
    EXPECT_TRUE(device.ask(Bytes{0x57, 5, 'A'}).empty());
    EXPECT_EQ(device.persona.pageImage(2)[0x44], 0xF8);
    EXPECT_EQ(device.persona.pageImage(1)[5], 'A');
    const std::vector<MegatunePersona::Write> writes = device.persona.writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].pageNo, 2);
    EXPECT_EQ(writes[0].offset, 0x44);
    EXPECT_EQ(writes[0].value, 0xF8);
    EXPECT_EQ(writes[1].pageNo, 1);
    EXPECT_EQ(device.persona.polls("D"), 0);
    EXPECT_EQ(device.persona.sizeRequests(), 0);
    // Offsets beyond the page are refused.
    device.ask(Bytes{0x57, 40, 1});
    // A 40-byte page takes offsets 0 to 39, so 40 is the first one refused. The refused write is
    // counted apart and leaves the list of writes as it was.
    EXPECT_EQ(device.persona.writes().size(), 2u);
    EXPECT_EQ(device.persona.refusedWrites(), 1);
}

TEST(MegatunePersonaTest, DottedWriteNeedsItsTerminator)
{
    Device device(threePages(true));
    // Offset 0xA5 is 165, beyond page 1's 40 bytes but inside page 3's 300. The same arguments are
    // therefore refused here and taken below.
    device.ask(Bytes{0x57, 0xA5, 0x07, 0x2E});
    ASSERT_EQ(device.persona.writes().size(), 0u);
    EXPECT_EQ(device.persona.refusedWrites(), 1);

    device.ask(Bytes{0x58, 0xA5, 0x07, 0x2E});
    ASSERT_EQ(device.persona.writes().size(), 1u);
    EXPECT_EQ(device.persona.pageImage(3)[0xA5], 7);

    // Without the "." the write is dropped and the byte read as a command.
    device.persona.setRealtimeLength(30);
    // The 'D' stands where the '.' is due. The unfinished write counts as refused, and the 30-byte
    // answer shows that the 'D' was not swallowed with it.
    EXPECT_EQ(device.ask(Bytes{0x58, 1, 2, 'D'}).size(), 30u);
    EXPECT_EQ(device.persona.writes().size(), 1u);
    EXPECT_EQ(device.persona.refusedWrites(), 2);
}

TEST(MegatunePersonaTest, APagedRealtimeSourceAnswersFromThePagesAsWrittenThen)
{
    Device device;
    device.persona.setRealtimeLength(4);
    // The source gets the answer's number and the images keyed by page number. It runs again for a
    // later poll, which is how the write to page 1, offset 5, reaches byte 1 of the answer.
    device.persona.setRealtimeSource(MegatunePersona::PagedRealtimeSource(
        [](uint32_t number, const std::map<int, Bytes>& images) {
            return Bytes{static_cast<uint8_t>(number), images.at(1)[5], images.at(2)[0], 9};
        }));
    const Bytes before = device.persona.pageImage(1);
    EXPECT_EQ(device.ask("A"), (Bytes{0, before[5], device.persona.pageImage(2)[0], 9}));
    // A write the ECU took shows in the next answer.
    device.ask(Bytes{0x57, 5, 0x42});
    EXPECT_EQ(device.ask("A")[1], 0x42);
    // A plain source set later takes its place.
    device.persona.setRealtimeSource([](uint32_t) { return Bytes{7, 7, 7, 7}; });
    EXPECT_EQ(device.ask("A"), (Bytes{7, 7, 7, 7}));
}

TEST(MegatunePersonaTest, BurnsAreCounted)
{
    Device device;
    device.ask("b");
    device.ask("b");
    EXPECT_EQ(device.persona.burns(), 2);

    Device dotted(threePages(true));
    dotted.ask("b");
    EXPECT_EQ(dotted.persona.burns(), 0);
    dotted.ask(".");
    EXPECT_EQ(dotted.persona.burns(), 1);
}

TEST(MegatunePersonaTest, SilenceLastsTheRequestsGiven)
{
    Device device;
    device.persona.setRealtimeLength(30);
    device.persona.silencePolls(2);
    EXPECT_TRUE(device.ask("D").empty());
    EXPECT_TRUE(device.ask("A").empty());
    EXPECT_EQ(device.ask("D").size(), 30u);
    // A silenced poll is still counted, so "D" stands at 2 with one answer sent. The silence is
    // shared by the polls: the unanswered "A" used up the second of the two.
    EXPECT_EQ(device.persona.polls("D"), 2);
    EXPECT_EQ(device.persona.realtimeAnswers(), 1);

    device.persona.silencePage(1, 1);
    EXPECT_TRUE(device.ask("r1").empty());
    EXPECT_EQ(device.ask("r1").size(), 40u);
    EXPECT_EQ(device.persona.pageReads(1), 2);

    device.persona.silenceSizeRequests(MegatunePersona::kAlways);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(device.ask(Bytes{0xF8}).empty());
    EXPECT_EQ(device.persona.sizeRequests(), 5);
    device.persona.silenceSizeRequests(0);
    EXPECT_FALSE(device.ask(Bytes{0xF8}).empty());
}

TEST(MegatunePersonaTest, CorruptionSpoilsTheNextAnswersOnly)
{
    Device device;
    device.persona.setRealtimeCheck(MegatunePersona::CRC);
    device.persona.setPageCheck(MegatunePersona::CRC);
    device.persona.corruptRealtime(2);
    EXPECT_FALSE(crcTrailerMatches(device.ask("D")));
    EXPECT_FALSE(crcTrailerMatches(device.ask("D")));
    EXPECT_TRUE(crcTrailerMatches(device.ask("D")));

    device.persona.corruptPage(2, 1);
    const Bytes bad = device.ask(Bytes{0x52});
    ASSERT_EQ(bad.size(), 202u);
    EXPECT_FALSE(crcTrailerMatches(bad));
    EXPECT_EQ(Bytes(bad.begin(), bad.end() - 2), device.persona.pageImage(2));
    EXPECT_TRUE(crcTrailerMatches(device.ask(Bytes{0x52})));
    EXPECT_TRUE(crcTrailerMatches(device.ask("r1")));
}

TEST(MegatunePersonaTest, ACutAnswerBreaksOffOnceAndOnlyForItsPage)
{
    Device device;
    device.persona.setPageCheck(MegatunePersona::CRC);
    const Bytes whole = device.persona.pageAnswer(2);
    device.persona.cutPage(2, 70);
    EXPECT_EQ(device.ask("r1"), device.persona.pageAnswer(1));
    // The cut counts from the start of the answer with its CRC: 70 of 202 bytes go out. The read
    // of page 1 before it did not use the cut up.
    EXPECT_EQ(device.ask(Bytes{0x52}), Bytes(whole.begin(), whole.begin() + 70));
    EXPECT_EQ(device.ask(Bytes{0x52}), whole);
    EXPECT_EQ(device.persona.pageReads(2), 2);

    // A cut beyond the answer leaves it whole.
    device.persona.cutPage(1, 1000);
    EXPECT_EQ(device.ask("r1"), device.persona.pageAnswer(1));
}

TEST(MegatunePersonaTest, APageOfAnotherSizeIsAnsweredWholeUntilItsOwnSizeIsBack)
{
    Device device;
    device.persona.setPageCheck(MegatunePersona::CRC);
    const Bytes image = device.persona.pageImage(2);
    ASSERT_EQ(image.size(), 200u);
    // 90 % and 110 % of the page's 200 bytes, each with the CRC of its own bytes.
    device.persona.answerPageWithSize(2, 180);
    const Bytes shorter = device.ask(Bytes{0x52});
    ASSERT_EQ(shorter.size(), 182u);
    EXPECT_TRUE(crcTrailerMatches(shorter));
    EXPECT_EQ(Bytes(shorter.begin(), shorter.begin() + 180), Bytes(image.begin(), image.begin() + 180));
    EXPECT_EQ(device.ask(Bytes{0x52}).size(), 182u) << "every read, not only the next";
    EXPECT_EQ(device.ask("r1"), device.persona.pageAnswer(1)) << "the other pages keep their size";

    device.persona.answerPageWithSize(2, 220);
    const Bytes longer = device.ask(Bytes{0x52});
    ASSERT_EQ(longer.size(), 222u);
    EXPECT_TRUE(crcTrailerMatches(longer));
    EXPECT_EQ(Bytes(longer.begin(), longer.begin() + 200), image);
    EXPECT_EQ(Bytes(longer.begin() + 200, longer.begin() + 220), Bytes(20, 0));
    // The size answer still tells the page's own size.
    const Bytes sizes = device.persona.sizeFramePayload();
    EXPECT_EQ(sizes.at(3 * 2 + 2), 200);

    device.persona.answerPageWithSize(2, 0);
    const Bytes own = device.ask(Bytes{0x52});
    ASSERT_EQ(own.size(), 202u);
    EXPECT_EQ(Bytes(own.begin(), own.end() - 2), image);
}

TEST(MegatunePersonaTest, AnswersOnlyInTheMegatuneModeAndPassesOtherBytesOn)
{
    Device device;
    int probes = 0;
    device.ecu.onText("Smxc.", [&probes](EcuSimulator&) { ++probes; });
    device.persona.setRealtimeLength(30);
    // A poll split between two reads, the probe between commands.
    device.ecu.receive(bytes("r"));
    // The 'r' from the earlier receive joins the '1' to make the 40-byte page read. The probe text
    // passes through to the simulator's own handler in between, and the 'D' after it adds 30
    // bytes.
    EXPECT_EQ(device.ask("1Smxc.D").size(), 40u + 30u);
    EXPECT_EQ(probes, 1);

    device.ecu.setMode(EcuSimulator::MODE_MAN);
    // Outside the Megatune mode the bytes are not even counted: the poll count stays at the one
    // from before, and the write leaves no trace.
    EXPECT_TRUE(device.ask(Bytes{'D', 'r', '1', 0xF8, 0x57, 1, 2}).empty());
    EXPECT_EQ(device.persona.polls("D"), 1);
    EXPECT_TRUE(device.persona.writes().empty());
}
