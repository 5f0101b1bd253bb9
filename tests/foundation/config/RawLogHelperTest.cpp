/*
 * Checks the header text placed in front of raw logs, built from a firmware identity, and the way
 * back from header entries to an identity. One table of identities is run through both text forms,
 * the key=value header and the "# key: value" comment lines, so that both must agree on which
 * lines appear and how their values are cleaned. Further tests fix the key names, read a written
 * header back by the readers' rule, and check the block of exactly 512 bytes that goes into a
 * file, down to its last byte.
 */
#include "foundation/config/RawLogHelper.h"

#include "foundation/config/FirmwareInfo.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/regex.h>
#include <wx/tokenzr.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The input of one case. The name only labels the case in failure messages; the other texts go to
// the setters in this order.
struct Identity
{
    const char* name;
    wxString version;
    wxString serial;
    wxString compilationTime;
    wxString signature;
    // Hexadecimal digits of the compile-option mask; empty leaves it unknown.
    wxString compileOptions;
};

// The values pass through the setters, so the header shows what the identity kept and not what was
// handed in: an empty serial number comes out as "UNKNOWN" and the mask "1A" as "0000001A".
FirmwareInfo makeInfo(const Identity& identity)
{
    FirmwareInfo info;
    info.setVersionString(identity.version);
    info.setSerialNumber(identity.serial);
    info.setCompilationTime(identity.compilationTime);
    info.setSignature(identity.signature);
    info.setFirmwareCompileOptions(identity.compileOptions);
    return info;
}

// Splits at line feeds and leaves the line feeds out. For "a\nb\n" the start moves from 0 to 2 to
// 4, which equals the length, so the check passes; for "a\nb" it stops at 2 of 3 and the check
// fails. Empty text gives no lines.
std::vector<wxString> linesOf(const wxString& text)
{
    std::vector<wxString> lines;
    size_t start = 0;
    for (size_t at = text.find('\n'); at != wxString::npos; at = text.find('\n', start))
    {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    EXPECT_EQ(start, text.length()) << "every line ends with a line feed";
    return lines;
}

// Written out here and not taken from getCreator, so that a changed program name, version or date
// shows up as a failure and has to be changed here too.
const wxString kCreator = "QuorTune 0.20.46 (2011.05.27)";
// The time differs from run to run, so only its shape is checked. The pattern has no anchors; each
// use adds its own, or text around the time would go unnoticed.
const wxString kTimePattern = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";

struct Row
{
    Identity identity;
    // The identity lines as both forms write them (key, value).
    std::vector<std::pair<wxString, wxString>> expected;
};

// Built once on the first call and shared by the tests of both text forms.
const std::vector<Row>& rows()
{
    // An empty mask leaves the CompileOptions line out, while "0" gives "00000000": unknown is not
    // the same as no options. Line feeds, carriage returns and other control characters are
    // removed from the texts, so "1.1.87\nLogVersion=1" cannot add a second LogVersion entry. The
    // serial with the NUL is given its length of 8, since the literal would otherwise end at the
    // NUL. An equals sign is kept, as readers split at the first one only.
    static const std::vector<Row> table = {
        {{"full identity, mask 1A", "1.1.87", "v1.0_k000123", "Mar  3 2012 10:11:12", "K5 Tessard", "1A"},
         {{"Version", "1.1.87"},
          {"SerialNumber", "v1.0_k000123"},
          {"CompilationTime", "Mar  3 2012 10:11:12"},
          {"Signature", "K5 Tessard"},
          {"CompileOptions", "0000001A"}}},
        {{"mask unknown", "1.1.75", "r1.0_k003100", "t", "sig", ""},
         {{"Version", "1.1.75"}, {"SerialNumber", "r1.0_k003100"}, {"CompilationTime", "t"}, {"Signature", "sig"}}},
        // The identity keeps an empty serial number as "UNKNOWN".
        {{"empty identity", "", "", "", "", ""},
         {{"Version", ""}, {"SerialNumber", "UNKNOWN"}, {"CompilationTime", ""}, {"Signature", ""}}},
        // Texts from the ECU never start a line of their own.
        {{"line ends inside the texts", "1.1.87\nLogVersion=1", "v1.0_k\r000123", "a\x01" "b",
          "K5\r\nBlockSize=1", ""},
         {{"Version", "1.1.87LogVersion=1"},
          {"SerialNumber", "v1.0_k000123"},
          {"CompilationTime", "ab"},
          {"Signature", "K5BlockSize=1"}}},
        {{"NUL inside the serial", "1.1.87", wxString("v1.0\0_k1", 8), "t", "s", ""},
         {{"Version", "1.1.87"}, {"SerialNumber", "v1.0_k1"}, {"CompilationTime", "t"}, {"Signature", "s"}}},
        {{"equals sign in the signature", "1.1.87", "v1", "t", "a=b=", "0"},
         {{"Version", "1.1.87"},
          {"SerialNumber", "v1"},
          {"CompilationTime", "t"},
          {"Signature", "a=b="},
          {"CompileOptions", "00000000"}}},
    };
    return table;
}
}

TEST(RawLogHelperTest, KeyValueHeaderHoldsTheFixedLinesThenTheIdentity)
{
    struct Kind
    {
        int version;
        bool trigger;
        const char* firstLine;
    };
    // The first line follows the kind of log and LogVersion follows the number passed in.
    const Kind kinds[] = {
        {2, false, "# Quor Log Header, 512 byte"},
        {3, true, "# Quor Trigger Log Header, 512 byte"},
    };
    for (const Kind& kind : kinds)
    {
        for (const Row& row : rows())
        {
            SCOPED_TRACE(wxString(row.identity.name) + wxString::Format(", version %d", kind.version));
            LogCapture log;
            const wxString text = RawLogHelper::getAsFileString(makeInfo(row.identity), kind.version, kind.trigger);
            const std::vector<wxString> lines = linesOf(text);
            // Five fixed lines come first, so a line too many or too few stops the test here,
            // before an index could run past the end.
            ASSERT_EQ(lines.size(), 5 + row.expected.size());
            EXPECT_EQ(lines[0], kind.firstLine);
            EXPECT_EQ(lines[1], "BlockSize=512");
            EXPECT_EQ(lines[2], wxString::Format("LogVersion=%d", kind.version));
            EXPECT_TRUE(wxRegEx("^CurrentTime=" + kTimePattern + "$", wxRE_EXTENDED).Matches(lines[3])) << lines[3];
            EXPECT_EQ(lines[4], "Creator=" + kCreator);
            for (size_t i = 0; i < row.expected.size(); ++i)
                EXPECT_EQ(lines[5 + i], row.expected[i].first + "=" + row.expected[i].second);
            EXPECT_EQ(text.find('\r'), wxString::npos);
            // The text has to fit into the 512 bytes that its own BlockSize line announces.
            EXPECT_LE(text.length(), 512u);
            // Exactly one entry is expected, with the length of the text itself and not of a
            // padded block.
            EXPECT_EQ(log.count(wxString::Format("RawLogHelper::getAsFileString(): header size: %i",
                                                 static_cast<int>(text.length()))),
                      1u);
        }
    }
}

TEST(RawLogHelperTest, CommentFormHoldsTimeCreatorAndIdentityOnly)
{
    for (const Row& row : rows())
    {
        SCOPED_TRACE(row.identity.name);
        LogCapture log;
        // Without a version and a trigger flag the comment form is made. It has two lines before
        // the identity instead of five, with neither BlockSize nor LogVersion.
        const wxString text = RawLogHelper::getAsFileString(makeInfo(row.identity));
        const std::vector<wxString> lines = linesOf(text);
        ASSERT_EQ(lines.size(), 2 + row.expected.size());
        EXPECT_TRUE(wxRegEx("^# CurrentTime: " + kTimePattern + "$", wxRE_EXTENDED).Matches(lines[0])) << lines[0];
        EXPECT_EQ(lines[1], "# Creator: " + kCreator);
        for (size_t i = 0; i < row.expected.size(); ++i)
            EXPECT_EQ(lines[2 + i], "# " + row.expected[i].first + ": " + row.expected[i].second);
        EXPECT_EQ(text.find("BlockSize=512"), wxString::npos);
        EXPECT_EQ(log.count(wxString::Format("RawLogHelper::getAsFileString(): header size: %i",
                                             static_cast<int>(text.length()))),
                  1u);
    }
}

TEST(RawLogHelperTest, KeyNamesAndCreatorAreTheSharedVocabulary)
{
    // These names are part of the file format. Changing one would keep readers from finding the
    // entry in logs already written.
    const std::vector<std::pair<const char*, const char*>> keys = {
        {RawLogHelper::kCreator, "Creator"},
        {RawLogHelper::kBlockSize, "BlockSize"},
        {RawLogHelper::kDataLength, "DataLength"},
        {RawLogHelper::kCompilationTime, "CompilationTime"},
        {RawLogHelper::kVersion, "Version"},
        {RawLogHelper::kLogVersion, "LogVersion"},
        {RawLogHelper::kSerialNumber, "SerialNumber"},
        {RawLogHelper::kGPSDataLength, "GPSDataLength"},
        {RawLogHelper::kGPSDataFormat, "GPSDataFormat"},
        {RawLogHelper::kSignature, "Signature"},
        {RawLogHelper::kOptions, "Options"},
        {RawLogHelper::kCompileOptions, "CompileOptions"},
        {RawLogHelper::kCurrentTime, "CurrentTime"},
    };
    for (const auto& [constant, text] : keys)
        EXPECT_STREQ(constant, text);
    // Unqualified, kCreator is the expected value declared at the top of the file;
    // RawLogHelper::kCreator in the list above is the key.
    EXPECT_EQ(RawLogHelper::getCreator(), kCreator);
}

TEST(RawLogHelperTest, HeaderMapFillsTheIdentityThroughItsSetters)
{
    wxStringToStringHashMap header;
    // The setters tidy the values: the blanks around the version go, and the lower-case mask comes
    // back as "0000001A". BlockSize does not belong to the identity.
    header["Version"] = " 1.1.89 ";
    header["Signature"] = "K5 Tessard";
    header["SerialNumber"] = "v1.0_k000123";
    header["CompilationTime"] = "Mar  3 2012";
    header["CompileOptions"] = "0000001a";
    header["BlockSize"] = "512";
    FirmwareInfo info;
    RawLogHelper::setFirmwareInfo(info, header);
    EXPECT_EQ(info.getVersionString(), "1.1.89");
    EXPECT_EQ(info.getSignature(), "K5 Tessard");
    EXPECT_EQ(info.getSerialNumber(), "v1.0_k000123");
    EXPECT_EQ(info.getCompilationTime(), "Mar  3 2012");
    EXPECT_EQ(info.getCompileOptionsText(), "0000001A");

    // An empty map hands "" to every setter; the compile-option mask stays as it was.
    RawLogHelper::setFirmwareInfo(info, wxStringToStringHashMap());
    // The same object is filled a second time, so these checks show that a missing key clears the
    // older text and does not leave it standing. The mask is the exception and keeps its value
    // from the first call.
    EXPECT_EQ(info.getVersionString(), "");
    EXPECT_EQ(info.getSignature(), "");
    EXPECT_EQ(info.getSerialNumber(), "UNKNOWN");
    EXPECT_EQ(info.getCompilationTime(), "");
    EXPECT_EQ(info.getOptionsText(), "");
    EXPECT_EQ(info.getCompileOptionsText(), "0000001A");
}

TEST(RawLogHelperTest, WrittenHeaderReadsBackToItsNonEmptyEntries)
{
    Identity identity{"", "", "v1", "t", "a=b", "1A"};
    const wxString text = RawLogHelper::getAsFileString(makeInfo(identity), 2, false);
    // The readers' rule: "#" lines skipped, split at "=", a line with nothing after it ignored.
    wxStringToStringHashMap map;
    // The signature "a=b" shows why the split is at the first "=": the key is "Signature" and the
    // value keeps its own equals sign.
    for (const wxString& line : wxStringTokenize(text, "\n", wxTOKEN_STRTOK))
    {
        if (line.StartsWith("#") || line.AfterFirst('=').empty())
            continue;
        map[line.BeforeFirst('=')] = line.AfterFirst('=');
    }
    // The eight are the four fixed entries and four of the five identity entries, as the version
    // is empty. The size is checked before the lookups because operator[] adds an entry for a key
    // that is not there; for the same reason the version is tested with count.
    EXPECT_EQ(map.size(), 8u);
    EXPECT_EQ(map["BlockSize"], "512");
    EXPECT_EQ(map["LogVersion"], "2");
    EXPECT_TRUE(wxRegEx("^" + kTimePattern + "$", wxRE_EXTENDED).Matches(map["CurrentTime"]));
    EXPECT_EQ(map["Creator"], kCreator);
    EXPECT_EQ(map["SerialNumber"], "v1");
    EXPECT_EQ(map["CompilationTime"], "t");
    EXPECT_EQ(map["Signature"], "a=b");
    EXPECT_EQ(map["CompileOptions"], "0000001A");
    EXPECT_EQ(map.count("Version"), 0u) << "an empty version leaves no entry";
}

TEST(RawLogHelperTest, HeaderBlockIsTheLatin1TextPaddedTo512Bytes)
{
    FirmwareInfo info;
    info.setVersionString("1.1.87");
    // The "é" exists in Latin-1 and becomes the single byte E9. The euro sign does not and becomes
    // "?", so the block keeps one byte for each character.
    info.setSignature(wxString::FromUTF8("K5 caf\xc3\xa9 \xe2\x82\xac"));
    struct Row
    {
        int version;
        const char* recordLines;
    };
    // The lengths 30 and 14 are passed each time, but version 1 is the one expected to write them,
    // directly after its LogVersion line.
    const Row rows[] = {{2, ""}, {3, ""}, {1, "DataLength=30\nGPSDataLength=14\n"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.version);
        const std::string block = RawLogHelper::getHeaderBlock(info, row.version, false, 30, 14);
        ASSERT_EQ(block.size(), 512u);
        const std::string versionLine = "LogVersion=" + std::to_string(row.version) + "\n";
        const size_t at = block.find(versionLine);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(block.compare(at + versionLine.size(), std::strlen(row.recordLines), row.recordLines), 0);
        EXPECT_NE(block.find("Signature=K5 caf\xe9 ?\n"), std::string::npos) << "one byte per character";
        const size_t end = block.rfind('\n');
        EXPECT_EQ(block.find_first_not_of('\0', end + 1), std::string::npos) << "zero bytes after the text";
    }
}

TEST(RawLogHelperTest, DataLogBlockEndsWithALineFeedTriggerLogBlockWithAZero)
{
    // With only a version set the text is far shorter than the block, which leaves padding to look
    // at before the last byte.
    FirmwareInfo info;
    info.setVersionString("1.1.87");
    TempDir dir;
    struct Row
    {
        int version;
        bool trigger;
        const char* lastByte;
    };
    // The third row has the version of a data log and the flag of a trigger log. Its zero shows
    // that the flag, not the version, decides the last byte.
    const Row rows[] = {{2, false, "0a"}, {3, true, "00"}, {2, true, "00"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(wxString::Format("version %d, trigger %d", row.version, row.trigger));
        const std::string block = RawLogHelper::getHeaderBlock(info, row.version, row.trigger);
        ASSERT_EQ(block.size(), 512u);
        const wxString path = dir.file("header.bin");
        TempDir::writeText(path, block);
        // Read back by od, outside the code under test.
        const std::string command = "od -An -tx1 -j511 -N1 '" + std::string(path.utf8_str()) + "'";
        // The command skips 511 bytes and prints one byte in hexadecimal without an offset, so the
        // output is the last byte of the block.
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        // Zeroed, and read with one byte less than its size, so the text in it stays terminated.
        char out[32] = {};
        const size_t got = fread(out, 1, sizeof(out) - 1, pipe);
        ASSERT_EQ(pclose(pipe), 0);
        // od puts blanks before the byte and a line end after it, so both ends are trimmed before
        // comparing.
        EXPECT_EQ(wxString(out, got).Trim().Trim(false), row.lastByte);
        // Zeros between the text and byte 511.
        const size_t textEnd = block.find('\0');
        ASSERT_NE(textEnd, std::string::npos);
        // Searching from the first zero byte, a data log must have its next non-zero byte at 511,
        // the closing line feed. A trigger log must have none.
        EXPECT_EQ(block.find_first_not_of('\0', textEnd), row.trigger ? std::string::npos : size_t(511));
    }
}
