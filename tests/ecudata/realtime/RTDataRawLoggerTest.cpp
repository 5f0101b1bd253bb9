/*
 * Writes raw logs to a temporary file and checks what ends up on disk. The fixture prepares one
 * logger with 512-byte blocks and 56-byte records, and a log comes from one order of calls: header
 * entries, open, append, close. The result is judged by its size, by a Python script, by
 * QuorLogReader or by the header's text. Other tests check which calls are refused, and how the
 * logger moves the marker in the GPS record it shares with the fixture.
 */
#include "ecudata/realtime/RTDataRawLogger.h"

#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/RawGPSRecord.h"

#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
long long fileSize(const wxString& path)
{
    return static_cast<long long>(wxFileName::GetSize(path).GetValue());
}

class RTDataRawLoggerTest : public ::testing::Test
{
protected:
    RTDataRawLoggerTest() : logger(&info, &gps)
    {
        info.setVersionString("K5 2.31");
        info.setCompilationTime("2011-05-27 10:00");
        info.setSerialNumber("00123");
        info.setSignature("K5sig");
        logger.setFileName(path());
        logger.setHeaderValue("BlockSize", "512");
        logger.setHeaderValue("DataLength", "56");
    }

    wxString path() const { return dir.file("run.quorlog"); }

    void appendRecords(int count)
    {
        for (int k = 0; k < count; ++k)
        {
            // Record k is filled with k + 1, so a lost or swapped record shows and none looks like
            // zero filling. This holds for counts up to 255; k = 255 would wrap to 0.
            const std::vector<uint8_t> bytes(56, static_cast<uint8_t>(k + 1));
            // A failed ASSERT leaves only this helper, and the calling test goes on.
            ASSERT_TRUE(logger.appendRecord(bytes.data()));
        }
    }

    // The independent check of the layout, in Python with struct.
    int checkWithPython(int records)
    {
        const std::string command = "/usr/bin/python3 '" + TestPaths::data("/realtime/check_block_log.py") + "' '" +
                                    path().ToStdString() + "' " + std::to_string(records) + " 56";
        // The result is 0 only when the shell could run the script and the script itself ended
        // with 0.
        return std::system(command.c_str());
    }

    TempDir dir;
    FirmwareInfo info;
    RawGPSRecord gps{14};
    // Declared after info and gps because it is given their addresses: they are constructed before
    // it and destroyed after it.
    RTDataRawLogger logger;
};
}

TEST_F(RTDataRawLoggerTest, TwentyRecordsGiveAHeaderAndBlocksOfNineNineAndTwo)
{
    // 512 / 56 is 9 with 8 bytes over, and a record is not split across blocks.
    EXPECT_EQ(logger.getRecordsPerBlock(), 9);
    ASSERT_TRUE(logger.open());
    appendRecords(20);
    ASSERT_TRUE(logger.close());
    // One header block, two blocks of nine records, and a last block with two records that still
    // takes its full 512 bytes.
    EXPECT_EQ(fileSize(path()), 4 * 512);
    // The size has been checked by now, so a machine without Python loses only the layout check.
    if (!wxFileExists("/usr/bin/python3"))
        GTEST_SKIP() << "needs /usr/bin/python3";
    EXPECT_EQ(checkWithPython(20), 0);
}

TEST_F(RTDataRawLoggerTest, CloseRightAfterOpenLeavesOneBlock)
{
    ASSERT_TRUE(logger.open());
    ASSERT_TRUE(logger.close());
    EXPECT_EQ(fileSize(path()), 512);
    if (!wxFileExists("/usr/bin/python3"))
        GTEST_SKIP() << "needs /usr/bin/python3";
    EXPECT_EQ(checkWithPython(0), 0);
}

TEST_F(RTDataRawLoggerTest, TheLogReaderReadsItAsFormatOne)
{
    // Set before open, which puts the firmware's version text in its place.
    logger.setHeaderValue("Version", "overwritten by the identity");
    ASSERT_TRUE(logger.open());
    appendRecords(20);
    ASSERT_TRUE(logger.close());

    QuorLogReader reader;
    ASSERT_TRUE(reader.open(path()));
    ASSERT_EQ(reader.ParseHeader(), 0);
    // The format number is separate from the "Version" entry, which holds the firmware's text.
    EXPECT_EQ(reader.getVersion(), 1);
    EXPECT_EQ(reader.getHeaderValue("Version"), "K5 2.31");
    EXPECT_EQ(reader.getHeaderValue("SerialNumber"), info.getSerialNumber());
    EXPECT_EQ(reader.getHeaderValue("GPSDataLength"), "0");
    VORUPacket packet;
    // The reader cannot tell the zero filling of the last block from records.
    for (int k = 0; k < 27; ++k)
    {
        ASSERT_EQ(reader.getNext(packet), 0) << "record " << k;
        ASSERT_GE(packet.getLength(), 56);
        const uint8_t* payload = packet.getPayload();
        // Three data blocks of nine give 27 records: 20 written ones, then 7 of zeros.
        const uint8_t expected = k < 20 ? static_cast<uint8_t>(k + 1) : 0;
        // The payload may be longer than a record, so the record is taken from its last 56 bytes.
        for (int i = packet.getLength() - 56; i < packet.getLength(); ++i)
            ASSERT_EQ(payload[i], expected) << "record " << k;
    }
    EXPECT_EQ(reader.getNext(packet), -2);
}

TEST_F(RTDataRawLoggerTest, AnIdentityTextCannotAddHeaderEntries)
{
    // Written as it stands, the line break would start a header line of its own and could turn the
    // format into 2.
    info.setVersionString("K5\nLogVersion=2");
    ASSERT_TRUE(logger.open());
    ASSERT_TRUE(logger.close());
    QuorLogReader reader;
    ASSERT_TRUE(reader.open(path()));
    ASSERT_EQ(reader.ParseHeader(), 0);
    EXPECT_EQ(reader.getVersion(), 1);
    EXPECT_EQ(reader.getHeaderValue("LogVersion"), "");
}

TEST_F(RTDataRawLoggerTest, AHeaderEntrySetTwiceIsWrittenOnceWithTheLastValue)
{
    logger.setHeaderValue("Creator", "first");
    logger.setHeaderValue("Creator", "second");
    ASSERT_TRUE(logger.open());
    ASSERT_TRUE(logger.close());
    const std::string header = TempDir::readText(path());
    EXPECT_EQ(header.find("Creator=first"), std::string::npos);
    const size_t at = header.find("Creator=second\n");
    ASSERT_NE(at, std::string::npos);
    // The search starts just past the first hit, so a second entry of any value would be found.
    EXPECT_EQ(header.find("Creator=", at + 1), std::string::npos);
}

TEST_F(RTDataRawLoggerTest, AHeaderTooBigForItsBlockIsRefusedAndNothingWritten)
{
    logger.setHeaderValue("Options", std::string(600, 'x'));
    EXPECT_FALSE(logger.open());
    EXPECT_FALSE(logger.appendRecord(std::vector<uint8_t>(56, 1).data()));
    // The refused open may leave an empty file behind, but no bytes in it.
    EXPECT_FALSE(wxFileExists(path()) && fileSize(path()) > 0);
}

TEST_F(RTDataRawLoggerTest, ARecordTooBigForTheBlockIsRefused)
{
    ASSERT_TRUE(logger.open());
    const std::vector<uint8_t> big(600, 7);
    // One byte more than a whole block. The refusal uses up no room, as the nine records below
    // still fit.
    EXPECT_FALSE(logger.appendRecord(big.data(), 513));
    EXPECT_FALSE(logger.appendBytes(big.data(), 513));
    appendRecords(9);
    // A record may not run past the free part of the block either.
    EXPECT_TRUE(logger.appendBytes(big.data(), 8));
    // Nine records take 504 bytes and the 8 bytes above fill the block to 512, so not even one
    // more byte fits.
    EXPECT_FALSE(logger.appendBytes(big.data(), 1));
    ASSERT_TRUE(logger.close());
    EXPECT_EQ(fileSize(path()), 2 * 512);
}

TEST_F(RTDataRawLoggerTest, NothingIsAppendedWithoutAnOpenFileAndSizesAreChecked)
{
    EXPECT_FALSE(logger.appendRecord(std::vector<uint8_t>(56, 1).data()));
    EXPECT_FALSE(logger.setBlockSize(1));
    EXPECT_FALSE(logger.setRecordSize(0));
    EXPECT_TRUE(logger.setRecordSize(64));
    // 512 / 64 = 8, which also shows that the refused block size of 1 left the old one in place.
    EXPECT_EQ(logger.getRecordsPerBlock(), 8);
    EXPECT_TRUE(logger.setBlockSize(1024));
    EXPECT_EQ(logger.getRecordsPerBlock(), 16);
}

TEST_F(RTDataRawLoggerTest, GpsMarkerTakesTheRecordIndexAndIsResetAtEachBlock)
{
    ASSERT_TRUE(logger.open());
    appendRecords(3);
    logger.markGPSRecord();
    // Three records are in the block, at indices 0 to 2, so the marker names the next one.
    EXPECT_EQ(gps.getMarker(), 3);
    appendRecords(7);
    // Six of these seven fill the block to nine and the seventh belongs to the next one, where the
    // old index would mean nothing.
    EXPECT_EQ(gps.getMarker(), 255);
    logger.setGPSEnabled(true);
    EXPECT_TRUE(logger.isGPSEnabled());
    ASSERT_TRUE(logger.close());
}
