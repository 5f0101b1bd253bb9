#include "tuning/sparktest/SignalGenParameters.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
using Texts = std::array<wxString, SignalGenParameters::kCount>;
const Texts kFirst = {"c004", "180-1740", "1", "15-30", "100-1000", "1000-900"};

std::vector<wxString> listOf(const Texts& texts)
{
    const wxArrayString list = SignalGenParameters(texts).arguments();
    return std::vector<wxString>(list.begin(), list.end());
}

Texts with(size_t index, const wxString& text)
{
    Texts texts = kFirst;
    texts[index] = text;
    return texts;
}
}

TEST(SignalGenParametersTest, TheListStopsAtTheFirstEmptyText)
{
    EXPECT_EQ((std::vector<wxString>{"signalgen", "c004", "180-1740", "1", "15-30", "100-1000", "1000-900"}),
              listOf(kFirst));
    EXPECT_EQ((std::vector<wxString>{"signalgen", "c004", "180-1740"}), listOf(with(2, "")));
    EXPECT_EQ((std::vector<wxString>{"signalgen"}), listOf(with(0, "")));
    EXPECT_TRUE(SignalGenParameters(kFirst).isComplete());
    EXPECT_FALSE(SignalGenParameters(with(5, "")).isComplete());
}

TEST(SignalGenParametersTest, EachTextMustBeInTheGeneratorsSyntax)
{
    struct Case
    {
        size_t index;
        const char* text;
        const char* refusal;
    };
    const Case cases[] = {
        {0, "C004", ""},
        {0, "m582", ""},
        {0, "c04", "Trigger type \"c04\" is not a letter and three digits, such as c004."},
        {0, "c0045", "Trigger type \"c0045\" is not a letter and three digits, such as c004."},
        {0, "../a", "Trigger type \"../a\" is not a letter and three digits, such as c004."},
        {0, "sine", "Trigger type \"sine\" is not a letter and three digits, such as c004."},
        {1, "3000", ""},
        {1, "40-80-85-70", ""},
        {1, "180-", "RPM \"180-\" is not a number, or numbers joined by - such as 180-1740."},
        {1, "-180", "RPM \"-180\" is not a number, or numbers joined by - such as 180-1740."},
        {1, "1a", "RPM \"1a\" is not a number, or numbers joined by - such as 180-1740."},
        {1, "123456", "RPM \"123456\" is not a number, or numbers joined by - such as 180-1740."},
        {2, "60", ""},
        {2, "1-2", "Seconds \"1-2\" is not a whole number of seconds."},
        {2, "1.5", "Seconds \"1.5\" is not a whole number of seconds."},
        {3, "15--30", "Second Trigger position \"15--30\" is not a number, or numbers joined by - such as 15-30."},
        {4, "%s%n", "Amplitude \"%s%n\" is not a number, or numbers joined by - such as 100-1000."},
        {5, "1000/..", "normal_tooth_relative_amplitude \"1000/..\" is not a number, or numbers joined by - such "
                       "as 1000-900."},
        {5, " 1000", "normal_tooth_relative_amplitude \" 1000\" is not a number, or numbers joined by - such as "
                     "1000-900."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxString(c.refusal), SignalGenParameters(with(c.index, c.text)).syntaxError())
            << c.index << " \"" << c.text << '"';
    // The first text that breaks the syntax is the one told.
    Texts two = with(4, "x");
    two[1] = "y";
    EXPECT_TRUE(SignalGenParameters(two).syntaxError().StartsWith("RPM \"y\""));
    // An empty text is no syntax fault: it cuts the list.
    EXPECT_EQ("", SignalGenParameters(with(3, "")).syntaxError());
}
