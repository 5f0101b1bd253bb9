#include "tools/configtransfer/ConfigSaver2.h"

#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "support/CanvasDialogSupport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <string>

namespace
{
// The progress window draws with the program's theme.
::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

InputEvent lineEvent(const std::string& text)
{
    std::string payload = text;
    payload.push_back('\0');
    InputEvent event(0);
    event.setPacket(VORUPacket(0, 140, static_cast<uint8_t>(payload.size()),
                               reinterpret_cast<const uint8_t*>(payload.data())));
    return event;
}

InputEvent packetEvent(uint8_t type)
{
    InputEvent event(0);
    event.setPacket(VORUPacket(0, type, 0));
    return event;
}

// Hands the event to the saver as its owner's event table does; whether it was skipped.
bool deliver(ConfigSaver2& saver, InputEvent event)
{
    event.Skip(false);
    saver.onInputEvent(event);
    return event.GetSkipped();
}

class ConfigSaver2Test : public ::testing::Test
{
protected:
    TempDir dir;
    wxString path = dir.file("k5.quorcfg");
    ConfigSaver2 saver;
};
}

TEST_F(ConfigSaver2Test, HeaderThenEachLineWithLfWhileTheDialogCountsLines)
{
    LogCapture log;
    ASSERT_TRUE(saver.open(path, "# Serial: 123\n"));
    bcProgressDialog* dialog = saver.getProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Download config in progress!");
    EXPECT_EQ(dialog->getMessage(), "Line:");
    EXPECT_EQ(dialog->getMaximum(), 100);

    EXPECT_TRUE(deliver(saver, lineEvent("rpm=7000")));
    EXPECT_EQ(dialog->getMessage(), "Line: 1");
    EXPECT_TRUE(deliver(saver, lineEvent("")));
    EXPECT_TRUE(deliver(saver, lineEvent("map=100")));
    EXPECT_EQ(dialog->getMessage(), "Line: 3");
    EXPECT_TRUE(dialog->isPulsing());
    EXPECT_EQ(saver.getLineCount(), 3);
    // Nothing reaches the file before the end.
    EXPECT_FALSE(wxFileExists(path));

    EXPECT_TRUE(deliver(saver, packetEvent(143)));
    EXPECT_EQ(TempDir::readText(path), "# Serial: 123\nrpm=7000\n\nmap=100\n");
    EXPECT_EQ(saver.getProgressDialog(), nullptr);
    EXPECT_EQ(saver.getLineCount(), 0);
    EXPECT_TRUE(log.contains("Firmware config has been saved to: " + path));
}

TEST_F(ConfigSaver2Test, EmptyHeaderStartsTheFileWithTheFirstLine)
{
    ASSERT_TRUE(saver.open(path, ""));
    deliver(saver, lineEvent("a=1"));
    deliver(saver, packetEvent(143));
    EXPECT_EQ(TempDir::readText(path), "a=1\n");
}

TEST_F(ConfigSaver2Test, AnOldFileIsReplacedNotAppendedTo)
{
    TempDir::writeText(path, "old=1\nold=2\n");
    ASSERT_TRUE(saver.open(path, "h\n"));
    deliver(saver, lineEvent("new=1"));
    deliver(saver, packetEvent(143));
    EXPECT_EQ(TempDir::readText(path), "h\nnew=1\n");
}

TEST_F(ConfigSaver2Test, WithNoFileOpenNothingIsWrittenAndEventsAreStillSkipped)
{
    LogCapture log;
    const wxString missing = dir.file("no-such-dir/k5.quorcfg");
    EXPECT_FALSE(saver.open(missing, "h\n"));
    EXPECT_FALSE(saver.isOpen());
    EXPECT_EQ(saver.getProgressDialog(), nullptr);
    EXPECT_TRUE(deliver(saver, lineEvent("a=1")));
    EXPECT_EQ(saver.getLineCount(), 0);
    EXPECT_TRUE(deliver(saver, packetEvent(143)));
    EXPECT_FALSE(wxFileExists(missing));
    // A failure is not reported as a save.
    EXPECT_EQ(log.countContaining("has been saved"), 0u);
    EXPECT_EQ(log.countContaining("no config file open, nothing saved"), 1u);
    EXPECT_EQ(log.countContaining("cannot write the config file"), 1u);

    // Never opened at all: the same.
    ConfigSaver2 fresh;
    EXPECT_TRUE(deliver(fresh, lineEvent("a=1")));
    EXPECT_TRUE(deliver(fresh, packetEvent(143)));
}

TEST_F(ConfigSaver2Test, OtherPacketTypesChangeNothing)
{
    ASSERT_TRUE(saver.open(path, "h\n"));
    deliver(saver, lineEvent("a=1"));
    for (uint8_t type : {0, 1, 7, 141, 142, 144, 255})
        EXPECT_TRUE(deliver(saver, packetEvent(type)));
    EXPECT_EQ(saver.getLineCount(), 1);
    EXPECT_NE(saver.getProgressDialog(), nullptr);
    deliver(saver, packetEvent(143));
    EXPECT_EQ(TempDir::readText(path), "h\na=1\n");
}

TEST_F(ConfigSaver2Test, FailedDownloadLeavesThePreviousFileAlone)
{
    TempDir::writeText(path, "previous=1\n");
    ASSERT_TRUE(saver.open(path, "h\n"));
    deliver(saver, lineEvent("half=1"));
    // What the director does when the download fails.
    saver.close();
    EXPECT_FALSE(saver.removeFile());
    EXPECT_EQ(saver.getProgressDialog(), nullptr);
    EXPECT_EQ(TempDir::readText(path), "previous=1\n");
    // A late end packet after close saves nothing.
    deliver(saver, packetEvent(143));
    EXPECT_EQ(TempDir::readText(path), "previous=1\n");
}

TEST_F(ConfigSaver2Test, FileThisSaverWroteCanBeRemoved)
{
    ASSERT_TRUE(saver.open(path, "h\n"));
    deliver(saver, packetEvent(143));
    ASSERT_TRUE(wxFileExists(path));
    EXPECT_TRUE(saver.removeFile());
    EXPECT_FALSE(wxFileExists(path));
    // Opening again forgets it: a new, failed download never removes the file.
    TempDir::writeText(path, "user=1\n");
    ASSERT_TRUE(saver.open(path, "h\n"));
    saver.close();
    EXPECT_FALSE(saver.removeFile());
    EXPECT_TRUE(wxFileExists(path));
}

// Closing every window (as the main window's tidy-up does) deleted the progress window under
// the saver, whose next line pulsed the freed window.
TEST_F(ConfigSaver2Test, AProgressWindowClosedByOthersIsLetGoAndTheLinesStillReachTheFile)
{
    ASSERT_TRUE(saver.open(path, ""));
    bcProgressDialog* dialog = saver.getProgressDialog();
    ASSERT_NE(dialog, nullptr);
    delete dialog;
    EXPECT_EQ(saver.getProgressDialog(), nullptr);
    EXPECT_TRUE(deliver(saver, lineEvent("rpm=7000")));
    EXPECT_TRUE(deliver(saver, packetEvent(143)));
    EXPECT_EQ(TempDir::readText(path), "rpm=7000\n");
}

namespace
{
// 8 MiB: far above the few kilobytes a real configuration holds.
const size_t kBound = 8 * 1024 * 1024;
// With its LF a line of the longest payload is 255 bytes; 8 MiB is 32896 of them and 128
// bytes more, which a header of 127 characters and its LF make up.
const std::string kLongLine(254, 'x');
const std::string kHeader = std::string(127, '#') + "\n";
const int kLinesToTheBound = 32896;
}

TEST_F(ConfigSaver2Test, AConfigurationOfExactlyTheBoundIsStillSaved)
{
    ASSERT_TRUE(saver.open(path, kHeader));
    for (int i = 0; i < kLinesToTheBound; ++i)
        deliver(saver, lineEvent(kLongLine));
    EXPECT_TRUE(saver.getFailure().empty());
    EXPECT_TRUE(saver.isOpen());
    deliver(saver, packetEvent(143));
    ASSERT_TRUE(wxFileExists(path));
    EXPECT_EQ(wxFileName::GetSize(path), wxULongLong(kBound));
}

// Every line was kept until the end packet, without bound: a link that never sent the end grew
// the program's memory without end.
TEST_F(ConfigSaver2Test, EndlessLinesWithoutTheEndFailAtTheBoundAndKeepTheOldFile)
{
    LogCapture log;
    TempDir::writeText(path, "previous=1\n");
    ASSERT_TRUE(saver.open(path, kHeader));
    for (int i = 0; i < kLinesToTheBound; ++i)
        deliver(saver, lineEvent(kLongLine));
    ASSERT_TRUE(saver.getFailure().empty());

    // One empty line more is one byte past the bound.
    EXPECT_TRUE(deliver(saver, lineEvent("")));
    EXPECT_EQ(saver.getFailure(), "The ECU sent more than 8 MiB of configuration without its end; nothing was saved.");
    EXPECT_FALSE(saver.isOpen());
    EXPECT_EQ(saver.getProgressDialog(), nullptr);
    EXPECT_EQ(saver.getLineCount(), 0);
    EXPECT_EQ(log.countContaining("Firmware config not saved to " + path + ": The ECU sent more than 8 MiB"), 1u);

    // What still comes, the end too, changes nothing.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(deliver(saver, lineEvent(kLongLine)));
    EXPECT_TRUE(deliver(saver, packetEvent(143)));
    EXPECT_EQ(TempDir::readText(path), "previous=1\n");
    EXPECT_FALSE(saver.removeFile());
    EXPECT_EQ(log.countContaining("has been saved"), 0u);

    // The next download starts afresh.
    ASSERT_TRUE(saver.open(path, "h\n"));
    EXPECT_TRUE(saver.getFailure().empty());
    deliver(saver, lineEvent("a=1"));
    deliver(saver, packetEvent(143));
    EXPECT_EQ(TempDir::readText(path), "h\na=1\n");
}
