/*
 * Drives the dialog that lists removable devices, looks for a log card and copies its data into an
 * image file. A fake device tree of ordinary files stands in for the hardware, so tests can add
 * cards, remove their files or change permissions before pressing the dialog's buttons. A save
 * runs in the modal loop and ends with 1, while a cancelled one keeps the dialog open until it is
 * closed and yields 0. Because the copy goes on while events are handled, the cancel test steers a
 * writer thread with atomic flags.
 */
#include "tools/sdcard/SDCardSaveDialog.h"

#include "foundation/common/DirHelper.h"
#include "foundation/platform/BlockDeviceCopier.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/FakeBlockDevices.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/UserLogLines.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/regex.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <atomic>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Bytes = FakeBlockDevices::Bytes;

using DialogTestSupport::BoxAnswerer;
using DialogTestSupport::ModalGuard;

// A folder that does not exist counts as empty. The list is not limited to finished images, so a
// partial copy left behind would show up too. Sorting is needed because a directory has no fixed
// order.
wxArrayString imagesIn(const wxString& folder)
{
    wxArrayString files;
    if (wxDirExists(folder))
        wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
    files.Sort();
    return files;
}

class SDCardSaveDialogTest : public ::testing::Test
{
protected:
    SDCardSaveDialogTest() : frame(new wxFrame(nullptr, wxID_ANY, "main")) { frame->Show(); }
    ~SDCardSaveDialogTest() override { frame->Destroy(); }

    static void press(SDCardSaveDialog& dialog, int id)
    {
        DialogTestSupport::click(wxDynamicCast(dialog.FindWindow(id), wxButton));
    }
    static bool enabled(SDCardSaveDialog& dialog, int id) { return dialog.FindWindow(id)->IsEnabled(); }
    // The resting state between operations: four buttons on and "Cancel progress" off. A button
    // left in the wrong state after a refusal, a save or a cancel makes this false.
    static bool idle(SDCardSaveDialog& dialog)
    {
        return enabled(dialog, SDCardSaveDialog::ID_DETECT) && enabled(dialog, SDCardSaveDialog::ID_SAVE_IMAGE) &&
               enabled(dialog, SDCardSaveDialog::ID_REFRESH) && enabled(dialog, SDCardSaveDialog::ID_CLOSE_DIALOG) &&
               !enabled(dialog, SDCardSaveDialog::ID_CANCEL_PROGRESS);
    }
    static std::vector<wxString> entries(SDCardSaveDialog& dialog)
    {
        std::vector<wxString> all;
        for (unsigned i = 0; i < dialog.devices()->GetCount(); ++i)
            all.push_back(dialog.devices()->GetString(i));
        return all;
    }
    // Builds the line expected in the device list. A device that is not mounted shows "-" as its
    // mount point.
    wxString describe(const std::string& name, const char* media, const char* mount = "-") const
    {
        return tree.devicePath(name) + " (" + media + ") Mounted on: " + mount;
    }
    wxString imageFolder() const { return DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true); }

    // Saves the selected device through the modal run; its result.
    int save(SDCardSaveDialog& dialog)
    {
        ModalGuard guard(dialog, 20000);
        const int result = DialogTestSupport::runModal(dialog, [&] { press(dialog, SDCardSaveDialog::ID_SAVE_IMAGE); });
        // The test presses only the save button, so the dialog has to close by itself once the
        // copy is done, before the guard steps in.
        EXPECT_FALSE(guard.fired);
        return result;
    }

    // Members are built in this order and destroyed in reverse after the destructor body, so the
    // settings folder and the device tree exist for as long as the frame is in use.
    SettingsDir settings;
    FakeBlockDevices tree;
    wxFrame* frame;
};
}

TEST_F(SDCardSaveDialogTest, OnlyRemovableDevicesAreOfferedWithTheirMediaAndMount)
{
    tree.add("sda", false, FakeBlockDevices::otherCard(4096));
    tree.add("sdb", true, FakeBlockDevices::logCard(8192, 1024), "Generic", "SD Reader");
    tree.add("sdc", true, FakeBlockDevices::otherCard(2048));
    // The mount line names the partition, sdb1, but the mount point must appear on the entry for
    // the whole device, sdb.
    tree.setMounts(std::string((tree.devicePath("sdb") + "1 /media/user/CARD vfat rw 0 0\n").utf8_str()));
    SDCardSaveDialog dialog(frame, tree.roots());
    EXPECT_EQ(dialog.GetTitle(), "SD Card - Save image");
    // sda is missing because it was added as not removable. 8192 bytes show as 8.00 kB, and sdc
    // was given no maker or model, so its text ends after the size.
    EXPECT_EQ(entries(dialog),
              (std::vector<wxString>{describe("sdb", "removable media, 8.00 kB, Generic SD Reader", "/media/user/CARD"),
                                     describe("sdc", "removable media, 2.00 kB")}));
    EXPECT_EQ(dialog.devices()->GetSelection(), 0);
    EXPECT_TRUE(idle(dialog));
    EXPECT_EQ(dialog.readLabel()->GetLabel(), "Read: ");

    // A card put in later shows after "Refresh list".
    tree.add("sdd", true, FakeBlockDevices::otherCard(1024));
    press(dialog, SDCardSaveDialog::ID_REFRESH);
    // Three and not five: the refresh replaces the old entries instead of adding to them.
    EXPECT_EQ(entries(dialog).size(), 3u);
}

TEST_F(SDCardSaveDialogTest, DetectStopsAtTheFirstLogCardAndSelectsIt)
{
    tree.add("sdb", true, FakeBlockDevices::otherCard(2048));
    tree.add("sdc", true, FakeBlockDevices::logCard(2048, 1024));
    // Any read of the third would be reported: its device is gone.
    tree.add("sdd", true, FakeBlockDevices::logCard(2048, 1024));
    // Only the device file goes. The entry in the tree stays, so the device is still listed, as
    // the count below confirms.
    ASSERT_TRUE(wxRemoveFile(tree.devicePath("sdd")));
    SDCardSaveDialog dialog(frame, tree.roots());
    ASSERT_EQ(entries(dialog).size(), 3u);
    press(dialog, SDCardSaveDialog::ID_DETECT);
    const std::vector<wxString> shown = entries(dialog);
    // The whole text is compared, so one more line about the third device would fail the test.
    EXPECT_EQ(dialog.messages()->GetValue(), "Devname=" + tree.devicePath("sdb") + "\n" + shown[0] +
                                                 " does not contain QUOR log\n" + "Devname=" + tree.devicePath("sdc") +
                                                 "\n" + "Valid QUORlogs on: " + shown[1] + "\n");
    EXPECT_EQ(dialog.devices()->GetSelection(), 1);
    EXPECT_TRUE(idle(dialog));
}

TEST_F(SDCardSaveDialogTest, DetectWithoutALogCardSaysSo)
{
    // The tree is kept between rounds: the first runs with no device at all, the second with a
    // card that holds no log.
    for (bool anyDevice : {false, true})
    {
        if (anyDevice)
            tree.add("sdb", true, FakeBlockDevices::otherCard(2048));
        SDCardSaveDialog dialog(frame, tree.roots());
        press(dialog, SDCardSaveDialog::ID_DETECT);
        EXPECT_TRUE(dialog.messages()->GetValue().EndsWith("None of the available devices contains valid QUOR log\n"))
            << anyDevice;
        // The line about a single device may appear only when there was a device to read.
        EXPECT_EQ(dialog.messages()->GetValue().Contains(" does not contain QUOR log\n"), anyDevice);
        EXPECT_TRUE(idle(dialog));
    }
}

TEST_F(SDCardSaveDialogTest, SaveRefusesWhatItCannotSave)
{
    tree.add("sdb", true, FakeBlockDevices::otherCard(4096));
    tree.add("sdc", true, FakeBlockDevices::logCard(4096, 1024));
    ASSERT_TRUE(wxRemoveFile(tree.devicePath("sdc")));
    // File permissions do not stop the superuser from reading, so the last row cannot expect a
    // refusal when the tests run as root.
    const bool root = ::geteuid() == 0;
    tree.add("sdd", true, FakeBlockDevices::logCard(4096, 1024));
    ASSERT_EQ(::chmod(tree.devicePath("sdd").utf8_str(), 0), 0);
    // Selection -1 means nothing is selected, and an icon of 0 means that the style is not
    // checked. The other rows are a card without a log, a device file that is gone and one without
    // read permission.
    const struct
    {
        int selection;
        wxString box;
        long icon;
    } rows[] = {
        {-1, "No device has been selected", 0},
        {0, "There is no card attached into the card reader or the card does not contain QUOR Log", wxICON_ERROR},
        {1, "Cannot read " + tree.devicePath("sdc") + ": No such file or directory", wxICON_ERROR},
        // The superuser reads it all the same (the platform tests check this as a plain user).
        {2,
         root ? wxString("There is no card attached into the card reader or the card does not contain QUOR Log")
              : "Cannot read " + tree.devicePath("sdd") +
                    ": Permission denied (your user needs read access to the device, for example as a member of its "
                    "group)",
         wxICON_ERROR},
    };
    for (const auto& row : rows)
    {
        SDCardSaveDialog dialog(frame, tree.roots());
        dialog.devices()->SetSelection(row.selection);
        // Answers the error box with OK, which would otherwise wait for a user. It must exist
        // before the press, because the box opens during it.
        ModalRecorder boxes(wxID_OK);
        press(dialog, SDCardSaveDialog::ID_SAVE_IMAGE);
        if (root && row.selection == 2)
            continue;
        ASSERT_EQ(boxes.shown.size(), 1u) << row.selection;
        EXPECT_EQ(boxes.shown[0].message, row.box) << row.selection;
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        if (row.icon)
        {
            EXPECT_TRUE(boxes.shown[0].style & row.icon) << row.selection;
        }
        // A refusal must leave no trace: the buttons are back, no file was created and no image
        // path is set.
        EXPECT_TRUE(idle(dialog)) << row.selection;
        EXPECT_TRUE(imagesIn(imageFolder()).empty()) << row.selection;
        EXPECT_TRUE(dialog.getImagePath().empty());
    }
}

TEST_F(SDCardSaveDialogTest, ASaveWritesTheCardsDataAndEndsWithOne)
{
    // Data over three copy blocks and a bit, then blank to the card's end.
    const size_t dataBytes = 3 * BlockDeviceCopier::kBlockSize + 700;
    // The card is 16 blocks long so that a copy running to its end would be clearly longer than
    // one that stops after the data.
    const Bytes card = FakeBlockDevices::logCard(16 * BlockDeviceCopier::kBlockSize, dataBytes);
    tree.add("sdb", true, card);
    UserLogLines userLog;
    SDCardSaveDialog dialog(frame, tree.roots());
    EXPECT_EQ(save(dialog), 1);
    const wxString path = dialog.getImagePath();
    EXPECT_TRUE(path.StartsWith(imageFolder())) << path;
    // Eight digits for the date and six for the time, with no count, since no other image exists
    // yet.
    wxRegEx name("^[0-9]{8}_[0-9]{6}\\.raw$");
    // The match starts right after the folder's own length, so the folder text has to end with its
    // separator.
    EXPECT_TRUE(name.Matches(path.Mid(imageFolder().size()))) << path;
    // Up to the fourth blank block after the data.
    const size_t copied = 8 * BlockDeviceCopier::kBlockSize;
    // The data fills three blocks and 700 bytes of a fourth, and four blank blocks follow, which
    // makes 8 of the card's 16. Comparing inside EXPECT_TRUE keeps a failure from printing all
    // those bytes.
    EXPECT_TRUE(FakeBlockDevices::readBytes(path) == Bytes(card.begin(), card.begin() + static_cast<long>(copied)));
    // The finished image is the only file, so the partial file has gone.
    EXPECT_EQ(imagesIn(imageFolder()), wxArrayString(1, &path));
    EXPECT_TRUE(userLog.has("SD Card image saved to: " + path));
    // Eight blocks of 32768 bytes are 262144 bytes, and divided by 1024 that is 256.
    EXPECT_EQ(dialog.readLabel()->GetLabel(), "Read: 256.00 kB (262144 bytes)");
    EXPECT_TRUE(dialog.messages()->GetValue().EndsWith("Process ended\n"));
    EXPECT_TRUE(idle(dialog));
}

TEST_F(SDCardSaveDialogTest, TwoSavesInOneSecondKeepBothImages)
{
    tree.add("sdb", true, FakeBlockDevices::logCard(8 * BlockDeviceCopier::kBlockSize, 5000));
    wxArrayString paths;
    for (int i = 0; i < 2; ++i)
    {
        SDCardSaveDialog dialog(frame, tree.roots());
        EXPECT_EQ(save(dialog), 1);
        paths.Add(dialog.getImagePath());
    }
    // The two saves may or may not fall in the same second, so only the difference is checked
    // here. The fixed time below tests the clash itself.
    EXPECT_NE(paths[0], paths[1]);
    EXPECT_EQ(imagesIn(imageFolder()).size(), 2u);
    // 5000 bytes fit in one block, and with four blank ones after it the image is five blocks
    // long.
    for (const wxString& path : paths)
        EXPECT_EQ(FakeBlockDevices::readBytes(path).size(), 5 * BlockDeviceCopier::kBlockSize) << path;

    // The same second on the clock: the names go on with a count.
    const wxDateTime when(27, wxDateTime::May, 2011, 13, 9, 56);
    TempDir folder;
    const wxString base = folder.path() + "/";
    // With nothing in the folder the plain name is used: 27 May 2011, 13:09:56 becomes
    // 20110527_130956.
    EXPECT_EQ(SDCardSaveDialog::uniqueImagePath(base, when), base + "20110527_130956.raw");
    FakeBlockDevices::writeBytes(base + "20110527_130956.raw", {1});
    EXPECT_EQ(SDCardSaveDialog::uniqueImagePath(base, when), base + "20110527_130956-1.raw");
    // A copy still running owns its name too.
    FakeBlockDevices::writeBytes(base + "20110527_130956-1.raw.part", {1});
    // The count passes over -1 although no finished image has that name. Otherwise the running
    // copy would later collide with the new one.
    EXPECT_EQ(SDCardSaveDialog::uniqueImagePath(base, when), base + "20110527_130956-2.raw");
}

// A pipe stands in for a slow card: its writer stays open from the first-block check on, and
// after the first copy block waits until the test has pressed "Cancel progress".
TEST_F(SDCardSaveDialogTest, CancelKeepsNoImageAndLeavesTheDialogOpen)
{
    const wxString fifo = tree.devicePath("sdb");
    tree.add("sdb", true, FakeBlockDevices::logCard(4096, 4096));
    // The pipe takes the path of the ordinary file, so the dialog lists it like any other device.
    ASSERT_TRUE(wxRemoveFile(fifo));
    ASSERT_EQ(::mkfifo(fifo.utf8_str(), 0600), 0);
    // These flags are shared by the writer thread and the test. "stop" ends both waiting loops, so
    // the thread can finish even if the dialog never gets as far as expected.
    std::atomic<bool> copyOpened{false};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> stop{false};
    std::thread card([&] {
        const Bytes block = FakeBlockDevices::logCard(BlockDeviceCopier::kBlockSize, BlockDeviceCopier::kBlockSize);
        // Opening a pipe for writing blocks until someone opens it for reading, so the thread
        // waits here until the save has been pressed.
        const int fd = ::open(fifo.utf8_str(), O_WRONLY);
        if (fd < 0)
            return;
        // The first-block check reads 512 bytes and closes its end; the copy opens the next.
        if (::write(fd, block.data(), 512) == 512)
        {
            // Between the check and the copy the pipe may have no reader, and writing then would
            // raise SIGPIPE. The thread therefore holds back until the copy is known to have
            // started.
            while (!copyOpened && !stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!stop && ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size()))
            {
                // The writer stays silent but keeps its end open, so the copy waits for data and
                // does not see an end of file. After the cancel one more block is written, which
                // lets a read that is still waiting return.
                while (!cancelled && !stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                (void)::write(fd, block.data(), block.size());
            }
        }
        ::close(fd);
    });
    UserLogLines userLog;
    SDCardSaveDialog dialog(frame, tree.roots());
    ModalGuard guard(dialog, 20000);
    bool copyingSeen = false;
    bool stayedOpen = false;
    bool closeBoxIgnored = false;
    const int result = DialogTestSupport::runModal(dialog, [&] {
        press(dialog, SDCardSaveDialog::ID_SAVE_IMAGE);
        copyOpened = true;
        // The copy is written under a separate partial name, so progress has to be looked for
        // there and not at the final path.
        const wxString part = BlockDeviceCopier::partPathOf(dialog.getImagePath());
        copyingSeen = EventPump::until(
            [&] { return FakeBlockDevices::readBytes(part).size() >= BlockDeviceCopier::kBlockSize; }, 10000);
        // Closing the window during a copy must have no effect, and the dialog must still be in
        // its modal loop afterwards.
        dialog.Close();
        closeBoxIgnored = dialog.IsModal();
        press(dialog, SDCardSaveDialog::ID_CANCEL_PROGRESS);
        // Set only after the button was pressed. The other way round, the writer could close the
        // pipe first and the copy could end normally.
        cancelled = true;
        // The close button is disabled during a copy, so the test waits for the idle state before
        // pressing it.
        stayedOpen = EventPump::until([&] { return idle(dialog); }, 10000) && dialog.IsModal();
        press(dialog, SDCardSaveDialog::ID_CLOSE_DIALOG);
    });
    stop = true;
    // Frees a writer still waiting for a reader.
    const int unblock = ::open(fifo.utf8_str(), O_RDONLY | O_NONBLOCK);
    // The reading end stays open until the join, so a writer freed from its open() still has a
    // reader for its first 512 bytes.
    card.join();
    if (unblock >= 0)
        ::close(unblock);
    EXPECT_FALSE(guard.fired);
    EXPECT_TRUE(copyingSeen);
    EXPECT_TRUE(closeBoxIgnored);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, 0);
    // Neither an image nor a partial file may remain after a cancel.
    EXPECT_TRUE(imagesIn(imageFolder()).empty());
    EXPECT_FALSE(userLog.has("SD Card image saved to: " + dialog.getImagePath()));
    EXPECT_TRUE(dialog.messages()->GetValue().Contains("Process ended\n"));
}

TEST_F(SDCardSaveDialogTest, TheReadLabelCountsInBinaryUnitsAndTheGaugeMovesEvery25th)
{
    // A unit changes only above 1024, so 1024 bytes stay in B, and 1025 / 1024 is cut to 1.00 kB
    // by the two decimals. GB is the largest unit: 2^50 bytes are 1048576 GB. The 64-bit type
    // keeps shifts such as 5 << 30 from overflowing an int.
    const struct
    {
        uint64_t bytes;
        const char* label;
    } rows[] = {
        {0, "Read: 0.00 B (0 bytes)"},
        {1024, "Read: 1024.00 B (1024 bytes)"},
        {1025, "Read: 1.00 kB (1025 bytes)"},
        {2048, "Read: 2.00 kB (2048 bytes)"},
        {uint64_t(3) << 20, "Read: 3.00 MB (3145728 bytes)"},
        // Cards above 4 GB count on.
        {uint64_t(5) << 30, "Read: 5.00 GB (5368709120 bytes)"},
        {uint64_t(1) << 50, "Read: 1048576.00 GB (1125899906842624 bytes)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SDCardSaveDialog::readText(row.bytes), row.label) << row.bytes;

    SDCardSaveDialog dialog(frame, tree.roots());
    // The counter is static and goes on across dialogs, so earlier tests may have moved it. The
    // expected pulses are counted from wherever it stands now.
    const unsigned long first = SDCardSaveDialog::progressCount();
    unsigned long expected = 0;
    for (unsigned long n = 0; n < 60; ++n)
    {
        // The gauge moves when the count before the call is a multiple of 25. Starting at 10, the
        // calls run from 10 to 69 and meet 25 and 50; starting at 0 they also meet 0.
        expected += (first + n) % 25 == 0 ? 1 : 0;
        dialog.showProgress(2048);
    }
    EXPECT_EQ(dialog.pulseCount(), expected);
    // Any 60 numbers in a row hold at least two multiples of 25, so this rules out a comparison of
    // zero with zero.
    EXPECT_GE(expected, 2u);
    EXPECT_EQ(SDCardSaveDialog::progressCount(), first + 60);
    // The argument is the total read so far, not an increment: after 60 calls with 2048 the label
    // still shows 2.00 kB.
    EXPECT_EQ(dialog.readLabel()->GetLabel(), "Read: 2.00 kB (2048 bytes)");
}
