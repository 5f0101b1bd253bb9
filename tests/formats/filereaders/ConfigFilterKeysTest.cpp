/*
 * Collects the keys of a filter text into a set: for each line, what stands before its first
 * equals sign, or the whole line if there is none. The first test passes text directly; the second
 * reads files, whose bytes are taken as Latin-1 and whose failure is told by the return value.
 */
#include "formats/description/ConfigFilterKeys.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
std::set<wxString> keySet(const StringSet& keys)
{
    // Comparing std::set objects depends on the content alone, not on the order in which StringSet
    // holds it.
    return std::set<wxString>(keys.begin(), keys.end());
}

struct KeysCase
{
    const char* name;
    std::string text;
    std::set<wxString> keys;
};

class ConfigFilterKeysTest : public ::testing::TestWithParam<KeysCase>
{
};

TEST_P(ConfigFilterKeysTest, EachLineGivesTheTextBeforeItsFirstEquals)
{
    StringSet keys;
    ConfigFilterKeys::addKeys(wxString::FromUTF8(GetParam().text), keys);
    EXPECT_EQ(keySet(keys), GetParam().keys);
}

// CRLF ends one line, not two, or CrLfAndLoneCr would have an empty key. A final line end opens no
// further line: "a=b=c\n" gives only "a", while an empty line in the middle does give the key "".
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigFilterKeysTest,
    ::testing::Values(KeysCase{"DuplicatesCollapse", "k010=5\nk011\nk010=7\n", {"k010", "k011"}},
                      KeysCase{"BlankBeforeEqualsStays", "k010 =5\n", {"k010 "}},
                      KeysCase{"NoTrimmingAtAll", "  k1\t\n", {"  k1\t"}},
                      KeysCase{"FirstEqualsOnly", "a=b=c\n", {"a"}},
                      KeysCase{"EqualsFirstGivesEmptyKey", "=5\n", {""}},
                      KeysCase{"EmptyLineGivesEmptyKey", "a\n\nb\n", {"a", "", "b"}},
                      KeysCase{"NoCommentSyntax", "#k1\n", {"#k1"}},
                      KeysCase{"LastLineWithoutEnd", "a\nb", {"a", "b"}},
                      KeysCase{"CrLfAndLoneCr", "a\r\nb\rc\n", {"a", "b", "c"}},
                      KeysCase{"EmptyText", "", {}}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

TEST(ConfigFilterKeysFile, ReadsLatin1AndTellsAnUnreadableFile)
{
    TempDir dir;
    const wxString path = dir.file("filter.txt");
    // 0xE9 is é in ISO-8859-1; the file is no valid UTF-8.
    TempDir::writeText(path, std::string("caf\xE9=1\nk2\n"));
    StringSet keys;
    ASSERT_TRUE(ConfigFilterKeys::readFile(path, keys));
    EXPECT_EQ(keySet(keys), (std::set<wxString>{wxString(L"caf\u00e9"), "k2"}));

    // Filled beforehand to show that a failed read neither clears nor changes the caller's set.
    StringSet untouched = {"kept"};
    EXPECT_FALSE(ConfigFilterKeys::readFile(dir.file("missing.txt"), untouched));
    EXPECT_FALSE(ConfigFilterKeys::readFile(wxString(), untouched));
    EXPECT_EQ(keySet(untouched), std::set<wxString>{"kept"});
}
} // namespace
