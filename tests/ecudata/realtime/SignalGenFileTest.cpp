#include "ecudata/realtime/SignalGen.h"

#include "support/MemoryStream.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Words as a command line; the generator cuts them in place, so they are copies.
class Words
{
public:
    explicit Words(const std::string& line)
    {
        size_t at = 0;
        m_words.push_back(std::vector<char>({'s', 'i', 'g', 'n', 'a', 'l', 'g', 'e', 'n', '\0'}));
        while (at < line.size())
        {
            const size_t end = line.find(' ', at);
            const std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!word.empty())
                m_words.emplace_back(word.c_str(), word.c_str() + word.size() + 1);
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        for (auto& word : m_words)
            m_argv.push_back(word.data());
    }
    int argc() const { return int(m_argv.size()); }
    char** argv() { return m_argv.data(); }

private:
    std::vector<std::vector<char>> m_words;
    std::vector<char*> m_argv;
};

std::string fileBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t le32(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// Every file mode run in a fresh directory, its output printed to memory.
class SignalGenFileTest : public ::testing::Test
{
protected:
    SignalGenFileTest() { gen.setMessageStream(printed.stream()); }

    // The whole file-mode sequence as the file writer runs it; the result of the first step
    // that stops.
    int run(const std::string& line)
    {
        Words words(line);
        const int parsed = gen.parseArgs(words.argc(), words.argv());
        if (parsed != 0)
            return parsed;
        const std::string dir = (dirs.path() + "/").ToStdString();
        if (!gen.printFilename(dir.c_str()) || !gen.openOutputFile())
            return -1;
        return gen.generateWav();
    }
    wxString output() const { return wxString::FromUTF8(gen.wavFilename()); }

    // The independent reading of the file, with python3's wave and struct.
    static int checkWithPython(const wxString& path, uint32_t frames, const std::string& more = std::string())
    {
        const std::string command = "/usr/bin/python3 '" + TestPaths::data("/realtime/check_trigger_wav.py") + "' '" +
                                    path.ToStdString() + "' " + std::to_string(frames) + " " + more;
        return std::system(command.c_str());
    }
    static bool havePython() { return wxFileExists("/usr/bin/python3"); }

    std::vector<wxString> filesInDir() const
    {
        std::vector<wxString> names;
        wxDir dir(dirs.path());
        wxString name;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
            names.push_back(name);
        return names;
    }

    TempDir dirs;
    MemoryStream printed;
    SignalGen gen;
};
}

TEST_F(SignalGenFileTest, TheUsageExampleGivesSixtySecondsUnderItsOwnName)
{
    ASSERT_EQ(run("m582 180-1740 60 15-30 100-1000 1000-900"), 0) << printed.text();
    EXPECT_TRUE(gen.wavWritten());
    EXPECT_EQ(output(), dirs.file("m582_180-1740_60_15-30_100-1000_1000-900.wav"));
    const std::string bytes = fileBytes(output());
    ASSERT_EQ(bytes.size(), 44u + 4u * 2646000u);
    EXPECT_EQ(le32(bytes, 4), 10584036u);
    EXPECT_EQ(le32(bytes, 40), 10584000u);
    EXPECT_EQ(printed.count("start_rpm: 180 end_rpm: end_rpm: 1740 \n"), 1u);
    EXPECT_EQ(printed.count("wavheader length=44 (ideally 44 ?)\n"), 1u);
    EXPECT_EQ(printed.count("The length of the wav file will be 60 seconds\n"), 1u);
    EXPECT_EQ(filesInDir().size(), 1u) << "no temporary file left";
    if (!havePython())
        GTEST_SKIP() << "needs /usr/bin/python3";
    EXPECT_EQ(checkWithPython(output(), 2646000), 0);
}

TEST_F(SignalGenFileTest, SpeedSegmentsAreEqualAndTheOthersSweepTheWholeFile)
{
    ASSERT_EQ(run("m582 140-200-200-3000 6 15-25-20 1000 1000"), 0) << printed.text();
    EXPECT_EQ(printed.count("start_rpm: "), 3u);
    EXPECT_EQ(printed.count("start_rpm: 200 end_rpm: end_rpm: 200 \n"), 1u);
    EXPECT_EQ(printed.count("NO SWEEP (1 parameter)\n"), 2u) << "amplitude and normal tooth";
    if (!havePython())
        GTEST_SKIP() << "needs /usr/bin/python3";
    // 200 rpm is 200 / 60 x 58 rising edges a second, all through the middle third.
    EXPECT_EQ(checkWithPython(output(), 6 * 44100, "edges 0.34 0.66 193.333"), 0);
}

// Each speed segment ramps over its own frames: from its first speed at its start to its last
// at its end. A 60-2 wheel gives 58 rising edges a turn, so a linear ramp gives the edges of
// its mean speed; the halves of a ramp tell its slope.
TEST_F(SignalGenFileTest, EachSpeedSegmentRampsFromItsFirstSpeedToItsLastOverItsOwnFrames)
{
    ASSERT_EQ(run("m582 140-200-200-3000 6 15 1000 1000"), 0) << printed.text();
    if (!havePython())
        GTEST_SKIP() << "needs /usr/bin/python3";
    const auto edgesAt = [](double meanRpm) { return std::to_string(meanRpm / 60 * 58); };
    const struct
    {
        const char* what;
        const char* from;
        const char* to;
        double meanRpm;
    } cases[] = {
        {"first segment, 140 to 200", "0", "0.333333", (140 + 200) / 2.0},
        {"last segment, 200 to 3000", "0.666667", "1", (200 + 3000) / 2.0},
        {"its first half, 200 to 1600", "0.666667", "0.833333", (200 + 1600) / 2.0},
        {"its second half, 1600 to 3000", "0.833333", "1", (1600 + 3000) / 2.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(checkWithPython(output(), 6 * 44100,
                                  std::string("edges ") + c.from + " " + c.to + " " + edgesAt(c.meanRpm)),
                  0);
    }
}

TEST_F(SignalGenFileTest, AConstantWheelHasItsGapAndEvenPulses)
{
    ASSERT_EQ(run("m582 1000 1 15 1000 1000"), 0) << printed.text();
    EXPECT_EQ(printed.count("NO SWEEP (1 parameter)\n"), 4u);
    EXPECT_EQ(printed.count("start_rpm: 1000 end_rpm: end_rpm: 1000 \n"), 1u);
    const wxString wheel = output();
    SignalGen coil;
    coil.setMessageStream(printed.stream());
    Words words("c004 1000 1 15 1000 1000");
    ASSERT_EQ(coil.parseArgs(words.argc(), words.argv()), 0);
    const std::string dir = dirs.path().ToStdString();
    ASSERT_TRUE(coil.printFilename(dir.c_str()));
    ASSERT_TRUE(coil.openOutputFile());
    ASSERT_EQ(coil.generateWav(), 0);
    EXPECT_EQ(wxString::FromUTF8(coil.wavFilename()), dirs.file("c004_1000_1_15_1000_1000.wav"))
        << "a separator is put between directory and name";
    if (!havePython())
        GTEST_SKIP() << "needs /usr/bin/python3";
    EXPECT_EQ(checkWithPython(wheel, 44100, "gap 1000"), 0);
    EXPECT_EQ(checkWithPython(dirs.file("c004_1000_1_15_1000_1000.wav"), 44100, "spacing 1000 4"), 0);
}

TEST_F(SignalGenFileTest, ShortAndCapitalRuns)
{
    ASSERT_EQ(run("M582 1000-2000-3000 0 15 1000 1000"), 0);
    EXPECT_EQ(output(), dirs.file("M582_1000-2000-3000_0_15_1000_1000.wav")) << "the capital stays in the name";
    EXPECT_EQ(fileBytes(output()).size(), 44u);
    EXPECT_EQ(le32(fileBytes(output()), 40), 0u);

    SignalGen again;
    again.setMessageStream(printed.stream());
    Words words("m582 12a abc 15 1000 1000");
    ASSERT_EQ(again.parseArgs(words.argc(), words.argv()), 0);
    EXPECT_EQ(printed.count("i: 0 => value: 12a\n"), 1u) << "12a reads as 12";
    EXPECT_EQ(printed.count("bad length: abc\n"), 1u);
    EXPECT_EQ(printed.count("The length of the wav file will be 120 seconds\n"), 1u);
}

TEST_F(SignalGenFileTest, UsageNamesTheProgramTheSyntaxTwoExamplesAndTheTypes)
{
    gen.usage("signalgen");
    EXPECT_EQ(printed.text(),
              "usage- signalgen <type> <RPM> <seconds> <sectrig_position> <amplitude> "
              "<normal_tooth_relative_amplitude>\n"
              "\tmost parameters allow constant like 40 or continuous changes with 40-80-85-70 syntax\n"
              "\tspecify ALL parameters (amplitude=1000 is normal 100%)\n"
              "\t60-2 (58+2) at 180-1740 RPM, 60 sec length, sectrig rising edge=15..30crankdeg, amplitude=10%..100%, "
              "normaltooth=100% .. 90%-\n"
              "\tsignalgen m582 180-1740 60 15-30 100-1000 1000-900\n"
              "\tRev up from 140 to 3000 RPM in 4 steps, holding 200 RPM for a while, sweeping sectrig 20+-5 degree-\n"
              "\tsignalgen m582 140-200-200-3000 60 15-25-20 1000 1000\n"
              "\ttype-\n"
              "\tc004: coiltype with 4 cyl\n"
              "\tc008: coiltype with 8 cyl\n"
              "\tc270: auditrigger (1 sectrig pulse for every 270 primtrig pulse)\n"
              "\tm582: multitooth 60-2\n"
              "\tm351: multitooth 36-1\n"
              "\tf000: fiatstilo\n"
              "\te324: Lotus Elise\n"
              "\ts060: Subaru EJ series\n"
              "\tl008: Lancia/Cosworth 4 crank + 2 cam\n"
              "\tcapitals for reverse polarity; might be necessary depending on soundcard\n");
}

// Taken as it reads, a negative length or one past the 32-bit sizes of the header would wrap
// the frame count into a file of gigabytes; such a length is replaced as an unreadable one is.
TEST_F(SignalGenFileTest, ALengthNoWavHeaderHoldsIsReplacedBy120SecondsSoTheFrameCountCannotWrapIntoGigabytes)
{
    // (2^32 - 1 - 36) / 4 frames at 44100 per second: 24347 whole seconds.
    const long longest = (4294967295L - 36) / 4 / 44100;
    const struct
    {
        std::string length;
        long seconds;
    } rows[] = {{"-5", 120}, {std::to_string(longest + 1), 120}, {std::to_string(longest), longest}, {"0", 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.length);
        SignalGen one;
        MemoryStream said;
        one.setMessageStream(said.stream());
        Words words("m582 1000 " + row.length + " 15 1000 1000");
        ASSERT_EQ(one.parseArgs(words.argc(), words.argv()), 0);
        EXPECT_EQ(said.count("The length of the wav file will be " + std::to_string(row.seconds) + " seconds\n"), 1u)
            << said.text();
    }
}

TEST_F(SignalGenFileTest, BadArgumentListsStopWithTheirCodeAndWriteNothing)
{
    const struct
    {
        const char* line;
        int result;
        const char* message;
    } rows[] = {
        {"m582 1000 60 15 1000", 2, "NOT enough parameters: 6 (min:7)\n"},
        {"", 2, "NOT enough parameters: 1 (min:7)\n"},
        {"m582 abc 60 15 1000 1000", 3, "bad RPM: abc\n"},
        {"m582 1000-x 60 15 1000 1000", 3, "bad RPM: x\n"},
        {"m582 1000 60 abc 1000 1000", 4, "bad RPM: abc\n"},
        {"m582 1000 60 15 abc 1000", 5, "bad RPM: abc\n"},
        {"m582 1000 60 15 1000 abc", 6, "bad RPM: abc\n"},
        {"m582 -- 60 15 1000 1000", 3, "parse_tokens: could NOT parse tokens\n"},
        {"m58 1000 60 15 1000 1000", SignalGen::kBadArgument, "bad type: m58\n"},
        {"m5822 1000 60 15 1000 1000", SignalGen::kBadArgument, "bad type: m5822\n"},
        {"sine 1000 60 15 1000 1000", SignalGen::kBadArgument, "bad type: sine\n"},
        {"m582 1000/../../x 60 15 1000 1000", SignalGen::kBadArgument, "bad parameter 2: 1000/../../x\n"},
        {"m582 1000 6.0 15 1000 1000", SignalGen::kBadArgument, "bad parameter 3: 6.0\n"},
    };
    for (const auto& row : rows)
    {
        SignalGen one;
        MemoryStream said;
        one.setMessageStream(said.stream());
        Words words(row.line);
        EXPECT_EQ(one.parseArgs(words.argc(), words.argv()), row.result) << row.line;
        EXPECT_EQ(said.count(row.message), 1u) << row.line << "\n" << said.text();
        EXPECT_STRNE(one.lastError(), "") << row.line;
    }
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(SignalGenFileTest, ListsKeepAtMostNineHundredNinetyNineValues)
{
    std::string sweep = "1";
    for (int i = 2; i <= 1005; ++i)
        sweep += "-" + std::to_string(i);
    std::vector<char> text(sweep.begin(), sweep.end());
    text.push_back('\0');
    SignalGen::ParamList list;
    EXPECT_EQ(gen.parse_tokens_min2entries(list, text.data(), "-"), 0);
    EXPECT_EQ(list.count, 999);
    EXPECT_EQ(list.values[998], 999);
    EXPECT_EQ(list.values[999], 999) << "the last value repeats behind it";
    EXPECT_EQ(printed.count("WARNING: ARRAY LENGTH MAXIMUM is 999\n"), 1u);
    EXPECT_EQ(printed.count("array length (check your compiler or try -O2 if bad): 999\n"), 1u);
    EXPECT_DOUBLE_EQ(list.at(0.5), 1 + 998 * 0.5);

    char none[] = "---";
    EXPECT_EQ(gen.parse_tokens(list, none, "-"), 9);
    EXPECT_EQ(list.count, 0);
    char word[] = "5-abc-7";
    EXPECT_EQ(gen.parse_tokens(list, word, "-"), 7);
    EXPECT_EQ(printed.count("bad RPM: abc\n"), 1u);

    char big[] = "70000";
    EXPECT_EQ(gen.parse_tokens_min2entries(list, big, "-"), 0);
    EXPECT_EQ(list.values[0], 70000 - 65536) << "kept in 16 bits";
    EXPECT_EQ(list.count, 2);
}

TEST_F(SignalGenFileTest, AnUnwritableFileLeavesNothingAndAnOldFileStands)
{
    Words words("c004 1000 1 15 1000 1000");
    ASSERT_EQ(gen.parseArgs(words.argc(), words.argv()), 0);
    const std::string missing = dirs.file("no/such/dir/").ToStdString();
    ASSERT_TRUE(gen.printFilename(missing.c_str()));
    EXPECT_FALSE(gen.openOutputFile());
    EXPECT_EQ(printed.count("cannot open file " + missing + "c004_1000_1_15_1000_1000.wav for writing, reverting to stdout\n"),
              1u);
    EXPECT_FALSE(gen.wavWritten());

    // A run that cannot finish leaves the older file as it was, and no part of its own.
    const wxString target = dirs.file("c004_1000_1_15_1000_1000.wav");
    TempDir::writeText(target, "older");
    const std::string dir = dirs.path().ToStdString();
    {
        SignalGen abandoned;
        abandoned.setMessageStream(printed.stream());
        Words words2("c004 1000 1 15 1000 1000");
        ASSERT_EQ(abandoned.parseArgs(words2.argc(), words2.argv()), 0);
        ASSERT_TRUE(abandoned.printFilename(dir.c_str()));
        ASSERT_TRUE(abandoned.openOutputFile());
        EXPECT_EQ(filesInDir().size(), 2u) << "written beside the target";
    }
    EXPECT_EQ(filesInDir(), std::vector<wxString>{"c004_1000_1_15_1000_1000.wav"});
    EXPECT_EQ(TempDir::readText(target), "older");

    // A name taken by a directory: the finished file cannot be put in place.
    ASSERT_TRUE(wxMkdir(dirs.file("c008_1000_1_15_1000_1000.wav")));
    SignalGen blocked;
    blocked.setMessageStream(printed.stream());
    Words words3("c008 1000 1 15 1000 1000");
    ASSERT_EQ(blocked.parseArgs(words3.argc(), words3.argv()), 0);
    ASSERT_TRUE(blocked.printFilename(dir.c_str()));
    ASSERT_TRUE(blocked.openOutputFile());
    EXPECT_EQ(blocked.generateWav(), 5);
    EXPECT_FALSE(blocked.wavWritten());
    EXPECT_EQ(printed.count("fwrite error\n"), 1u);
    EXPECT_EQ(filesInDir().size(), 2u) << "the older file and the directory";

    SignalGen complete;
    complete.setMessageStream(printed.stream());
    Words words4("c004 1000 1 15 1000 1000");
    ASSERT_EQ(complete.parseArgs(words4.argc(), words4.argv()), 0);
    ASSERT_TRUE(complete.printFilename(dir.c_str()));
    ASSERT_TRUE(complete.openOutputFile());
    ASSERT_EQ(complete.generateWav(), 0);
    EXPECT_EQ(fileBytes(target).size(), 44u + 4u * 44100u);

    const std::string longDir(4080, 'd');
    SignalGen tooLong;
    tooLong.setMessageStream(printed.stream());
    Words fourth("c004 1000 1 15 1000 1000");
    ASSERT_EQ(tooLong.parseArgs(fourth.argc(), fourth.argv()), 0);
    EXPECT_FALSE(tooLong.printFilename(longDir.c_str()));
    EXPECT_EQ(std::strlen(tooLong.wavFilename()), std::strlen("c004_1000_1_15_1000_1000.wav"));
}

TEST_F(SignalGenFileTest, ThePositionKeepsWrappingPastSixtyFiveThousandRevolutions)
{
    // 12000 rpm for 340 s is 68000 revolutions; a slow rate keeps the file small.
    gen.initBlock(0, 0, 8000);
    ASSERT_EQ(run("c004 12000 340 15 1000 1000"), 0);
    const std::string bytes = fileBytes(output());
    ASSERT_EQ(bytes.size(), 44u + 4u * 340u * 8000u);
    // Four pulses a cycle at 100 cycles a second, still in the last second.
    int pulses = 0;
    bool inPulse = false;
    for (size_t frame = 339u * 8000u; frame < 340u * 8000u; ++frame)
    {
        const int16_t left = int16_t(uint8_t(bytes[44 + 4 * frame]) | uint8_t(bytes[45 + 4 * frame]) << 8);
        // The sliver of a pulse at the cycle's end stays far below this.
        const bool high = std::abs(int(left)) > 1000;
        if (high && !inPulse)
            ++pulses;
        inPulse = high;
    }
    EXPECT_NEAR(pulses, 400, 2);
}

TEST_F(SignalGenFileTest, OneCycleImageGoesStraightIntoTheBuffer)
{
    std::vector<uint8_t> buffer(4044 + 16, 0xA5);
    char cam[] = "15";
    char level[] = "500";
    EXPECT_EQ(gen.generate_trigger_cycle(buffer.data(), 1000, 1000, "c004", cam, level), 0);
    EXPECT_EQ(printed.count("END generate_trigger_cycle, bytes: 4044\n"), 1u);
    EXPECT_EQ(printed.count("\nWavheader 44,RIFF"), 1u);
    EXPECT_EQ(printed.count("0x52,0x49,0x46,0x46,0xC4,0x0F,0x00,0x00,0x57,"), 1u);
    const std::string bytes(buffer.begin(), buffer.end());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(bytes, 4), 4036u);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(bytes, 24), 44100u);
    EXPECT_EQ(le32(bytes, 28), 176400u);
    EXPECT_EQ(le32(bytes, 40), 4000u);
    for (size_t i = 4044; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 0xA5) << "nothing past the image";
    // At 1000 rpm the first pulse peaks about 30 frames in, at half height.
    int peak = 0;
    for (size_t f = 0; f < 1000; ++f)
        peak = std::max(peak, int(int16_t(buffer[44 + 4 * f] | buffer[45 + 4 * f] << 8)));
    EXPECT_NEAR(peak, 16383, 20);

    std::vector<uint8_t> silent(44 + 40, 0xA5);
    EXPECT_EQ(gen.generate_trigger_cycle(silent.data(), 10, 1000, "m58/", cam, level), 0);
    EXPECT_EQ(printed.count("bad type: m58/\n"), 1u);
    EXPECT_EQ(printed.count("usage- signalgen"), 1u);
    for (size_t i = 44; i < silent.size(); ++i)
        ASSERT_EQ(silent[i], 0) << "a bad type plays silence";
}
