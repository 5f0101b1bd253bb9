/*
 * Checks how typed hexadecimal text becomes an escaped, checksummed frame text, first through the
 * static functions and then through the modal dialog around them. Text goes through
 * parseHexValues() to bytes and through frameText() to "$xx" tokens; unframe() walks the way back,
 * so that payload and checksum can be compared with a second CRC implementation. The dialog tests
 * call TriggerFrameCreator::run() with a driver in place that fills in and ends the dialog, then
 * look at the returned text, the log and the clipboard. The tests need a display, python3 with
 * crcmod, and xclip.
 */
#include "application/mainwindow/TriggerFrameCreator.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
wxArrayInt bytes(std::initializer_list<int> values)
{
    wxArrayInt array;
    for (int v : values)
        array.push_back(v);
    return array;
}

// As a std::vector the values can be compared and printed by the test macros.
std::vector<int> toVector(const wxArrayInt& array)
{
    return std::vector<int>(array.begin(), array.end());
}

// The CRC as an independent implementation computes it (python3-crcmod, CRC-16/MODBUS).
int crcmodModbus(const wxArrayInt& payload)
{
    // Two digits per byte without separators, as bytes.fromhex() reads them: {0x01, 0x02} becomes
    // 0102. The values must lie in 0 to 255, since a larger one would print more digits and shift
    // the rest.
    std::string hex;
    for (int b : payload)
        hex += wxString::Format("%02x", b).ToStdString();
    const std::string command = "/usr/bin/python3 -c \"import crcmod.predefined;"
                                "print(crcmod.predefined.mkCrcFun('modbus')(bytes.fromhex('" +
                                hex + "')))\"";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    // A 16-bit CRC lies in 0 to 65535, so -1 can mark a failed run, such as a missing crcmod that
    // leaves no number to scan. The pipe is closed on that path too.
    int crc = -1;
    if (std::fscanf(pipe, "%d", &crc) != 1)
        crc = -1;
    pclose(pipe);
    return crc;
}

// "$7D$5E..." back to the raw bytes; false on any malformed token or escape.
bool unframe(const wxString& text, wxArrayInt& raw)
{
    // The text is cut into tokens of three characters, then the escapes are undone.
    // "$7D$5E$7D$5D$E0$31$7E" gives seven tokens; 7D 5E turns into 7E because 5E ^ 20 is 7E, 7D 5D
    // turns into 7D, and the result is 7E 7D E0 31. Bytes are appended to raw, so the caller
    // passes an empty array.
    wxArrayInt tokens;
    for (size_t i = 0; i < text.length(); i += 3)
    {
        if (text[i] != '$' || i + 3 > text.length())
            return false;
        unsigned long v = 0;
        if (!text.Mid(i + 1, 2).ToULong(&v, 16))
            return false;
        tokens.push_back(static_cast<int>(v));
    }
    if (tokens.empty() || tokens.back() != 0x7E)
        return false;
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
    {
        int b = tokens[i];
        // The end mark may stand bare at the end alone; inside the frame it has to arrive as 7D
        // 5E.
        if (b == 0x7E)
            return false;
        if (b == 0x7D)
        {
            // With the escape at the last token but one, just the closing 7E follows and there is
            // no byte to unescape.
            if (i + 2 >= tokens.size())
                return false;
            b = tokens[++i] ^ 0x20;
        }
        raw.push_back(b);
    }
    return true;
}
}

TEST(TriggerFrameCreatorTest, ScansTokensOfAtMostTwoDigits)
{
    // A value closes after its second digit or at a separator, whichever comes first: "123" gives
    // 12 and then 3 alone. Runs of separators add no zeros, so " , " yields nothing.
    struct Case
    {
        const char* text;
        std::vector<int> values;
    } cases[] = {
        {"01 02", {0x01, 0x02}},
        {"7e 7d", {0x7E, 0x7D}},
        {"1 2 3", {0x01, 0x02, 0x03}},
        {"123", {0x12, 0x03}},
        {"0A,0B", {0x0A, 0x0B}},
        {"0A 0B", {0x0A, 0x0B}},
        {"0A0B", {0x0A, 0x0B}},
        {"0a\n0b", {0x0A, 0x0B}},
        {"\tff,,\r\n 0 ", {0xFF, 0x00}},
        {"aBcDeF", {0xAB, 0xCD, 0xEF}},
        {"", {}},
        {" , ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toVector(TriggerFrameCreator::parseHexValues(c.text)), c.values) << c.text;
}

TEST(TriggerFrameCreatorTest, OtherCharactersAreLoggedWithTheirColumnAndSkipped)
{
    // A skipped character does not close a value: in "1x2" the digits still join to 12. Columns
    // count from 0 in characters, not bytes, so the two-byte UTF-8 letter after "ab" is reported
    // once, in column 2.
    struct Case
    {
        const char* text;
        std::vector<int> values;
        std::vector<int> columns;
    } cases[] = {
        {"zz", {}, {0, 1}},
        {"0g1", {0x01}, {1}},
        {"1x2", {0x12}, {1}},
        {"01 q 02", {0x01, 0x02}, {3}},
        {"ab\xc3\xa9" "cd", {0xAB, 0xCD}, {2}},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(toVector(TriggerFrameCreator::parseHexValues(wxString::FromUTF8(c.text))), c.values)
            << c.text;
        std::vector<wxString> expected;
        for (int column : c.columns)
            expected.push_back(wxString::Format("Non-hexadecimal characted in column %d. Char skipped", column));
        std::vector<wxString> logged;
        for (const auto& line : log.lines())
            logged.push_back(line.text);
        // Comparing whole lists fixes the number and order of the messages as well as their text.
        EXPECT_EQ(logged, expected) << c.text;
    }
}

TEST(TriggerFrameCreatorTest, FramesWithEscapesAndTheCrcLowByteFirst)
{
    // The checksum of 01 02 is 0xE181, so 81 comes before E1. In the next frame both payload bytes
    // need escaping, each XORed with 20 after a 7D.
    EXPECT_EQ(TriggerFrameCreator::frameText(bytes({0x01, 0x02})), "$01$02$81$E1$7E");
    EXPECT_EQ(TriggerFrameCreator::frameText(bytes({0x7E, 0x7D})), "$7D$5E$7D$5D$E0$31$7E");
    EXPECT_EQ(TriggerFrameCreator::frameText(TriggerFrameCreator::parseHexValues("0A,0B")),
              TriggerFrameCreator::frameText(TriggerFrameCreator::parseHexValues("0A0B")));
}

TEST(TriggerFrameCreatorTest, TheCrcAgreesWithCrcmod)
{
    // The fixed seed gives the same payloads on each run, so a failure can be repeated.
    std::mt19937 random(59);
    std::vector<wxArrayInt> inputs = {bytes({0x00}), bytes({0xFF}), bytes({0x7D, 0x7E, 0x7D}),
                                      bytes({0x01, 0x02})};
    for (int n : {7, 64, 255})
    {
        wxArrayInt input;
        for (int i = 0; i < n; ++i)
            input.push_back(static_cast<int>(random() & 0xFF));
        inputs.push_back(input);
    }
    for (const wxArrayInt& input : inputs)
    {
        const wxString text = TriggerFrameCreator::frameText(input);
        wxArrayInt raw;
        ASSERT_TRUE(unframe(text, raw)) << text;
        // Escapes are undone by now, so whatever the payload held, exactly the two checksum bytes
        // are extra.
        ASSERT_EQ(raw.size(), input.size() + 2) << text;
        const int crc = crcmodModbus(input);
        ASSERT_GE(crc, 0) << "python3-crcmod is needed";
        EXPECT_EQ(raw[raw.size() - 2], crc & 0xFF) << text;
        EXPECT_EQ(raw[raw.size() - 1], crc >> 8) << text;
        // Cutting off the checksum leaves the payload.
        raw.resize(input.size());
        EXPECT_EQ(toVector(raw), toVector(input));
    }
}

namespace
{
class TriggerFrameDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "host");
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        wxTheApp->Yield(true);
    }

    // Types the text into the dialog, ticks the box as asked and ends it with the answer.
    wxString runWith(const wxString& text, bool clipboard, int answer)
    {
        // run() blocks while the dialog is modal, so the driver has to be in place before the
        // call. It copies the title and the text control's style into the fixture, where the tests
        // can read them after the dialog has ended.
        DialogTestSupport::WhenModal<wxDialog> driver([&](wxDialog* dialog) {
            title = dialog->GetTitle();
            auto* values = wxDynamicCast(dialog->FindWindow(TriggerFrameCreator::kValuesName), wxTextCtrl);
            auto* box = wxDynamicCast(dialog->FindWindow(TriggerFrameCreator::kClipboardName), wxCheckBox);
            if (values && box)
            {
                multiLine = values->IsMultiLine();
                values->SetValue(text);
                box->SetValue(clipboard);
            }
            // Outside the check on the controls, so that a missing control still ends the dialog
            // instead of leaving the test stuck in it.
            dialog->EndModal(answer);
        });
        return TriggerFrameCreator::run(frame);
    }

    static wxString xclipOutput()
    {
        // On a loaded machine xclip may give up before the selection is served: ask again.
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            wxArrayString output, errors;
            // Synchronous execution keeps our event loop going, so the selection can be served.
            wxExecute("xclip -o -selection clipboard", output, errors);
            if (!output.empty())
                return wxJoin(output, '\n');
            EventPump::forMs(50);
        }
        return wxString();
    }

    wxFrame* frame = nullptr;
    wxString title;
    bool multiLine = false;
};
}

TEST_F(TriggerFrameDialogTest, OkLogsTheFrameAndCopiesItWhenAsked)
{
    LogCapture log;
    EXPECT_EQ(runWith("01 02", true, wxID_OK), "$01$02$81$E1$7E");
    EXPECT_EQ(title, "Enter hexadecimal values");
    EXPECT_TRUE(multiLine);
    EXPECT_TRUE(log.contains("TriggerFramed output: $01$02$81$E1$7E"));
    EXPECT_EQ(xclipOutput(), "$01$02$81$E1$7E");

    LogCapture second;
    // The two frames differ, so the clipboard check after this run would notice an unwanted copy.
    EXPECT_EQ(runWith("7e 7d", false, wxID_OK), "$7D$5E$7D$5D$E0$31$7E");
    EXPECT_TRUE(second.contains("TriggerFramed output: $7D$5E$7D$5D$E0$31$7E"));
    EXPECT_EQ(xclipOutput(), "$01$02$81$E1$7E") << "an unticked box leaves the clipboard alone";
}

TEST_F(TriggerFrameDialogTest, CancelNoValuesOrOnlyBadCharactersLogNoFrame)
{
    // The line count covers the whole log: cancelling leaves not even a parser message, while "zz"
    // leaves one for each of its two bad characters.
    struct Case
    {
        const char* text;
        int answer;
        size_t lines;
    } cases[] = {
        {"01 02", wxID_CANCEL, 0},
        {"", wxID_OK, 0},
        {"zz", wxID_OK, 2},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(runWith(c.text, false, c.answer), "") << c.text;
        EXPECT_EQ(log.countContaining("TriggerFramed output"), 0u) << c.text;
        EXPECT_EQ(log.lines().size(), c.lines) << c.text;
    }
}
