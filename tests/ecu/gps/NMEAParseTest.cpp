#include "ecu/gps/NMEAParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// The answers to every character of the text.
std::vector<int> feed(NMEAParse& parser, const std::string& text)
{
    std::vector<int> answers;
    for (char c : text)
        answers.push_back(parser.parseChar(static_cast<uint8_t>(c)));
    return answers;
}

const std::string kGga = "$GPGGA,160339.000,4728.5725,N,01914.0230,E,1,07,1.1,164.1,M,41.0,M,,0000*52";
// Checksums as python3 computes them (the XOR of the characters between "$" and "*").
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A*07";
const std::string kGsv = "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74";
const std::string kNegativeGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,-12.5,M,-34.2,M,,*7F";
}

TEST(NMEAParseTest, GgaTestVectorAnswersAndFillsTheRecord)
{
    NMEAParse parser;
    EXPECT_EQ(parser.m_testvektor, kGga);
    EXPECT_EQ(feed(parser, "xy\r\n"), (std::vector<int>{-1, -1, -1, -1})) << "nothing before the first $";

    const std::vector<int> answers = feed(parser, kGga + "\r\n");
    ASSERT_EQ(answers.size(), kGga.size() + 2);
    std::vector<int> want(kGga.size(), -2);
    want[6] = 31;
    want.push_back(14);
    want.push_back(-1);
    EXPECT_EQ(answers, want);

    const GpsData& d = parser.gpsdata;
    EXPECT_EQ(d.sentencetype, 31);
    EXPECT_EQ(d.UTC, 16033900);
    EXPECT_EQ(d.latitude, 47285725);
    EXPECT_EQ(d.latitudeindicator, 'N');
    EXPECT_EQ(d.longnitude, 19140230);
    EXPECT_EQ(d.longnitudeindicator, 'E');
    EXPECT_EQ(d.positionindic, 1);
    EXPECT_EQ(d.noofsatellite, 7) << "a plain count";
    EXPECT_EQ(d.horizontalprecision, 11);
    EXPECT_EQ(d.antennaheight, 1641);
    EXPECT_EQ(d.geodialheight, 410);
    EXPECT_EQ(d.station, 0);
    EXPECT_EQ(d.checksum, 82);
    EXPECT_EQ(parser.calculatedchecksum, 82);
    EXPECT_EQ(d.errorbyte, 0);
}

TEST(NMEAParseTest, RmcSentenceFillsItsFields)
{
    NMEAParse parser;
    parser.gpsdata.antennaheight = 1234;
    const std::vector<int> answers = feed(parser, kRmc + "\r");
    EXPECT_EQ(answers[6], 30);
    EXPECT_EQ(answers.back(), 14);
    const GpsData& d = parser.gpsdata;
    EXPECT_EQ(d.sentencetype, 30);
    EXPECT_EQ(d.UTC, 12351900) << "hhmmss times 100 without a decimal point too";
    EXPECT_EQ(d.status, 'A');
    EXPECT_EQ(d.latitude, 48070380);
    EXPECT_EQ(d.longnitude, 11310000);
    EXPECT_EQ(d.speed, 224);
    EXPECT_EQ(d.course, 844);
    EXPECT_EQ(d.dateofposition, 2303940) << "ddmmyy times 10";
    EXPECT_EQ(d.m_magneticvariation, 31);
    EXPECT_EQ(d.magneticvariationdirection, 'W');
    EXPECT_EQ(d.modeindicator, 'A');
    EXPECT_EQ(d.checksum, 0x07);
    EXPECT_EQ(parser.calculatedchecksum, 0x07);
    EXPECT_EQ(d.errorbyte, 0);
    EXPECT_EQ(d.antennaheight, 1234) << "RMC carries no altitude";
}

TEST(NMEAParseTest, ChecksumMismatchSetsTheErrorByte)
{
    struct Row
    {
        const char* name;
        std::string sentence;
        int errorbyte;
    };
    const std::vector<Row> rows = {
        {"upper case", kNegativeGga, 0},
        {"lower case digits count too", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,-12.5,M,-34.2,M,,*7f", 0},
        {"wrong checksum", "$GPGGA,160339.000,4728.5725,N,01914.0230,E,1,07,1.1,164.1,M,41.0,M,,0000*53", 1},
        {"garbled field", "$GPGGA,160339.000,4728.5725,N,01914.0230,E,1,07,1.1,164.2,M,41.0,M,,0000*52", 1},
        {"not hexadecimal", "$GPGGA,160339.000,4728.5725,N,01914.0230,E,1,07,1.1,164.1,M,41.0,M,,0000*5G", 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        NMEAParse parser;
        EXPECT_EQ(feed(parser, row.sentence + "\r").back(), 14) << "the sentence completes either way";
        EXPECT_EQ(parser.gpsdata.errorbyte, row.errorbyte);
    }
    NMEAParse parser;
    feed(parser, "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A*07\r");
    EXPECT_EQ(parser.gpsdata.errorbyte, 0);
    feed(parser, "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A*0a\r");
    EXPECT_EQ(parser.gpsdata.checksum, 0x0A);
    EXPECT_EQ(parser.gpsdata.errorbyte, 1);
}

TEST(NMEAParseTest, AltitudeAndSeparationKeepTheirSign)
{
    NMEAParse parser;
    feed(parser, kNegativeGga + "\r");
    EXPECT_EQ(parser.gpsdata.antennaheight, -125);
    EXPECT_EQ(parser.gpsdata.geodialheight, -342);
    EXPECT_EQ(parser.gpsdata.noofsatellite, 8);
    EXPECT_EQ(parser.gpsdata.UTC, 12351900);
}

TEST(NMEAParseTest, OtherSentencesAreWalkedOver)
{
    NMEAParse parser;
    feed(parser, kGga + "\r\n");
    const GpsData before = parser.gpsdata;
    const std::vector<int> answers = feed(parser, kGsv + "\r\n");
    const size_t star = kGsv.find('*');
    for (size_t i = 0; i < answers.size(); ++i)
    {
        int want = i < 6 ? -2 : (i <= star ? 23 : (i <= star + 2 ? -2 : -1));
        EXPECT_EQ(answers[i], want) << i;
    }
    EXPECT_EQ(parser.gpsdata.sentencetype, 31);
    EXPECT_EQ(parser.gpsdata.UTC, before.UTC);
    EXPECT_EQ(parser.gpsdata.checksum, 0x74);
    EXPECT_EQ(parser.calculatedchecksum, 0x74);

    struct Id
    {
        const char* id;
        int answer;
    };
    // The letters of GPRMC or GPGGA in order, ending in the last one.
    const Id ids[] = {{"GNRMC", 23}, {"GPRXMC", 30}, {"GPGGA", 31}, {"GPRMCX", 23}, {"GPGSA", 23}, {"", 23}};
    for (const Id& id : ids)
    {
        NMEAParse p;
        const std::vector<int> a = feed(p, std::string("$") + id.id + ",");
        EXPECT_EQ(a.back(), id.answer) << id.id;
    }
}

TEST(NMEAParseTest, NumbersAreCutSaturatedAndRestartedAtADollar)
{
    NMEAParse parser;
    feed(parser, "$GPGGA,1,2,N,3,E,1,7.99,1.1,164.19,M,4.56789,M,,0012*00\r");
    EXPECT_EQ(parser.gpsdata.antennaheight, 1641) << "decimals beyond the kept ones are cut";
    EXPECT_EQ(parser.gpsdata.geodialheight, 45);
    EXPECT_EQ(parser.gpsdata.noofsatellite, 7);
    EXPECT_EQ(parser.gpsdata.station, 12);
    EXPECT_EQ(parser.gpsdata.UTC, 100);

    feed(parser, "$GPGGA,99999999999999999999,");
    EXPECT_EQ(parser.gpsdata.UTC, INT32_MAX) << "a long digit run saturates";

    // A sentence cut short by "$": its digits do not prefix the next time; ended fields keep
    // their new values.
    NMEAParse cut;
    EXPECT_EQ(feed(cut, "$GPRMC,111111,V,4807.03$").back(), -2);
    EXPECT_EQ(cut.gpsdata.UTC, 11111100);
    EXPECT_EQ(cut.gpsdata.status, 'V');
    EXPECT_EQ(cut.gpsdata.latitude, 0);
    EXPECT_EQ(feed(cut, kRmc.substr(1) + "\r").back(), 14);
    EXPECT_EQ(cut.gpsdata.UTC, 12351900);
    EXPECT_EQ(cut.gpsdata.latitude, 48070380);
    EXPECT_EQ(cut.gpsdata.errorbyte, 0);

    // Back to back without a line end: the next "$" comes first, no 14.
    NMEAParse chained;
    const std::vector<int> a = feed(chained, kRmc + kGga + "\r");
    EXPECT_EQ(std::count(a.begin(), a.end(), 14), 1);
    EXPECT_EQ(chained.gpsdata.sentencetype, 31);
}

TEST(NMEAParseTest, ResetClearsTheRecordOnly)
{
    NMEAParse parser;
    feed(parser, kGga.substr(0, 20));
    parser.reset();
    EXPECT_EQ(parser.gpsdata.sentencetype, -1);
    EXPECT_EQ(parser.gpsdata.UTC, 0);
    // The sentence in progress goes on.
    feed(parser, kGga.substr(20) + "\r");
    EXPECT_EQ(parser.gpsdata.latitude, 47285725);
    EXPECT_EQ(parser.gpsdata.sentencetype, -1) << "set only when the id ends";
}

TEST(NMEAParseTest, PackedAndBinaryFixLayouts)
{
    NMEAParse parser;
    parser.gpsdata.latitude = 0x01020304;
    parser.gpsdata.longnitude = 0x05060708;
    parser.gpsdata.geodialheight = 0x7F0A0B0C;
    parser.gpsdata.speed = 0x0D0E;
    struct Row
    {
        char ns;
        char ew;
        char status;
        std::vector<uint8_t> packed;
    };
    const Row rows[] = {
        {'N', 'E', 'V', {1, 2, 3, 4, 5, 6, 7, 8, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E}},
        {'S', 'W', 'A', {0x81, 2, 3, 4, 0x85, 6, 7, 8, 0x8A, 0x0B, 0x0C, 0x0D, 0x0E}},
        {'N', 'E', 0, {1, 2, 3, 4, 5, 6, 7, 8, 0x8A, 0x0B, 0x0C, 0x0D, 0x0E}},
    };
    for (const Row& row : rows)
    {
        parser.gpsdata.latitudeindicator = row.ns;
        parser.gpsdata.longnitudeindicator = row.ew;
        parser.gpsdata.status = row.status;
        std::vector<uint8_t> out(13, 0xEE);
        parser.packFix(out.data());
        EXPECT_EQ(out, row.packed) << row.ns << row.ew << row.status;
    }

    const uint8_t bin[21] = {0x00, 0xF4, 0x98, 0x6C, 0x02, 0xD1, 0x7E, 0x5D, 0x01, 0x24, 0x0E, 0x86, 0xAA,
                             0x01, 0x02, 0x00, 0x00, 0x06, 0x69, 0x00, 0x0B};
    std::copy(bin, bin + 21, parser.binaryBuffer());
    parser.unpackFix();
    const GpsData& d = parser.gpsdata;
    EXPECT_EQ(d.UTC, 0x00F4986C);
    EXPECT_EQ(d.latitude, 0x02D17E5D);
    EXPECT_EQ(d.longnitude, 0x01240E86);
    EXPECT_EQ(d.speed, 0x0102) << "24 bits read, the low 16 kept";
    EXPECT_EQ(d.antennaheight, 1641);
    EXPECT_EQ(d.horizontalprecision, 11);
    EXPECT_EQ(d.sentencetype, -1);
    EXPECT_EQ(d.geodialheight, 0);
    EXPECT_EQ(d.latitudeindicator, 0);
}

TEST(NMEAParseTest, DumpsPrintTheRecordTheVectorAndTheBuffer)
{
    NMEAParse parser;
    feed(parser, kGga + "\r");
    parser.binaryBuffer()[20] = 7;
    testing::internal::CaptureStdout();
    parser.print_struct(1);
    parser.print_testvektor();
    parser.print_bin();
    const std::string out = testing::internal::GetCapturedStdout();
    for (const char* line : {"print_struct(int n)\n", "UTC = 16033900\n", "latitudeindicator = N\n",
                             "noofsatellite = 7\n", "errorbyte = 0\n", "calculatedchecksum = 82\n",
                             "recived checksum = 82\n", "print_testvektor()\n", "n=0 m_testvektor=$\n ",
                             "n=74 m_testvektor=2\n ", "END print_testvektor()\n", "0.bin value =0\n",
                             "20.bin value =7\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
}

TEST(NMEAParseTest, RmcWithAndWithoutTheModeFieldCompletesWithItsChecksum)
{
    const struct
    {
        const char* name;
        std::string text;
        int32_t errorbyte;
    } cases[] = {
        {"with the mode field", kRmc + "\r\n", 0},
        {"older form, no mode field", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n", 0},
        {"older form, empty variation", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,*11\r\n", 0},
        {"older form, wrong checksum", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B\r\n", 1},
    };
    for (const auto& c : cases)
    {
        NMEAParse parser;
        const std::vector<int> answers = feed(parser, c.text);
        EXPECT_EQ(std::count(answers.begin(), answers.end(), 14), 1) << c.name;
        const GpsData& d = parser.gpsdata;
        EXPECT_EQ(d.errorbyte, c.errorbyte) << c.name;
        EXPECT_EQ(d.sentencetype, 30) << c.name;
        EXPECT_EQ(d.status, 'A') << c.name;
        EXPECT_EQ(d.speed, 224) << c.name;
        EXPECT_EQ(d.dateofposition, 2303940) << c.name;
        EXPECT_EQ(d.latitude, 48070380) << c.name;
    }
}
