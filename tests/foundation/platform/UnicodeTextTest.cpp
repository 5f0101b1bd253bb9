#include "foundation/platform/UnicodeText.h"

#include <gtest/gtest.h>

namespace
{
TEST(UnicodeTextTest, OnlyScalarValuesAreEncodable)
{
    const struct
    {
        wxUint32 value;
        bool scalar;
    } rows[] = {
        {0x41, true},      {0xD7FF, true},      {0xD800, false}, {0xDFFF, false},
        {0xE000, true},    {0x10FFFF, true},    {0x110000, false}, {0x119358, false},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(UnicodeText::isScalarValue(row.value), row.scalar) << std::hex << row.value;
        wxString text = "a";
        text += wxUniChar(row.value);
        text += "b";
        EXPECT_EQ(UnicodeText::isEncodable(text), row.scalar) << std::hex << row.value;
        // Same length, so offsets into the text still hold.
        const wxString replaced = UnicodeText::encodable(text);
        ASSERT_EQ(replaced.length(), 3u);
        EXPECT_EQ(replaced[1].GetValue(), row.scalar ? row.value : 0xFFFDu);
        EXPECT_EQ(replaced[2], 'b');
    }
    EXPECT_TRUE(UnicodeText::isEncodable(wxString()));
}
} // namespace

namespace
{
std::wstring wide(std::initializer_list<wxUint32> codes)
{
    std::wstring text;
    for (const wxUint32 c : codes)
        text.push_back(static_cast<wchar_t>(c));
    return text;
}

struct Utf8Row
{
    const char* what;
    std::string bytes;
    bool valid;
    std::wstring text;
};

const Utf8Row kUtf8Rows[] = {
    {"empty", "", true, L""},
    {"ASCII", "K5 rpm", true, L"K5 rpm"},
    {"ASCII longer than a word", "0123456789abcdefXYZ", true, L"0123456789abcdefXYZ"},
    {"NUL is a character", std::string("a\0b", 3), true, wide({'a', 0, 'b'})},
    {"two bytes, lowest", "\xC2\x80", true, wide({0x80})},
    {"two bytes, degree sign", "90\xC2\xB0", true, wide({'9', '0', 0xB0})},
    {"two bytes, highest", "\xDF\xBF", true, wide({0x7FF})},
    {"three bytes, lowest", "\xE0\xA0\x80", true, wide({0x800})},
    {"three bytes, euro sign", "\xE2\x82\xAC", true, wide({0x20AC})},
    {"three bytes, last before the surrogates", "\xED\x9F\xBF", true, wide({0xD7FF})},
    {"three bytes, first after the surrogates", "\xEE\x80\x80", true, wide({0xE000})},
    {"three bytes, highest", "\xEF\xBF\xBF", true, wide({0xFFFF})},
    {"four bytes, lowest", "\xF0\x90\x80\x80", true, wide({0x10000})},
    {"four bytes, emoji after ASCII", "ab\xF0\x9F\x98\x80", true, wide({'a', 'b', 0x1F600})},
    {"four bytes, highest", "\xF4\x8F\xBF\xBF", true, wide({0x10FFFF})},
    {"non-ASCII inside a long ASCII run", "abcdefgh\xC3\xA4ijklmnop", true,
     wide({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xE4, 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'})},
    {"overlong two bytes of NUL", "\xC0\x80", false, L""},
    {"overlong two bytes of 'A'", "\xC1\x81", false, L""},
    {"overlong three bytes", "\xE0\x9F\xBF", false, L""},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", false, L""},
    {"high surrogate half", "\xED\xA0\x80", false, L""},
    {"low surrogate half", "\xED\xBF\xBF", false, L""},
    {"surrogate pair written as two halves", "\xED\xA0\xBD\xED\xB8\x80", false, L""},
    {"just past U+10FFFF", "\xF4\x90\x80\x80", false, L""},
    {"the setting reader's finding", "\x01\xF4\x96\x91\x8D\x2D\x34", false, L""},
    {"lead byte F5", "\xF5\x80\x80\x80", false, L""},
    {"lead byte FF", "\xFF", false, L""},
    {"five-byte form", "\xF8\x88\x80\x80\x80", false, L""},
    {"stray trailing byte", "a\x80" "b", false, L""},
    {"truncated two bytes", "a\xC3", false, L""},
    {"truncated three bytes", "\xE2\x82", false, L""},
    {"truncated four bytes", "\xF0\x9F\x98", false, L""},
    {"trailing byte missing before ASCII", "\xE2\x82" "A", false, L""},
    {"Latin-1 umlaut", "M\xE4rz", false, L""},
};

TEST(UnicodeTextTest, ReadsOnlyWellFormedUtf8)
{
    for (const Utf8Row& row : kUtf8Rows)
    {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(UnicodeText::isUtf8(row.bytes.data(), row.bytes.size()), row.valid);
        std::wstring out(row.bytes.size(), L'?');
        const size_t count = UnicodeText::decodeUtf8(row.bytes.data(), row.bytes.size(), &out[0]);
        if (!row.valid)
        {
            EXPECT_EQ(count, UnicodeText::npos);
            EXPECT_TRUE(UnicodeText::fromUtf8(row.bytes).empty());
            continue;
        }
        ASSERT_EQ(count, row.text.size());
        EXPECT_EQ(out.substr(0, count), row.text);
        const wxString text = UnicodeText::fromUtf8(row.bytes);
        EXPECT_EQ(text.ToStdWstring(), row.text);
        EXPECT_TRUE(UnicodeText::isEncodable(text));
        // Valid text reads as the toolkit reads it.
        EXPECT_EQ(text, wxString::FromUTF8(row.bytes.data(), row.bytes.size()));
    }
}

TEST(UnicodeTextTest, NulTerminatedInputEndsAtItsFirstNul)
{
    EXPECT_EQ(UnicodeText::fromUtf8("gr\xC3\xBC\xC3\x9F" "e"), wxString(L"gr\u00FC\u00DFe"));
    EXPECT_TRUE(UnicodeText::fromUtf8(static_cast<const char*>(nullptr)).empty());
    EXPECT_TRUE(UnicodeText::fromUtf8("\xF4\x96\x91\x8D").empty());
    EXPECT_EQ(UnicodeText::fromUtf8(std::string("ab\0\xFF", 4)), wxString());
}
} // namespace
