/*
 * Runs the two SD card commands of the main window, search and open image, first where they must
 * refuse and then where they list a card. A modal hook answers message boxes and the file chooser
 * and notes the title of every dialog, so a test can tell from the count that nothing else opened.
 * The overview dialog is let through and driven by a WhenModal callback inside its own loop. The
 * derived fixture adds a simulated ECU on a pty, whose card holds an image built in memory.
 */
#include "mainwindow/MainFrame.h"

#include "app/QuorTuneController.h"
#include "bitmapcanvas/bcMessageDialog.h"
#include "comm/BaudRateSelector.h"
#include "comm/QuorDeviceControllerEvent.h"
#include "device/QuorTuneEventDispatcher.h"

#include "comm/SDCardFileDownloader.h"
#include "common/DirHelper.h"
#include "sdcard/SDCardDialog.h"
#include "sdcard/SDCardDownloadPanel.h"
#include "gui/WorkingDirDb.h"
#include "mainwindow/MainFrameCommands.h"
#include "parsers/MTConfigData.h"

#include "../comm/SdCardTestSupport.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/FileChooserAnswer.h"
#include "support/LogCapture.h"
#include "support/WatchedMainFrameTest.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/checklst.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace SdCardTestSupport;

namespace
{
// Message boxes answered with OK, the file chooser with the path given (cancelled without
// one); the overview itself runs its own modal loop.
class Answers : public wxModalDialogHook
{
public:
    Answers() { Register(); }
    ~Answers() override { Unregister(); }

    wxString fileToChoose;
    std::vector<wxString> boxes;
    std::vector<wxString> titles;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        // Noted before any answer is chosen, so dialogs that are answered without showing count as
        // well. A file chooser is noted by its message, other dialogs by their title.
        titles.push_back(files ? files->GetMessage() : dialog->GetTitle());
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back(box->GetMessage());
            return wxID_OK;
        }
        if (files)
            return answerFileChooser(files, fileToChoose);
        // Lets the dialog show; its ShowModal then runs as usual until something closes it.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// Shared base of the tests with and without an ECU. It keeps the list cache and the loaded flag,
// both of which outlast a single window, under the control of the test.
class MainFrameSdCardTest : public WatchedMainFrameTest
{
protected:
    // GPS off: no receiver may be looked for.
    void build(const std::string& settings = "comm_enabled=0\n")
    {
        // The cache is reached through a static call and outlives the window. Emptied before the
        // window is built, it cannot hand this test a list read by an earlier one.
        SDCardFileDownloader::resetListCache();
        show(settings + "\n[gps]\nenabled=0\n");
    }
    void TearDown() override
    {
        // The window goes first, so nothing it does while closing can fill the cache again after
        // the reset.
        WatchedMainFrameTest::TearDown();
        SDCardFileDownloader::resetListCache();
    }
    void loadDescription()
    {
        // The global description may be absent or left over from another test, so it is created
        // only when missing. Setting the flag is enough for the commands to get past their check;
        // no configuration file is read here.
        if (!MTConfigData::getGlobal())
            MTConfigData::createGlobal();
        MTConfigData::getGlobal()->setLoaded(true);
    }
};
}

TEST_F(MainFrameSdCardTest, WithoutAConfigurationNeitherEntryOpens)
{
    build();
    // Another test in the same process may have left the flag set.
    if (MTConfigData::getGlobal())
        MTConfigData::getGlobal()->setLoaded(false);
    Answers answers;
    // A chooser that opened by mistake would be given a path rather than a quiet cancel, and its
    // title would raise the count below above 2.
    answers.fileToChoose = "/nonexistent";
    for (int id : {MF_SD_SEARCH, MF_SD_OPEN_IMAGE})
        command(id);
    EXPECT_EQ((std::vector<wxString>{"No config file loaded!", "No config file loaded!"}), answers.boxes);
    EXPECT_EQ(2u, answers.titles.size()) << "no file chooser and no overview";
}

TEST_F(MainFrameSdCardTest, SearchNeedsAConnectedEcu)
{
    build();
    loadDescription();
    Answers answers;
    LogCapture log;
    command(MF_SD_SEARCH);
    EXPECT_EQ(std::vector<wxString>{"ECU is not detected!"}, answers.boxes);
    // The single title is that of the message box, so the overview did not open.
    EXPECT_EQ(1u, answers.titles.size());
}

TEST_F(MainFrameSdCardTest, OpenImageFileListsTheImageInTheOverview)
{
    build();
    loadDescription();
    TempDir files;
    const wxString image = files.file("card.raw");
    ImageBuilder card;
    // The two entries written here are the 2 files expected in the list.
    card.block(0, directoryBlock(10187, 3, {entry(3, 256, 1), entry(3, 270, 2)}));
    card.data(256, 290);
    writeFile(std::string(image.utf8_str()), card.build());

    Answers answers;
    answers.fileToChoose = image;
    // Stays 0 if the overview never opens, so the check after the command fails.
    unsigned listed = 0;
    bool rescanOff = false;
    DialogTestSupport::WhenModal<SDCardDialog> look([&](SDCardDialog* dialog) {
        // The list is read once the download panel has come up, for which the reading of the image
        // gets up to 5 seconds.
        EventPump::until([&] { return dialog->getDownloadPanel()->IsShown(); }, 5000);
        listed = dialog->getDownloadPanel()->getFileList()->GetCount();
        rescanOff = !dialog->getDownloadPanel()->getRescan()->IsEnabled();
        // Without this the overview's modal loop would go on and the command below would not
        // return.
        dialog->Close();
    });
    command(MF_SD_OPEN_IMAGE);
    EXPECT_EQ(2u, listed);
    EXPECT_TRUE(rescanOff);
    EXPECT_TRUE(answers.boxes.empty());
    // Destroying a top-level window is put off until the event loop is idle. The loop below
    // therefore also takes a dialog that is already on the pending list as gone.
    EventPump::forMs(20);
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_FALSE(dynamic_cast<SDCardDialog*>(window) && !wxPendingDelete.Member(window)) << "the overview is gone";

    // Cancelling the chooser opens nothing.
    answers.fileToChoose.clear();
    // Drops the titles of the first run, so the chooser's title must be the only one noted after
    // the cancel.
    answers.titles.clear();
    command(MF_SD_OPEN_IMAGE);
    EXPECT_EQ(std::vector<wxString>{"Choose SD Card image file"}, answers.titles);
}

namespace
{
// The window connected over a pty to the simulated K5 with its SD card.
class MainFrameSdCardEcuTest : public MainFrameSdCardTest
{
protected:
    MainFrameSdCardEcuTest()
        : k5([this](EcuSimulator& ecu) {
              // Puts the card into the simulator with the persona's byte filter and keeps the
              // shared pointer, so the test can later ask which commands the card received.
              card = SdCardPersona::install(ecu, std::make_shared<SdCardPersona::Card>(),
                                            k5.persona.megatune().byteFilter());
              ImageBuilder image;
              image.block(0, directoryBlock(10187, 3, {entry(3, 256, 1), entry(3, 262, 1)}));
              image.data(256, 270);
              card->image = image.build();
              // The expected command text is taken from BaudRateSelector itself, so simulator and
              // program agree on how 115200 is requested.
              ecu.acceptRateCommand(std::string(BaudRateSelector::rateCommand(115200).utf8_str()), 115200);
          })
    {
        SimulatedK5::installFirmwareHeader();
    }

    // The first connection of a serial number asks for the ECU's name; the simulated
    // firmware's header is not the program's.
    DialogTestSupport::WhenModal<wxTextEntryDialog> nameTheEcu{[](wxTextEntryDialog* d) { d->EndModal(wxID_CANCEL); }};
    DialogTestSupport::WhenModal<bcMessageDialog> headerNotice{[](bcMessageDialog* d) { d->EndModal(wxID_CANCEL); }};
    // Declared before k5, because the callback given to k5's constructor assigns it. Members are
    // built in this order, so the pointer exists whenever the callback runs and is destroyed after
    // k5.
    std::shared_ptr<SdCardPersona::Card> card;
    SimulatedK5 k5;
};
}

TEST_F(MainFrameSdCardEcuTest, SearchOverTheConnectedEcuBorrowsTheLinkAndGivesItBack)
{
    // The pty must be open before the window is built, since the settings passed to build name its
    // port.
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    ASSERT_TRUE(EventPump::until([&] { return frame->getController()->isConnected() &&
                                              count(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED) > 0; },
                                 60000));
    loadDescription();
    // Counted after the connection is up, so that events from connecting do not mix with those the
    // search causes.
    const int stopsBefore = count(QuorDeviceControllerEvent::QDC_EVENT_STOPPED);
    const int resumesBefore = count(QuorDeviceControllerEvent::QDC_EVENT_START_RESUMING);

    unsigned listed = 0;
    DialogTestSupport::WhenModal<SDCardDialog> look([&](SDCardDialog* dialog) {
        EventPump::until([&] { return dialog->getDownloadPanel()->IsShown(); }, 60000);
        listed = dialog->getDownloadPanel()->getFileList()->GetCount();
        DialogTestSupport::click(dialog->getDownloadPanel()->getClose());
    });
    command(MF_SD_SEARCH);
    EXPECT_EQ(2u, listed) << "the card was read through the ECU";
    // Commands that reached the card show that the list came over the link and not from the cache.
    EXPECT_FALSE(card->takeCommands().empty());
    EXPECT_TRUE(EventPump::until(
        [&] { return count(QuorDeviceControllerEvent::QDC_EVENT_START_RESUMING) > resumesBefore; }, 5000))
        << "the detection starts again";
    // Borrowing the link must raise no stop event, though the resume event checked above must come
    // once more.
    EXPECT_EQ(stopsBefore, count(QuorDeviceControllerEvent::QDC_EVENT_STOPPED)) << "the link was borrowed quietly";
    k5.server.stop();
}
