#include "foundation/config/DevicePassword.h"

#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <cstdint>
#include <string>

namespace
{
// Stored values as users' files hold them, with the passwords they give. Pinned: the
// program and every file in use must agree on them.
const struct
{
    uint32_t value;
    const char* password;
} kValidValues[] = {
    {0x6DA96AB0, "1234"}, {0x42725E6B, "BEEF"}, {0x2DA5A5B4, "0000"}, {0xD25A5A4B, "FFFF"}, {0x6BED40A6, "0A5C"},
};

class DevicePasswordFileTest : public ::testing::Test
{
protected:
    void writeFile(const std::string& text) { TempDir::writeText(SettingsDir::configDir() + "password.txt", text); }

    SettingsDir settings;
};
}

TEST(DevicePasswordSchemeTest, PinnedValuesAreValidAndGiveTheirPasswords)
{
    for (const auto& row : kValidValues)
    {
        EXPECT_TRUE(checkDevicePasswordValue(row.value)) << std::hex << row.value;
        EXPECT_EQ(wxString::Format("%04X", static_cast<unsigned>(toDevicePassword(row.value))), row.password)
            << std::hex << row.value;
    }
}

TEST(DevicePasswordSchemeTest, EveryFlippedBitOfAValidValueIsCaught)
{
    for (const auto& row : kValidValues)
    {
        for (unsigned bit = 0; bit < 32; ++bit)
            EXPECT_FALSE(checkDevicePasswordValue(row.value ^ (1u << bit))) << std::hex << row.value << " bit " << bit;
    }
}

TEST(DevicePasswordSchemeTest, AllZeroAndAllOneValuesAreInvalid)
{
    EXPECT_FALSE(checkDevicePasswordValue(0));
    EXPECT_FALSE(checkDevicePasswordValue(0xFFFFFFFF));
}

TEST(DevicePasswordSchemeTest, ValueTextsReadTheirFirstEightCharactersAsHexadecimal)
{
    const struct
    {
        const char* text;
        bool valid;
        bool passwordText;
    } rows[] = {
        {"6DA96AB0", true, true},   {"6da96ab0", true, true},   {"6DA96AB0F", true, false},
        {"6DA96AB0zz", true, false}, {"6DA96AG0", false, false}, {"6DA96AB", false, false},
        {"", false, false},          {"6DA96AB1", false, true},  {" 6DA96AB0", false, false},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(checkDevicePasswordText(row.text), row.valid) << row.text;
        EXPECT_EQ(isDevicePasswordText(row.text), row.passwordText) << row.text;
    }
}

TEST_F(DevicePasswordFileTest, MissingFileIsStatusZeroAndLeavesTheOutput)
{
    wxString password = "keep";
    EXPECT_EQ(lookupDevicePassword("123456", &password), DEVICE_PASSWORD_NO_FILE);
    EXPECT_EQ(password, "keep");
}

TEST_F(DevicePasswordFileTest, LinesOfTheFileDecideAsTheTableSays)
{
    const struct
    {
        const char* name;
        std::string file;
        const char* serial;
        int status;
        const char* password;
    } rows[] = {
        {"plain line", "123456=6DA96AB0\n", "123456", 3, "1234"},
        {"lower-case value", "123456=6da96ab0\n", "123456", 3, "1234"},
        {"hash comment", "#123456=6DA96AB0\n", "123456", 1, "keep"},
        {"semicolon comment", ";123456=6DA96AB0\n", "123456", 1, "keep"},
        {"blanks round the =", "  123456 \t=  6DA96AB0 \n", "123456", 3, "1234"},
        {"blank and other lines", "\n\n000001=42725E6B\nno field here\n123456=6DA96AB0\n", "123456", 3, "1234"},
        {"two = in a row", "123456==6DA96AB0\n", "123456", 1, "keep"},
        {"three fields", "123456=6DA96AB0=1\n", "123456", 1, "keep"},
        {"first key wins though it fails", "123456=6DA96AB1\n123456=6DA96AB0\n", "123456", 2, "keep"},
        {"first key wins", "123456=42725E6B\n123456=6DA96AB0\n", "123456", 3, "BEEF"},
        {"key in another case", "00012b=6DA96AB0\n", "00012B", 1, "keep"},
        {"key in the same case", "00012B=6DA96AB0\n", "00012B", 3, "1234"},
        {"other serial only", "654321=6DA96AB0\n", "123456", 1, "keep"},
        {"nine digits read from eight", "123456=6DA96AB0F\n", "123456", 3, "1234"},
        {"letter beyond F counts as 0", "123456=6DA96AG0\n", "123456", 2, "keep"},
        {"all zero value", "123456=00000000\n", "123456", 2, "keep"},
        {"empty value", "123456=\n", "123456", 2, "keep"},
        {"byte-order mark and CR LF", "\xEF\xBB\xBF" "123456=6DA96AB0\r\n", "123456", 3, "1234"},
        {"empty file", "", "123456", 1, "keep"},
    };
    for (const auto& row : rows)
    {
        writeFile(row.file);
        wxString password = "keep";
        EXPECT_EQ(lookupDevicePassword(row.serial, &password), row.status) << row.name;
        EXPECT_EQ(password, row.password) << row.name;
    }
}

TEST_F(DevicePasswordFileTest, ValidEntryWithoutAnOutputStillGivesStatusThree)
{
    writeFile("123456=6DA96AB0\n");
    EXPECT_EQ(lookupDevicePassword("123456"), DEVICE_PASSWORD_VALID);
}

TEST_F(DevicePasswordFileTest, AnEditedFileCountsFromTheNextLookup)
{
    writeFile("123456=6DA96AB0\n");
    wxString password;
    EXPECT_EQ(lookupDevicePassword("123456", &password), DEVICE_PASSWORD_VALID);
    writeFile("123456=42725E6B\n");
    EXPECT_EQ(lookupDevicePassword("123456", &password), DEVICE_PASSWORD_VALID);
    EXPECT_EQ(password, "BEEF");
}

TEST_F(DevicePasswordFileTest, LookupLogsNeitherPasswordNorStoredValue)
{
    LogCapture log;
    writeFile("123456=6DA96AB0\n");
    wxString password;
    ASSERT_EQ(lookupDevicePassword("123456", &password), DEVICE_PASSWORD_VALID);
    EXPECT_EQ(lookupDevicePassword("999999", &password), DEVICE_PASSWORD_NO_KEY);
    ASSERT_TRUE(wxRemoveFile(SettingsDir::configDir() + "password.txt"));
    EXPECT_EQ(lookupDevicePassword("123456", &password), DEVICE_PASSWORD_NO_FILE);
    EXPECT_TRUE(log.lines().empty());
}
