/*
 * Pins down how a firmware identity turns the raw answers of a unit into device kind, boot file
 * type, unit number, option mask and option flags. Each test feeds its own FirmwareInfo through
 * the setters and reads the derived values back. The order of calls matters, since a later setter
 * may override or rebuild what an earlier one produced. Two tables of rows drive the parsing of
 * serial texts and of hexadecimal option texts.
 */
#include "foundation/config/FirmwareInfo.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/object.h>

#include <ostream>
#include <string>
#include <vector>

// The value -1 stands for not known yet. The eleven known options exist from the start, but no
// flag is derived until an option setter runs.
TEST(FirmwareInfoTest, NewIdentityIsEmptyAndUnsupported)
{
    FirmwareInfo info;
    EXPECT_EQ(info.getDevice(), -1);
    EXPECT_EQ(info.getFirmwareOptions(), -1);
    EXPECT_EQ(info.getBootFileType(), BOOT_UNKNOWN);
    EXPECT_EQ(info.getBootloaderVersion(), -1);
    EXPECT_TRUE(info.isEmpty());
    EXPECT_FALSE(info.isSupported());
    EXPECT_EQ(info.getKnownOptions().size(), 11u);
    EXPECT_TRUE(info.getOptionFlags().empty());
}

TEST(FirmwareInfoTest, CanBeCreatedByClassName)
{
    // Creation by name works only for classes registered with the wxWidgets runtime type
    // information. The caller owns the object.
    wxObject* object = wxCreateDynamicObject("FirmwareInfo");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(dynamic_cast<FirmwareInfo*>(object), nullptr);
    EXPECT_STREQ(object->GetClassInfo()->GetClassName(), L"FirmwareInfo");
    delete object;
}

namespace
{
// One serial text and what it must yield; value is the number read after the underscore, or -1 if
// nothing follows it.
struct SerialRow
{
    const char* text;
    const char* stored;
    int device;
    BootFileType boot;
    int value;
};

std::ostream& operator<<(std::ostream& out, const SerialRow& row)
{
    return out << '"' << row.text << '"';
}

class FirmwareInfoSerial : public ::testing::TestWithParam<SerialRow>
{
};
}

TEST_P(FirmwareInfoSerial, SerialTextDecidesDeviceAndBootType)
{
    const SerialRow& row = GetParam();
    FirmwareInfo info;
    info.setSerialNumber(row.text);
    EXPECT_EQ(info.getSerialNumber(), row.stored);
    EXPECT_EQ(info.getDevice(), row.device);
    EXPECT_EQ(info.getBootFileType(), row.boot);
    EXPECT_EQ(info.getSerialNumberValue(), row.value);
}

// The letter after the underscore picks the type for v serials: v9_s12 gives BOOT_SHEX and 12,
// while the x of v1_x falls back to BOOT_HEX with 0. Prefixes are case-sensitive, so V9_u1 is
// stored as UNKNOWN. For r serials the number decides: 3071 is still BOOT_CHEX, 3072 is
// BOOT_CHEX2. The long run of nines in the last row comes back as nine digits, which fits an int.
INSTANTIATE_TEST_SUITE_P(
    Serials, FirmwareInfoSerial,
    ::testing::Values(SerialRow{"  v9_s12  ", "v9_s12", 1, BOOT_SHEX, 12}, SerialRow{"v9b", "v9b", 1, BOOT_HEX, -1},
                      SerialRow{"v1_u1234", "v1_u1234", 1, BOOT_UHEX, 1234},
                      SerialRow{"v1_v7", "v1_v7", 1, BOOT_VHEX, 7}, SerialRow{"v1_l7", "v1_l7", 1, BOOT_LHEX, 7},
                      SerialRow{"v1_", "v1_", 1, BOOT_HEX, -1}, SerialRow{"v1_x", "v1_x", 1, BOOT_HEX, 0},
                      SerialRow{"V9_u1", "UNKNOWN", 1, BOOT_HEX, -1}, SerialRow{"", "UNKNOWN", 1, BOOT_HEX, -1},
                      SerialRow{"r2_3071", "r2_3071", 2, BOOT_CHEX, 3071},
                      SerialRow{"r2_3072", "r2_3072", 2, BOOT_CHEX2, 3072},
                      SerialRow{"r2", "r2", 2, BOOT_CHEX, -1}, SerialRow{"r2_4096", "r2_4096", 2, BOOT_CHEX2, 4096},
                      SerialRow{"r_12ab", "r_12ab", 2, BOOT_CHEX, 0},
                      SerialRow{"r2_ab99999999999", "r2_ab99999999999", 2, BOOT_CHEX2, 999999999}));

// The boot file type belongs to whichever setter ran last. Codes 50 and 51 give BOOT_HEX, but a
// negative code gives BOOT_UHEX like 52.
TEST(FirmwareInfoTest, BootloaderVersionAndSerialTextOverrideEachOther)
{
    FirmwareInfo info;
    info.setSerialNumber("v1_s5");
    EXPECT_EQ(info.getBootFileType(), BOOT_SHEX);
    info.setBootloaderVersion(52);
    EXPECT_EQ(info.getBootFileType(), BOOT_UHEX);
    EXPECT_EQ(info.getBootloaderVersion(), 52);
    info.setBootloaderVersion(50);
    EXPECT_EQ(info.getBootFileType(), BOOT_HEX);
    info.setBootloaderVersion(-7);
    EXPECT_EQ(info.getBootFileType(), BOOT_UHEX);
    info.setBootloaderVersion(51);
    EXPECT_EQ(info.getBootFileType(), BOOT_HEX);
    info.setSerialNumber("v1_s5");
    EXPECT_EQ(info.getBootFileType(), BOOT_SHEX);
}

TEST(FirmwareInfoTest, SerialFromDeviceAnswerAppendsTheUnitNumber)
{
    // The text ends at its zero byte, and the last four bytes form a big-endian number from which
    // an offset is subtracted: 0x01011100 minus 0x01010100 leaves 0x1000, so _4096 is appended.
    const unsigned char answer[] = {'r', '2', '.', '1', 0, 'x', 'y', 'z', 0x01, 0x01, 0x11, 0x00};
    FirmwareInfo info;
    info.setSerialNumberBytes(answer, sizeof answer);
    EXPECT_EQ(info.getSerialNumber(), "r2.1_4096");
    EXPECT_EQ(info.getDevice(), 2);
    EXPECT_EQ(info.getBootFileType(), BOOT_CHEX2);
    EXPECT_FALSE(info.isNewOrbelUnit());

    // Below the offset the subtraction wraps around as an unsigned number.
    const unsigned char low[] = {'r', '3', 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x01};
    // Here 1 minus 0x01010100, taken modulo 2^32, is 4278124289.
    info.setSerialNumberBytes(low, sizeof low);
    EXPECT_EQ(info.getSerialNumber(), "r3_4278124289");

    // Eleven bytes are one too few for the four-byte number at offset 8, so no digits follow the
    // underscore.
    const unsigned char shortAnswer[] = {'v', '1', 0, 1, 2, 3, 4, 5, 6, 7, 8};
    info.setSerialNumberBytes(shortAnswer, sizeof shortAnswer);
    EXPECT_EQ(info.getSerialNumber(), "v1_");
    EXPECT_EQ(info.getDevice(), 1);
}

TEST(FirmwareInfoTest, BootFileTypeSetAloneKeepsTheLoaderCodeAndYieldsToALaterSerial)
{
    FirmwareInfo info;
    info.setBootloaderVersion(53);
    info.setBootFileType(BOOT_CHEX);
    EXPECT_EQ(info.getBootFileType(), BOOT_CHEX);
    EXPECT_EQ(info.getBootloaderVersion(), 53);
    const unsigned char serial[] = {'r', '2', '.', '2', 0, 'x', 'y', 'z', 0x01, 0x01, 0x11, 0x00};
    info.setSerialNumberBytes(serial, sizeof serial);
    EXPECT_EQ(info.getSerialNumber(), "r2.2_4096");
    EXPECT_EQ(info.getBootFileType(), BOOT_CHEX2);
}

TEST(FirmwareInfoTest, NewOrbelUnitNeedsAHighUnitNumberAndNoOldPrefix)
{
    FirmwareInfo info;
    info.setSerialNumber("r2.2_4096");
    EXPECT_TRUE(info.isNewOrbelUnit());
    info.setSerialNumber("r2.2_3071");
    EXPECT_FALSE(info.isNewOrbelUnit());
    info.setSerialNumber("v2.2_4096");
    EXPECT_FALSE(info.isNewOrbelUnit());
}

TEST(FirmwareInfoTest, TextSettersTrimAndDropTextsOutsideLatin1)
{
    FirmwareInfo info;
    info.setVersionString("  1.2.31 \t");
    EXPECT_EQ(info.getVersionString(), "1.2.31");
    // The a-umlaut is within Latin-1 and survives. The euro sign below is not, and it empties the
    // whole text.
    info.setCompilationTime(wxString::FromUTF8(" Jan 1 2020 \xc3\xa4"));
    EXPECT_EQ(info.getCompilationTime(), wxString::FromUTF8("Jan 1 2020 \xc3\xa4"));
    info.setCompilationTime(wxString::FromUTF8("Jan \xe2\x82\xac"));
    EXPECT_EQ(info.getCompilationTime(), "");
    // The zero character is appended separately, since a literal would end there. The setter cuts
    // the text at it.
    wxString withNul("1.2");
    withNul += wxUniChar(0);
    withNul += ".9";
    info.setVersionString(withNul);
    EXPECT_EQ(info.getVersionString(), "1.2");
    info.setSignature(wxString::FromUTF8("  K5 \xe2\x82\xac 12x12 "));
    EXPECT_EQ(info.getSignature(), wxString::FromUTF8("K5 \xe2\x82\xac 12x12"));
}

// What counts as content differs by device: a version text is enough for device 2, a compilation
// time for device 1, and device 3 stays empty even with version and signature.
TEST(FirmwareInfoTest, EmptinessDependsOnTheDeviceKind)
{
    FirmwareInfo orbel;
    orbel.setDevice(2);
    EXPECT_TRUE(orbel.isEmpty());
    orbel.setVersionString("2.0.7");
    EXPECT_FALSE(orbel.isEmpty());

    FirmwareInfo k5;
    k5.setDevice(1);
    EXPECT_TRUE(k5.isEmpty());
    k5.setCompilationTime("now");
    EXPECT_FALSE(k5.isEmpty());

    FirmwareInfo brane;
    brane.setDevice(3);
    brane.setVersionString("1.0.0");
    brane.setSignature("x");
    EXPECT_TRUE(brane.isEmpty());
}

TEST(FirmwareInfoTest, SupportedGenerations)
{
    FirmwareInfo info;
    info.setDevice(1);
    info.setVersionString("1.2.31");
    EXPECT_TRUE(info.isSupported());
    info.setVersionString("2.0.0");
    EXPECT_FALSE(info.isSupported());
    info.setDevice(2);
    EXPECT_TRUE(info.isSupported());
    info.setDevice(3);
    info.setVersionString("1.2.31");
    EXPECT_FALSE(info.isSupported());
}

// Both the source and the copies are altered after copying, because a shared map or text would
// show only then.
TEST(FirmwareInfoTest, CopiesShareNothing)
{
    FirmwareInfo source;
    source.setVersionString("1.2.31");
    source.setSerialNumber("v1_s5");
    source.setFirmwareCompileOptions("00000001");
    FirmwareInfo copy(source);
    source.setVersionString("1.3.0");
    EXPECT_EQ(copy.getVersionString(), "1.2.31");
    copy.mergeOptionFlags({{"PS2KEYBOARD", false}, {"MINE", true}});
    EXPECT_TRUE(source.isPs2Keyboard());
    EXPECT_EQ(source.getOptionFlags().count("MINE"), 0u);
    EXPECT_FALSE(copy.isPs2Keyboard());

    FirmwareInfo assigned;
    assigned = source;
    EXPECT_EQ(assigned.getVersionString(), "1.3.0");
    EXPECT_EQ(assigned.getSerialNumber(), "v1_s5");
    EXPECT_EQ(assigned.getBootFileType(), BOOT_SHEX);
    EXPECT_EQ(assigned.getFirmwareOptions(), 1);
    assigned.setFirmwareCompileOptions("0");
    EXPECT_TRUE(source.isPs2Keyboard());
}

namespace
{
// Puts the mask bytes at indexes 24 and 25; a text below 26 characters has no room for both and
// stays filler.
std::string optionsAnswer(size_t length, unsigned char high, unsigned char low)
{
    std::string text(length, 'x');
    if (length > 25)
    {
        text[24] = static_cast<char>(high);
        text[25] = static_cast<char>(low);
    }
    return text;
}

// One character per byte, so 0xFF arrives as U+00FF; a UTF-8 conversion would reject such a byte.
wxString latin1(const std::string& bytes)
{
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

std::vector<wxString> setFlags(const FirmwareInfo& info)
{
    std::vector<wxString> names;
    for (const auto& entry : info.getOptionFlags())
        if (entry.second)
            names.push_back(entry.first);
    return names;
}
}

TEST(FirmwareInfoTest, OptionsAnswerCarriesTheMaskInCharacters24And25)
{
    FirmwareInfo info;
    // High byte first: 0x01 times 256 plus 0x05 is 261, with bits 0, 2 and 8 set, hence three
    // flags. The thirteen entries are the eleven known options and the signature marks 12X12 and
    // HIGHBOOST.
    info.setFirmwareOptions(latin1(optionsAnswer(26, 0x01, 0x05)));
    EXPECT_EQ(info.getFirmwareOptions(), 261);
    EXPECT_EQ(info.getOptionFlags().size(), 13u);
    EXPECT_EQ(setFlags(info), (std::vector<wxString>{"PS2KEYBOARD", "TOYOTA_1JZ_VVTI", "WARNING_BEEP"}));

    // Twenty-nine characters are still accepted, and bytes above 0x7F must not be sign-extended,
    // or the mask would come out negative.
    info.setFirmwareOptions(latin1(optionsAnswer(29, 0xFF, 0xFF)));
    EXPECT_EQ(info.getFirmwareOptions(), 65535);
    EXPECT_EQ(info.getOptionsText().length(), 29u);
}

TEST(FirmwareInfoTest, OptionsAnswerOfOtherLengthKeepsTheMaskAndDropsOptionFlags)
{
    // The nearest lengths outside the accepted 26 to 29. The mask keeps its 0x1F, 31, but of the
    // flags just the two signature marks remain.
    for (size_t length : {25u, 30u})
    {
        FirmwareInfo info;
        info.setFirmwareCompileOptions("0000001F");
        info.setFirmwareOptions(latin1(optionsAnswer(length, 0x01, 0x05)));
        EXPECT_EQ(info.getFirmwareOptions(), 31) << length;
        ASSERT_EQ(info.getOptionFlags().size(), 2u) << length;
        EXPECT_EQ(info.getOptionFlags().count("12X12"), 1u);
        EXPECT_EQ(info.getOptionFlags().count("HIGHBOOST"), 1u);
    }
}

namespace
{
struct CompileRow
{
    const char* text;
    int mask;
    const char* readBack;
};

std::ostream& operator<<(std::ostream& out, const CompileRow& row)
{
    return out << '"' << row.text << '"';
}

class FirmwareInfoCompileOptions : public ::testing::TestWithParam<CompileRow>
{
};
}

TEST_P(FirmwareInfoCompileOptions, HexTextGivesTheMask)
{
    const CompileRow& row = GetParam();
    FirmwareInfo info;
    info.setFirmwareCompileOptions(row.text);
    EXPECT_EQ(info.getFirmwareOptions(), row.mask);
    EXPECT_EQ(info.getCompileOptionsText(), row.readBack);
    EXPECT_EQ(info.getOptionFlags().size(), 13u);
}

// At most eight hexadecimal digits are read, and they are shown again padded to eight: 1F becomes
// 0000001F, and the ninth digit of 123456789 is ignored. The x of 0x401 ends the number, which
// leaves 0. FFFFFFFF becomes -1 as a signed int, the same value as an unknown mask, so its text
// reads back empty.
INSTANTIATE_TEST_SUITE_P(Texts, FirmwareInfoCompileOptions,
                         ::testing::Values(CompileRow{"00000401", 1025, "00000401"}, CompileRow{" 1F ", 31, "0000001F"},
                                           CompileRow{"0x401", 0, "00000000"},
                                           CompileRow{"123456789", 0x12345678, "12345678"},
                                           CompileRow{"   ", 0, "00000000"}, CompileRow{"abcdef", 0xABCDEF, "00ABCDEF"},
                                           CompileRow{"FFFFFFFF", -1, ""}));

TEST(FirmwareInfoTest, CompileOptionFlagsFollowTheMask)
{
    FirmwareInfo info;
    info.setFirmwareCompileOptions("00000401");
    EXPECT_EQ(setFlags(info), (std::vector<wxString>{"ALTERNATIVE_AE_DE_FILM", "PS2KEYBOARD"}));
    // An empty text is ignored and the mask keeps 0x401, 1025, unlike a text of blanks, which sets
    // 0.
    info.setFirmwareCompileOptions("");
    EXPECT_EQ(info.getFirmwareOptions(), 1025);
    // The mask now equals the unknown value -1, yet the flags still follow its bits: all eleven
    // options are set, and the signature marks are off.
    info.setFirmwareCompileOptions("FFFFFFFF");
    EXPECT_EQ(setFlags(info).size(), 11u);
    EXPECT_EQ(info.getOptionsText(), "");
}

TEST(FirmwareInfoTest, SignatureMarks)
{
    FirmwareInfo info;
    info.setSignature("K5 kpa=4,2 16X14");
    info.setFirmwareCompileOptions("0");
    EXPECT_TRUE(info.getOptionFlags().at("HIGHBOOST"));
    EXPECT_FALSE(info.getOptionFlags().at("12X12"));
    EXPECT_TRUE(info.hasKpaRange2());
    EXPECT_FALSE(info.hasKpaRange1());
    EXPECT_TRUE(info.isTable16x14());
    EXPECT_FALSE(info.isTable12x12());

    info.setSignature("k5 12x12 kpa=2,1");
    EXPECT_TRUE(info.getOptionFlags().at("HIGHBOOST")) << "marks are computed by the option setters only";
    // Too short to carry a mask, yet the call recomputes the marks from the new signature.
    info.setFirmwareOptions("short");
    EXPECT_TRUE(info.getOptionFlags().at("12X12"));
    EXPECT_FALSE(info.getOptionFlags().at("HIGHBOOST"));
    EXPECT_TRUE(info.hasKpaRange1());
    EXPECT_FALSE(info.isTable16x14());
}

TEST(FirmwareInfoTest, PackedVersion)
{
    FirmwareInfo info;
    uint32_t packed = 0;
    info.setVersionString("1.2.31");
    info.setFirmwareCompileOptions("00000001");
    info.getPackedVersion(packed);
    // The low byte holds the build number: 31 is 0x1F, and 200 below is 0xC8.
    EXPECT_EQ(packed, 0x851Fu);
    info.setVersionString("9.9.200");
    info.setFirmwareCompileOptions("00000000");
    info.getPackedVersion(packed);
    EXPECT_EQ(packed, 0x04C8u);
}

TEST(FirmwareInfoTest, IdentityComparisonNeedsAKnownMaskOnlyForTheK5)
{
    FirmwareInfo a, b;
    a.setDevice(1);
    b.setDevice(1);
    a.setVersionString("1.2.31");
    b.setVersionString("1.2.31");
    {
        // The scope limits the capture to this comparison. Both masks are still -1, and for device
        // 1 two unknown masks do not count as equal.
        LogCapture log;
        EXPECT_FALSE(a.isVersionAndCompileOptionsIdentical(b));
        EXPECT_TRUE(log.contains("isVersionEqual: 1"));
        EXPECT_TRUE(log.contains("isIdentical: 0"));
    }
    a.setFirmwareCompileOptions("1F");
    b.setFirmwareCompileOptions("0000001F");
    EXPECT_TRUE(a.isVersionAndCompileOptionsIdentical(b));
    b.setVersionString("1.2.30");
    EXPECT_FALSE(a.isVersionAndCompileOptionsIdentical(b));

    FirmwareInfo orbelA, orbelB;
    orbelA.setDevice(2);
    orbelA.setVersionString("2.0.7");
    orbelB.setVersionString("2.0.7");
    orbelB.setFirmwareCompileOptions("00000003");
    // For device 2 the mask is not compared, so -1 against 3 does not matter, nor does the other
    // side's unset device.
    EXPECT_TRUE(orbelA.isVersionAndCompileOptionsIdentical(orbelB));
}

TEST(FirmwareInfoTest, MergingFlagsOverwritesAndAdds)
{
    FirmwareInfo info;
    info.setFirmwareCompileOptions("00000001");
    ASSERT_TRUE(info.isPs2Keyboard());
    info.mergeOptionFlags({{"PS2KEYBOARD", false}, {"MYOPTION", true}});
    EXPECT_FALSE(info.isPs2Keyboard());
    EXPECT_TRUE(info.getOptionFlags().at("MYOPTION"));
    // Thirteen derived flags plus MYOPTION; PS2KEYBOARD was overwritten in place.
    EXPECT_EQ(info.getOptionFlags().size(), 14u);
}
