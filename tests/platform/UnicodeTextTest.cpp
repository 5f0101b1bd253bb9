#include "platform/UnicodeText.h"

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
