/*
 * Feeds bytes one at a time to StringRecognizer and DeviceRecognizer and checks on which byte each
 * reports its text complete. State carries over from one push to the next until a match completes
 * or reset is called.
 */
#include "ecu/eculink/DeviceRecognizer.h"
#include "ecu/eculink/StringRecognizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The positions (from 0) of the bytes on which the recogniser reported its text complete.
std::vector<size_t> completions(IRecognizer& recognizer, const std::string& bytes)
{
    // The recogniser is not reset first, so a partial match from earlier pushes can still complete
    // here.
    std::vector<size_t> at;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (recognizer.push(bytes[i]))
            at.push_back(i);
    }
    return at;
}
}

TEST(StringRecognizerTest, TextCompletesOnItsLastByteWhereverItStarts)
{
    const struct
    {
        const char* expected;
        std::string bytes;
        // Matches do not overlap: "abab" in "abababab" completes at 3 and 7 but not at 5. A failed
        // match can still hold the start of a new one, so "AVAVR3" completes at 5.
        std::vector<size_t> completions;
    } rows[] = {
        {"pwOK", "pwOK", {3}},
        {"pwOK", "ppwOK", {4}},
        {"AVR3", "AAVR3", {4}},
        {"AVR3", "AVAVR3", {5}},
        {"AVR3", "AVRAVR3", {6}},
        {"AVR3", "AVR3AVR3", {3, 7}},
        {"AVR3", "AVR2", {}},
        {"OK\r\n", "OOK\r\n", {4}},
        {"abab", "abababab", {3, 7}},
        {"aab", "aaab", {3}},
        {"QUOR Tessard k5", "Smxc.\r\nQUOR Tessard k5\r\n", {21}},
        {"AVR3", std::string("AV\0R3AVR3", 9), {8}},
    };
    for (const auto& row : rows)
    {
        StringRecognizer recognizer(row.expected);
        EXPECT_EQ(completions(recognizer, row.bytes), row.completions) << row.expected << " in " << row.bytes;
    }
}

TEST(StringRecognizerTest, ResetForgetsAPartialMatch)
{
    StringRecognizer recognizer("pwOK");
    EXPECT_FALSE(recognizer.push('p'));
    EXPECT_FALSE(recognizer.push('w'));
    recognizer.reset();
    // With the "pw" forgotten, "OK" alone must not complete the text.
    EXPECT_FALSE(recognizer.push('O'));
    EXPECT_FALSE(recognizer.push('K'));
    EXPECT_EQ(completions(recognizer, "pwOK"), std::vector<size_t>{3});
}

TEST(StringRecognizerTest, EmptyTextCompletesAtOnceAndHighBytesNeverMatch)
{
    StringRecognizer empty("");
    EXPECT_TRUE(empty.push('x'));
    EXPECT_TRUE(empty.push('\0'));

    // Bytes compare as signed 8-bit characters, so only ASCII texts can ever match.
    StringRecognizer accented(wxString::FromUTF8("caf\xC3\xA9"));
    // The accented letter has the value 233, while the byte 0xE9 as a signed character is -23, so
    // the two never compare equal. 0x7F is the highest value that can match.
    EXPECT_EQ(completions(accented, "caf\xE9"), std::vector<size_t>{});
    StringRecognizer ascii("\x7F");
    EXPECT_EQ(completions(ascii, "\xFF\x7F"), std::vector<size_t>{1});
}

TEST(DeviceRecognizerTest, BannerCarriesItsDeviceTypeAndMode)
{
    DeviceRecognizer recognizer("AVR2", 2, 11);
    EXPECT_EQ(recognizer.getDeviceType(), 2);
    EXPECT_EQ(recognizer.getDeviceMode(), 11);
    EXPECT_EQ(recognizer.getBanner(), "AVR2");
    EXPECT_EQ(recognizer.getData(), nullptr);
    EXPECT_EQ(completions(recognizer, "AVAVR2"), std::vector<size_t>{5});
    recognizer.push('A');
    recognizer.reset();
    // Without the reset, the "A" pushed before would make this complete on its last byte.
    EXPECT_EQ(completions(recognizer, "VR2"), std::vector<size_t>{});
}
