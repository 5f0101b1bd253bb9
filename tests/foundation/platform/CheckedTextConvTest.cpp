#include "foundation/platform/CheckedTextConv.h"

#include "foundation/platform/UnicodeText.h"
#include "support/TempDir.h"

#include <wx/ffile.h>
#include <wx/textfile.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
std::wstring characters(std::initializer_list<wxUint32> values)
{
    std::wstring text;
    for (const wxUint32 c : values)
        text.push_back(static_cast<wchar_t>(c));
    return text;
}

struct ReadRow
{
    const char* what;
    CheckedTextConv::Mode mode;
    std::string bytes;
    bool read;
    std::wstring text;
};

using Mode = CheckedTextConv::Mode;

const ReadRow kReadRows[] = {
    {"UTF-8", Mode::Utf8, "rpm \xE2\x82\xAC", true, characters({'r', 'p', 'm', ' ', 0x20AC})},
    {"UTF-8 past U+10FFFF", Mode::Utf8, "\x01\xF4\x96\x91\x8D\x2D\x34", false, L""},
    {"UTF-8 surrogate half", Mode::Utf8, "a\xED\xA0\x80", false, L""},
    {"UTF-8 only reads no Latin-1", Mode::Utf8, "M\xE4rz", false, L""},
    {"auto: plain UTF-8", Mode::Auto, "\xC2\xB0" "C", true, characters({0xB0, 'C'})},
    {"auto: UTF-8 mark dropped", Mode::Auto, "\xEF\xBB\xBF" "ab", true, L"ab"},
    {"auto: UTF-8 mark before bytes no UTF-8", Mode::Auto, "\xEF\xBB\xBF\xF4\x90\x80\x80", false, L""},
    {"auto: Latin-1 without a mark", Mode::Auto, "M\xE4rz", true, characters({'M', 0xE4, 'r', 'z'})},
    {"auto: past U+10FFFF read as Latin-1", Mode::Auto, "\x01\xF4\x96\x91\x8D\x2D\x34", true,
     characters({0x01, 0xF4, 0x96, 0x91, 0x8D, 0x2D, 0x34})},
    {"auto: overlong form read as Latin-1", Mode::Auto, "\xC0\xAF", true, characters({0xC0, 0xAF})},
    {"auto: UTF-16 LE with a pair", Mode::Auto, std::string("\xFF\xFE" "A\0\x3D\xD8\x00\xDE", 8), true,
     characters({'A', 0x1F600})},
    {"auto: UTF-16 BE", Mode::Auto, std::string("\xFE\xFF\0A\0\xE4", 6), true, characters({'A', 0xE4})},
    {"auto: UTF-16 lone high half replaced", Mode::Auto, std::string("\xFF\xFE\x3D\xD8" "A\0", 6), true,
     characters({0xFFFD, 'A'})},
    {"auto: UTF-16 high half at the end replaced", Mode::Auto, std::string("\xFF\xFE" "A\0\x3D\xD8", 6), true,
     characters({'A', 0xFFFD})},
    {"auto: UTF-16 lone low half replaced", Mode::Auto, std::string("\xFF\xFE\x00\xDE", 4), true,
     characters({0xFFFD})},
    {"auto: UTF-16 odd length", Mode::Auto, std::string("\xFF\xFE" "A\0B", 5), false, L""},
    {"auto: UTF-32 LE", Mode::Auto, std::string("\xFF\xFE\0\0\x00\xF6\x01\x00", 8), true, characters({0x1F600})},
    {"auto: UTF-32 BE past U+10FFFF replaced", Mode::Auto, std::string("\0\0\xFE\xFF\0\x11\0\0\0\0\0B", 12),
     true, characters({0xFFFD, 'B'})},
    {"auto: UTF-32 surrogate replaced", Mode::Auto, std::string("\xFF\xFE\0\0\x00\xD8\0\0", 8), true,
     characters({0xFFFD})},
    {"auto: UTF-32 cut short", Mode::Auto, std::string("\xFF\xFE\0\0" "A\0\0", 7), false, L""},
};

TEST(CheckedTextConvTest, ReadsFilesWithOnlyUnicodeCharacters)
{
    TempDir dir;
    const wxString path = dir.file("text.txt");
    for (const ReadRow& row : kReadRows)
    {
        SCOPED_TRACE(row.what);
        const CheckedTextConv conv(row.mode);
        std::wstring decoded;
        ASSERT_EQ(conv.decode(row.bytes.data(), row.bytes.size(), decoded), row.read);
        if (row.read)
        {
            EXPECT_EQ(decoded, row.text);
        }

        // The same bytes as a file, read whole by the toolkit's reader.
        TempDir::writeText(path, row.bytes);
        wxFFile file(path, "rb");
        ASSERT_TRUE(file.IsOpened());
        wxString text;
        const bool read = file.ReadAll(&text, conv);
        if (row.read)
        {
            EXPECT_TRUE(read);
            EXPECT_EQ(text.ToStdWstring(), row.text);
        }
        else
        {
            EXPECT_TRUE(text.empty());
        }
        EXPECT_TRUE(UnicodeText::isEncodable(text));
    }
}

TEST(CheckedTextConvTest, TextFileLinesOfAutoReadFile)
{
    TempDir dir;
    const wxString path = dir.file("lines.txt");
    TempDir::writeText(path, "first\xC2\xB0\nsecond\r\n");
    wxTextFile file;
    ASSERT_TRUE(file.Open(path, CheckedTextConv(Mode::Auto)));
    ASSERT_EQ(file.GetLineCount(), 2u);
    EXPECT_EQ(file.GetLine(0), wxString(L"first\u00B0"));
    EXPECT_EQ(file.GetLine(1), "second");
}

TEST(CheckedTextConvTest, WritesUtf8AndRefusesValuesThatAreNoCharacter)
{
    const CheckedTextConv conv;
    const wxString good(L"\u00B0C \U0001F600");
    const wxCharBuffer bytes = good.mb_str(conv);
    EXPECT_EQ(std::string(bytes.data(), bytes.length()), "\xC2\xB0" "C \xF0\x9F\x98\x80");

    for (const wxUint32 bad : {0xD800u, 0xDFFFu, 0x110000u, 0x11644Du})
    {
        wxString text = "a";
        text += wxUniChar(bad);
        EXPECT_EQ(conv.FromWChar(nullptr, 0, text.wc_str(), text.length()), wxCONV_FAILED) << std::hex << bad;
    }
}

TEST(CheckedTextConvTest, InputOfUnknownLengthCountsItsClosingNul)
{
    const CheckedTextConv conv;
    wchar_t out[8] = {};
    EXPECT_EQ(conv.ToWChar(out, 8, "ab"), 3u);
    EXPECT_EQ(std::wstring(out), L"ab");
    EXPECT_EQ(conv.ToWChar(out, 2, "ab"), wxCONV_FAILED);
    EXPECT_EQ(conv.ToWChar(nullptr, 0, "\xED\xA0\x80"), wxCONV_FAILED);
}
} // namespace
