/*
 * Writes small trigger log files to a temporary folder and checks what TriggerLogImg makes of them
 * in its constructor: whether the first 512 bytes are a header, what that header says, and which
 * frames the remaining bytes hold. File contents are built from a header text and copies of a
 * 12-byte stream of two frames, so expected sizes and counts follow by arithmetic. Results come
 * from the object's fields and from log lines, so a LogCapture has to exist before the object it
 * watches. Written files get a fixed modification time, which the reader falls back on when a
 * header has no usable creation time.
 */
#include "viewers/triggerlog/TriggerLogImg.h"

#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/regex.h>

#include <map>
#include <string>

namespace
{
// Two type-1 frames (words 256, then 1000), as the ECU sends them; CRCs from crcmod.
const std::string kStream("\x01\x00\x01\xE1\xC0\x7E\x03\xE8\x01\x0E\x00\x7E", 12);

// The text padded with zero bytes to a whole header block.
std::string block(const std::string& text)
{
    std::string padded = text;
    // resize also cuts, so a text longer than 512 bytes would lose its end here without notice.
    padded.resize(512, '\0');
    return padded;
}

FirmwareInfo ecuIdentity(const wxString& version)
{
    FirmwareInfo info;
    info.setVersionString(version);
    info.setSerialNumber("v4711");
    info.setCompilationTime("Dec 1 2026");
    info.setSignature("K5 sig");
    return info;
}

// The header block a capture writes, from the program's own header builder.
std::string captureHeader(const wxString& version)
{
    return RawLogHelper::getHeaderBlock(ecuIdentity(version), 2, true);
}

// What the header builder wrote after "CurrentTime=", a date and a time.
wxString currentTimeOf(const std::string& file)
{
    // The block's text ends at its first zero byte.
    const wxString text = wxString::FromUTF8(file.substr(0, 512).c_str());
    // The newlines on both sides tie the match to one complete line. If nothing matches, the text
    // returned below equals no real time, so the comparison in the test fails instead of passing
    // on two empty strings.
    wxRegEx entry("\nCurrentTime=([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2})\n", wxRE_EXTENDED);
    return entry.Matches(text) ? entry.GetMatch(text, 1) : wxString("no time entry");
}

// A capture header as written by firmware tools whose time line has no "=".
const std::string kColonTimeHeader = block("# Quor Trigger Log Header, 512 byte\nBlockSize=512\nLogVersion=2\n"
                                           "CurrentTime: 2011-05-27 10:11:12\nCreator=QuorTune 0.20.46 (2011.05.27)\n"
                                           "Version=1.1.78\nSerialNumber=0815\n");

// Five seconds past a whole minute of a fixed local day, so that no clock can mistake it.
const wxDateTime kModified(27, wxDateTime::May, 2026, 8, 9, 5);
// The same moment as kModified in the form the reader reports; change both together.
const char kModifiedText[] = "2026-05-27 08:09:05";
} // namespace

class TriggerLogImgTest : public ::testing::Test
{
protected:
    // Reuses one path, so a second call in a test replaces the first file. The times are set after
    // the bytes, as writing would move the modification time to now.
    wxString write(const std::string& bytes)
    {
        const wxString path = m_dir.file("capture.triggerlog");
        TempDir::writeText(path, bytes);
        wxDateTime modified = kModified;
        wxFileName(path).SetTimes(&modified, &modified, nullptr);
        return path;
    }

    TempDir m_dir;
};

TEST_F(TriggerLogImgTest, HeaderDecidesWhereTheStreamBegins)
{
    // Eight copies of the stream make 96 bytes and 16 frames. The last four bytes start a frame
    // but bring no 0x7E to end it, so they count as raw bytes and not as a frame.
    const std::string rawHundred = [] {
        std::string bytes;
        while (bytes.size() + kStream.size() <= 96)
            bytes += kStream;
        return bytes + std::string("\x01\x00\x01\xE1", 4);
    }();
    ASSERT_EQ(rawHundred.size(), 100u);

    struct Case
    {
        const char* name;
        std::string content;
        bool header;
        wxString version;
        wxString serial;
        // Empty: the header's own "CurrentTime" entry; else this text.
        wxString created;
        // Bytes after the header block, or the whole file if there is no header.
        size_t rawBytes;
        // Frames per type. Key 259 takes pieces that end in 0x7E but fail as frames: with
        // "Version=1.1.90\n" in front, its 15 bytes and the first frame run together up to the
        // first 0x7E and give one such piece, and only the second frame counts as type 1.
        std::map<int, int> counts;
    };
    // A header needs a full block and more than any known entry: a filled version line is enough,
    // and so is an empty one beside the block size, but "Creator=x" alone leaves all 512 bytes in
    // the stream.
    const Case cases[] = {
        {"a capture file", captureHeader("1.1.90") + kStream, true, "1.1.90", "v4711", "", kStream.size(), {{1, 2}}},
        {"a time line without \"=\" gives way to the file's time", kColonTimeHeader + kStream, true, "1.1.78", "0815",
         kModifiedText, kStream.size(), {{1, 2}}},
        {"only a version line", block("Version=2.0\n") + kStream, true, "2.0", "", kModifiedText, kStream.size(),
         {{1, 2}}},
        {"a capture made with an empty version text", captureHeader("") + kStream, true, "", "v4711", "",
         kStream.size(), {{1, 2}}},
        {"an empty version and only the block size", block("BlockSize=512\nVersion=\n") + kStream, true, "", "",
         kModifiedText, kStream.size(), {{1, 2}}},
        {"a raw stream of 100 bytes", rawHundred, false, "", "", "", 100, {{1, 16}}},
        {"a version line in a file shorter than a block", "Version=1.1.90\n" + kStream, false, "", "", "",
         15 + kStream.size(), {{259, 1}, {1, 1}}},
        {"an empty file", "", false, "", "", "", 0, {}},
        {"a block without a version is stream", block("Creator=x\n") + kStream, false, "", "", "", 512 + kStream.size(),
         {{259, 1}, {1, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const TriggerLogImg img(write(c.content));
        EXPECT_EQ(log.count("TriggerLogImg::parseHeader() - TriggerLog header found"), c.header ? 1u : 0u);
        EXPECT_EQ(log.count("TriggerLogImg::parseHeader() - read data from pos 512"), c.header ? 1u : 0u);
        EXPECT_EQ(log.count("TriggerLogImg::parseHeader() - read data from beginning of the file"), c.header ? 0u : 1u);
        EXPECT_EQ(img.m_firmwareVersion, c.version);
        EXPECT_EQ(img.m_serialNumber, c.serial);
        EXPECT_EQ(img.m_rawBytes.size(), c.rawBytes);
        EXPECT_EQ(log.count(wxString::Format("TriggerLogImg::TriggerLogImg() no of bytes read from file: %d",
                                             static_cast<int>(c.rawBytes))),
                  1u);
        EXPECT_EQ(img.m_frameCounts, c.counts);
        // The file's own time fills in only for a recognised header; a raw stream keeps an empty
        // creation time although its file has one.
        if (!c.header)
            EXPECT_EQ(img.m_creationTime, "");
        else if (!c.created.empty())
            EXPECT_EQ(img.m_creationTime, c.created);
        else
            EXPECT_EQ(img.m_creationTime, currentTimeOf(c.content));
    }
}

TEST_F(TriggerLogImgTest, CaptureFileStreamStartsAtByte512)
{
    const std::string header = captureHeader("1.1.90");
    ASSERT_EQ(header.size(), 512u);
    const TriggerLogImg img(write(header + kStream));
    ASSERT_EQ(img.m_rawBytes.size(), kStream.size());
    // The cast matters where char is signed: 0xE1 would otherwise compare as -31 and not 225.
    for (size_t i = 0; i < kStream.size(); ++i)
        EXPECT_EQ(img.m_rawBytes[i], static_cast<unsigned char>(kStream[i])) << i;
    ASSERT_EQ(img.getEventTimes(1).size(), 2u);
    // Each count is worth 0.004, so word 256 gives 1.024 and word 1000 gives 4.0.
    EXPECT_DOUBLE_EQ(img.getEventTimes(1)[0], 1.024);
    EXPECT_DOUBLE_EQ(img.getEventTimes(1)[1], 4.0);
}

TEST_F(TriggerLogImgTest, HeaderLogLinesTellWhatWasFound)
{
    LogCapture log;
    const TriggerLogImg img(write(kColonTimeHeader + kStream));
    EXPECT_EQ(log.count("TriggerLogImg::parseHeader() - TriggerLog header found"), 1u);
    EXPECT_EQ(log.count(wxString("Creation date =") + kModifiedText + ", serial# = 0815, firmware version = 1.1.78"), 1u);
    EXPECT_EQ(log.count("TriggerLogImg::parseHeader() - read data from pos 512"), 1u);

    LogCapture raw;
    const TriggerLogImg stream(write(kStream));
    EXPECT_EQ(raw.count("TriggerLogImg::parseHeader() - no valid header found, use log as raw byte stream"), 1u);
    EXPECT_EQ(raw.count("TriggerLogImg::parseHeader() - read data from beginning of the file"), 1u);
}

TEST_F(TriggerLogImgTest, HeaderValuesAreReadWhole)
{
    struct Case
    {
        const char* line;
        wxString serial;
    };
    const Case cases[] = {
        {"SerialNumber=a=b\n", "a=b"},
        {"SerialNumber=a==b\n", "a==b"},
        // "=" signs at the very end of a line are lost.
        {"SerialNumber=a=b==\n", "a=b"},
        {"SerialNumber=47 11\r\n", "47 11\r"},
        {"SerialNumber= 4711 \n", " 4711 "},
    };
    for (const Case& c : cases)
    {
        // The version line makes the block count as a header; without it the serial number would
        // stay empty and the block would be read as stream. Only a line feed ends a value, so
        // blanks and a carriage return stay in it.
        const TriggerLogImg img(write(block(std::string("Version=1\n") + c.line) + kStream));
        EXPECT_EQ(img.m_serialNumber, c.serial) << c.line;
        EXPECT_EQ(img.m_rawBytes.size(), kStream.size()) << c.line;
    }
}

TEST_F(TriggerLogImgTest, MissingFileLeavesAnEmptyLog)
{
    // Only the path is made here and nothing is written to it.
    const wxString path = m_dir.file("gone.triggerlog");
    LogCapture log;
    const TriggerLogImg img(path);
    EXPECT_EQ(log.count("TriggerLogImg::TriggerLogImg() - file does not exist:" + path), 1u);
    EXPECT_TRUE(img.m_rawBytes.empty());
    EXPECT_TRUE(img.m_frames.empty());
    EXPECT_TRUE(img.m_frameCounts.empty());
    EXPECT_EQ(img.m_firmwareVersion, "");
    EXPECT_EQ(img.m_creationTime, "");
    EXPECT_EQ(img.m_serialNumber, "");
}

TEST_F(TriggerLogImgTest, StreamsOfWholeAndPartReadingChunksAreReadToTheEnd)
{
    const size_t chunk = TriggerLogImg::kChunkSize;
    // Sizes of exactly one chunk, a little over one, and one byte short of two, where a loop that
    // drops a short last read or stops after a full one would show.
    for (const size_t size : {chunk, chunk + 7, 2 * chunk - 1})
    {
        std::string stream;
        while (stream.size() + kStream.size() <= size)
            stream += kStream;
        // Fills up the fewer than 12 bytes left over. 0x55 is not the end byte 0x7E, so the filler
        // completes no frame.
        stream.resize(size, '\x55');
        const TriggerLogImg img(write(captureHeader("1.1.90") + stream));
        EXPECT_EQ(img.m_rawBytes.size(), size);
        // Two frames for each whole copy of the stream; the integer division leaves the filler
        // out.
        EXPECT_EQ(img.m_frameCounts.at(1), static_cast<int>(2 * (size / kStream.size()))) << size;
    }
}
