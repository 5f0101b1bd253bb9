/*
 * Feeds the answer recognizers byte by byte and checks at which byte each one reports completion
 * and what data it then hands out. A recognizer is driven by push(), asked through getData() and
 * made ready for the next answer by reset(); the tests go through these three in that order.
 * ResponseRecognizer wraps a request and another recognizer and is fed the same way.
 */
#include "ecu/ecuclients/FirmwareVersionRecognizer.h"
#include "ecu/eculink/LengthRecognizer.h"
#include "ecu/eculink/RangeRecognizer.h"
#include "ecu/eculink/RegExRecognizer.h"
#include "ecu/eculink/ResponseRecognizer.h"
#include "ecu/eculink/SerialRecognizer.h"
#include "ecu/eculink/StringRecognizer.h"
#include "ecu/eculink/TxData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// What push said for each byte, as a string of 0 and 1.
std::string feed(IRecognizer& recognizer, const std::string& bytes)
{
    std::string results;
    for (char byte : bytes)
        results += recognizer.push(byte) ? '1' : '0';
    return results;
}

// getData() hands over a new object, which the unique_ptr frees. A null result becomes "(null)",
// so that it can be told from data of length 0, which gives "".
std::string dataOf(IRecognizer& recognizer)
{
    std::unique_ptr<TxData> data(recognizer.getData());
    if (!data)
        return "(null)";
    return std::string(reinterpret_cast<const char*>(data->data), static_cast<size_t>(data->len));
}
}

TEST(LengthRecognizerTest, CompletesAtItsLengthAndStaysComplete)
{
    LengthRecognizer recognizer(3);
    // The third byte completes it. The fourth still answers 1 but is not stored, so the data stays
    // "abc".
    EXPECT_EQ(feed(recognizer, "abcd"), "0011");
    EXPECT_EQ(dataOf(recognizer), "abc");
    recognizer.reset();
    EXPECT_EQ(feed(recognizer, "xy"), "00");
    // Data can be taken before completion: two of three bytes are handed out as they are.
    EXPECT_EQ(dataOf(recognizer), "xy");
}

TEST(RangeRecognizerTest, CompletesAtTheMaximumAndHandsOutWhatCameFromTheMinimumOn)
{
    const struct
    {
        size_t bytes;
        bool complete;
        // With the range 23 to 26, 20 bytes give nothing, 23 give all 23 though not complete, and
        // 30 give 26 because the surplus is dropped.
        size_t data;
    } rows[] = {{24, false, 24}, {20, false, 0}, {23, false, 23}, {26, true, 26}, {30, true, 26}};
    for (const auto& row : rows)
    {
        RangeRecognizer recognizer(23, 26);
        const std::string results = feed(recognizer, std::string(row.bytes, 'r'));
        EXPECT_EQ(results.back() == '1', row.complete) << row.bytes;
        EXPECT_EQ(dataOf(recognizer).size(), row.data) << row.bytes;
    }
}

TEST(SerialRecognizerTest, FindsTheSerialNumberInAnAnswerOfTwelveBytes)
{
    SerialRecognizer recognizer;
    EXPECT_EQ(feed(recognizer, "v1.0_k000123"), "000000000001");
    EXPECT_EQ(dataOf(recognizer), "v1.0_k000123");
    EXPECT_EQ(feed(recognizer, "x"), "1");

    // An answer without a number completes too, and gives no number: not the last one's.
    recognizer.reset();
    EXPECT_EQ(feed(recognizer, "garbage-data"), "000000000001");
    EXPECT_EQ(dataOf(recognizer), "");

    SerialRecognizer longer(16);
    // The text has 18 bytes and the recognizer takes 16, so the number is cut to "a9x1_Z1234" and
    // is not recognized. In the next case the number ends at byte 14 and fits.
    feed(longer, "\r\nBAD a9x1_Z123456");
    EXPECT_EQ(longer.getSerial(), "");
    SerialRecognizer shifted(16);
    feed(shifted, "..a9x1_Z123456..");
    EXPECT_EQ(shifted.getSerial(), "a9x1_Z123456");
}

TEST(RegExRecognizerTest, LockAnswerGivesTheSerialNumberAtItsLastByte)
{
    // The data is the bracketed group, not the whole match, so "BAD pw" and the line break are
    // left out.
    RegExRecognizer recognizer("BAD pw\r\n(\\w{1}\\d{1}.\\d{1}_\\w{1}\\d{6})");
    const std::string answer = "..BAD pw\r\nv1.0_k000123";
    const std::string results = feed(recognizer, answer);
    EXPECT_EQ(results, std::string(answer.size() - 1, '0') + "1");
    EXPECT_EQ(dataOf(recognizer), "v1.0_k000123");
    recognizer.reset();
    EXPECT_EQ(dataOf(recognizer), "");
    EXPECT_EQ(feed(recognizer, "pwOK"), "0000");
}

// A device that chatters for long must not make each byte dearer, and a lock answer after
// the chatter is still found.
TEST(RegExRecognizerTest, KeepsOnlyABoundedTailOfALongAnswer)
{
    RegExRecognizer recognizer("BAD pw\r\n(\\w{1}\\d{1}.\\d{1}_\\w{1}\\d{6})");
    const std::string chatter(100000, 'x');
    EXPECT_EQ(feed(recognizer, chatter), std::string(chatter.size(), '0'));
    // Without a limit each push would search a text that grows with the chatter. The tail kept
    // still has to hold a whole lock answer, which is 20 bytes here.
    EXPECT_LE(recognizer.getReceivedLength(), 512u);
    const std::string answer = "BAD pw\r\nv1.0_k000123";
    EXPECT_EQ(feed(recognizer, answer).back(), '1');
    EXPECT_EQ(dataOf(recognizer), "v1.0_k000123");
}

TEST(FirmwareVersionRecognizerTest, VersionIsADigitDotDigitDotTwoDigits)
{
    // Completion comes with the second digit of the last part, so "1.2.345" gives "1.2.34" before
    // the 5 is seen. In "12.3.45" the part "2.3.45" would fit, but a digit stands before it.
    const struct
    {
        std::string bytes;
        bool complete;
        std::string version;
    } rows[] = {
        {"1.2.34", true, "1.2.34"},  {"v 1.2.34 ", true, "1.2.34"}, {"12.3.45", false, ""},
        {"1.2.3", false, ""},        {"1.23.45", false, ""},        {"1.2.3x1.2.34", true, "1.2.34"},
        {"..1.0.07", true, "1.0.07"}, {"1.2.345", true, "1.2.34"},
        // The tail of a longer number is no version; a version after it still is.
        {"123.4.56", false, ""},     {"12.3.45 1.2.34", true, "1.2.34"}, {"v10.1.23-1.1.89", true, "1.1.89"},
        {"v4.343.4.34", false, ""},  {"1.23.4.56", false, ""},       {"1.2.3x4.5.67", true, "4.5.67"},
    };
    for (const auto& row : rows)
    {
        FirmwareVersionRecognizer recognizer;
        const std::string results = feed(recognizer, row.bytes);
        // Looks for a 1 anywhere, since some rows go on after the version.
        EXPECT_EQ(results.find('1') != std::string::npos, row.complete) << row.bytes;
        if (row.complete)
        {
            EXPECT_EQ(dataOf(recognizer), row.version) << row.bytes;
        }
    }
    FirmwareVersionRecognizer recognizer;
    feed(recognizer, "1.2.34");
    recognizer.reset();
    EXPECT_EQ(dataOf(recognizer), "");
    EXPECT_EQ(feed(recognizer, "9.9.99"), "000001");
}

TEST(ResponseRecognizerTest, PassesBytesToItsAnswerAndCountsEmptyPolls)
{
    ResponseRecognizer response(new TxData(wxString("mci")), new SerialRecognizer(12), 2);
    ASSERT_NE(response.getRequest(), nullptr);
    EXPECT_EQ(response.getRequest()->len, 3);
    EXPECT_EQ(response.getMaxEmptyPolls(), 2);
    // With a maximum of 2, two empty polls are allowed and the third is refused.
    EXPECT_TRUE(response.countEmptyPoll());
    EXPECT_TRUE(response.countEmptyPoll());
    EXPECT_FALSE(response.countEmptyPoll());
    EXPECT_EQ(feed(response, "v1.0_k000123"), "000000000001");
    EXPECT_EQ(dataOf(response), "v1.0_k000123");
    response.reset();
    EXPECT_EQ(response.getEmptyPolls(), 0);
    // A completed SerialRecognizer answers 1 to further bytes, so the 0 shows that reset() reached
    // the inner recognizer too.
    EXPECT_EQ(feed(response, "a"), "0");

    ResponseRecognizer text(new TxData(wxString("bye")), new StringRecognizer("OK"), 100);
    EXPECT_EQ(feed(text, "xOK"), "001");
    // StringRecognizer has no data to give, and the wrapper passes its null on.
    EXPECT_EQ(dataOf(text), "(null)");
}
