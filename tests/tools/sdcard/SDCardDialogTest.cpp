#include "tools/sdcard/SDCardDialog.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"

#include "ecu/cardclients/SDCardEvent.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/cardclients/SDImageHandler.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/device/SDCardController.h"
#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "shell/gui/ProgressBar.h"
#include "tools/sdcard/SDCardDownloadPanel.h"
#include "tools/sdcard/SDCardResultDialog.h"
#include "tools/sdcard/SDCardSearchPanel.h"

#include "ecu/cardclients/SdCardTestSupport.h"
#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/SdCardPersona.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/LinkedTestDevice.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/dir.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

using namespace SdCardTestSupport;
using SelectorTestSupport::EcuLink;

namespace
{
const int kMegatune = EcuSimulator::MODE_MEGATUNE;
const int kMan = EcuSimulator::MODE_MAN;
const char* const kSerial = "v1_u_004711";

// The device controller's base over the test's link, keeping what the dialog asks of it.
class TestDevice : public LinkedTestDevice
{
public:
    using LinkedTestDevice::LinkedTestDevice;

    void stopDevice(bool quiet) override { quietStops += quiet ? 1 : 0; }
    void restartDetection() override { ++restarts; }
    void changeBaudRate(size_t rate) override { rates.push_back(static_cast<int>(rate)); }

    int quietStops = 0;
    int restarts = 0;
    std::vector<int> rates;
};

// Answers every modal window at once: message boxes with OK, the result dialog with 0 as
// either of its buttons does. Keeps what they said.
class Answers : public wxModalDialogHook
{
public:
    Answers() { Register(); }
    ~Answers() override { Unregister(); }

    std::vector<wxString> boxes;
    std::vector<wxString> results;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back(box->GetMessage());
            return wxID_OK;
        }
        if (dynamic_cast<SDCardResultDialog*>(dialog))
        {
            wxString text;
            for (const wxString& t : DialogTestSupport::staticTextsOf(dialog))
                text += t;
            for (wxWindow* child : dialog->GetChildren())
                for (const wxString& t : DialogTestSupport::staticTextsOf(child))
                    text += t;
            results.push_back(text);
            return 0;
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// A log block in the block format: records of 100 bytes (byte 511), never blank.
Bytes logBlock(uint32_t n)
{
    Bytes b(kBlock);
    for (size_t i = 0; i < kBlock; ++i)
        b[i] = static_cast<uint8_t>((n * 7 + i) & 0x7F);
    b[0] = 0x11;
    b[511] = 100;
    return b;
}

// Three block-format logs of 4, 20 and 4 blocks.
Bytes threeLogCard()
{
    ImageBuilder image;
    image.block(0, directoryBlock(10187, 3, {entry(3, 256, 1), entry(3, 260, 1), entry(3, 280, 1)}));
    for (uint32_t n = 256; n <= 283; ++n)
        image.block(n, logBlock(n));
    return image.build();
}

std::vector<wxString> savedPaths(const RecordingUserLogWindow& log)
{
    std::vector<wxString> paths;
    for (const auto& line : log.m_lines)
        if (line.second.StartsWith("SDCard log has been saved to: "))
            paths.push_back(line.second.AfterFirst(':').Mid(1).BeforeFirst('\n'));
    return paths;
}

class SDCardDialogTest : public ::testing::Test
{
protected:
    SDCardDialogTest()
    {
        SDCardFileDownloader::resetListCache();
        info.setSerialNumber(kSerial);
        wxFileName::Mkdir(DirHelper::getDir(DirHelper::DIR_ECU), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        UserLog::setWindow(&userLog, 5);
    }
    ~SDCardDialogTest() override
    {
        if (device)
            device->stopWorker();
        if (dialog)
            dialog->Destroy();
        EventPump::forMs(20);
        device.reset();
        link.reset();
        UserLog::clearWindow();
        SDCardFileDownloader::resetListCache();
    }

    void connect(int mode, int rate, const Bytes& image)
    {
        link = std::make_unique<EcuLink>(mode, rate, rate);
        ASSERT_TRUE(link->started);
        link->ecu.acceptRateCommand(std::string(BaudRateSelector::rateCommand(115200).utf8_str()), 115200);
        card = SdCardPersona::install(link->ecu);
        card->image = image;
        device = std::make_unique<TestDevice>(link->port.get(), mode, std::vector<int>{19200, 57600, 115200});
    }

    void openOnDevice()
    {
        dialog = new SDCardDialog(nullptr, &info, nullptr, nullptr, device.get());
        dialog->Show();
    }

    bool listed(int ms = 60000)
    {
        return EventPump::until([&] { return dialog && dialog->getDownloadPanel()->IsShown(); }, ms);
    }

    // The search a rescan started has listed the card and what its worker posted is handed on:
    // a list landing after the test has put the dialog in its searching stage would end that
    // stage before the event the test sends next.
    bool rescanOver()
    {
        if (!listed() || !EventPump::until([&] { return device->idle(); }, 5000))
            return false;
        EventPump::forMs(100);
        return true;
    }

    bool idleAgain(int ms = 60000)
    {
        return EventPump::until([&] { return dialog && dialog->getStage() == SDCardDialog::STAGE_IDLE &&
                                             dialog->getDownloadPanel()->getSaveChecked()->IsEnabled(); },
                                ms);
    }

    void check(std::initializer_list<unsigned> rows)
    {
        for (unsigned r : rows)
            dialog->getDownloadPanel()->getFileList()->Check(r, true);
    }

    void click(wxWindow* button)
    {
        ASSERT_TRUE(button->IsEnabled());
        DialogTestSupport::click(static_cast<wxButton*>(button));
    }

    SettingsDir settings;
    FirmwareInfo info;
    RecordingUserLogWindow userLog;
    Answers answers;
    std::unique_ptr<EcuLink> link;
    std::shared_ptr<SdCardPersona::Card> card;
    std::unique_ptr<TestDevice> device;
    wxWeakRef<SDCardDialog> dialog;
};
}

TEST_F(SDCardDialogTest, ThreeFilesSavedNewestFirstKeepTheirPlaces)
{
    connect(kMan, 115200, threeLogCard());
    openOnDevice();
    EXPECT_EQ("SD Card overview", dialog->GetTitle());
    EXPECT_EQ(1, device->quietStops) << "the link is borrowed quietly";
    const wxSize searching = dialog->GetSize();
    ASSERT_TRUE(listed());
    EXPECT_FALSE(dialog->getSearchPanel()->IsShown());
    EXPECT_GT(dialog->GetSize().GetHeight(), searching.GetHeight()) << "the dialog grows to the list";
    ASSERT_EQ(3u, dialog->getDownloadPanel()->getFileList()->GetCount());
    EXPECT_TRUE(dialog->getDownloadPanel()->getRescan()->IsEnabled());

    check({0, 1, 2});
    dialog->getDownloadPanel()->getReverseOrder()->SetValue(true);
    click(dialog->getDownloadPanel()->getSaveChecked());
    EXPECT_FALSE(dialog->getDownloadPanel()->getSaveChecked()->IsEnabled()) << "controls are off during the run";
    ASSERT_TRUE(EventPump::until([&] { return !answers.results.empty(); }, 120000));

    const std::vector<wxString> paths = savedPaths(userLog);
    ASSERT_EQ(3u, paths.size());
    const char* order[] = {"-003-", "-002-", "-001-"};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(paths[i].Contains(wxString(kSerial) + order[i])) << paths[i];
        EXPECT_TRUE(paths[i].Contains("-SDCard-") && paths[i].EndsWith(".quorlog")) << paths[i];
        EXPECT_TRUE(wxFileExists(paths[i])) << paths[i];
    }
    EXPECT_TRUE(answers.results[0].StartsWith("3 logs have been created")) << answers.results[0];
    EXPECT_EQ(3, dialog->getSavedCount());
    for (unsigned r = 0; r < 3; ++r)
        EXPECT_FALSE(dialog->getDownloadPanel()->getFileList()->IsChecked(r)) << "a saved file is unchecked";
    EXPECT_TRUE(dialog->getDownloadPanel()->getSaveChecked()->IsEnabled());
    EXPECT_GT(dialog->getDownloadPanel()->getOverallProgress()->getValue(), 90.0);
    EXPECT_TRUE(answers.boxes.empty());

    // Close gives the link back to the detection, without a rate change.
    click(dialog->getDownloadPanel()->getClose());
    EXPECT_TRUE(EventPump::until([&] { return !dialog; }, 2000));
    EXPECT_EQ(1, device->restarts);
    EXPECT_TRUE(device->rates.empty());
}

TEST_F(SDCardDialogTest, SummaryReadsTheBlockCountGiven)
{
    connect(kMan, 115200, threeLogCard());
    openOnDevice();
    ASSERT_TRUE(listed());
    ASSERT_TRUE(EventPump::until([&] { return device->idle(); }, 5000));
    SDCardDownloadPanel* panel = dialog->getDownloadPanel();

    // Without a chosen row, or with a count that is not above 0, nothing starts.
    click(panel->getCreateSummary());
    panel->getFileList()->SetSelection(1);
    for (const char* count : {"0", "-3", "x", ""})
    {
        panel->getBlockCount()->ChangeValue(count);
        click(panel->getCreateSummary());
        EventPump::forMs(20);
        EXPECT_TRUE(panel->getCreateSummary()->IsEnabled()) << count;
        EXPECT_EQ(SDCardDialog::STAGE_IDLE, dialog->getStage()) << count;
    }

    card->takeBlockReads();
    panel->getBlockCount()->ChangeValue("4");
    click(panel->getCreateSummary());
    EXPECT_FALSE(panel->getCreateSummary()->IsEnabled());
    ASSERT_TRUE(idleAgain());
    EXPECT_EQ(4, dialog->getFiles()[1].m_summarySamples);
    EXPECT_GT(panel->getProperties()->GetNumberRows(), 0);
    EXPECT_EQ(100.0, panel->getSummaryProgress()->getValue());
    EXPECT_FALSE(card->takeBlockReads().empty());
    const wxSize size = dialog->GetSize(), wanted = dialog->GetBestSize();
    EXPECT_GE(size.x, wanted.x) << "the window grows with the grid rather than cut it off";
    EXPECT_GE(size.y, wanted.y);
}

TEST_F(SDCardDialogTest, CancelAbortsTheDownload)
{
    ImageBuilder image;
    image.block(0, directoryBlock(10187, 3, {entry(3, 256, 1)}));
    for (uint32_t n = 256; n <= 700; ++n)
        image.block(n, logBlock(n));
    connect(kMan, 115200, image.build());
    openOnDevice();
    ASSERT_TRUE(listed());
    ASSERT_TRUE(EventPump::until([&] { return device->idle(); }, 5000));
    check({0});
    click(dialog->getDownloadPanel()->getSaveChecked());
    ASSERT_TRUE(EventPump::until([&] { return dialog->getStage() == SDCardDialog::STAGE_DOWNLOADING; }, 5000));
    click(dialog->getDownloadPanel()->getCancel());
    ASSERT_TRUE(idleAgain());
    ASSERT_EQ(1u, answers.boxes.size());
    EXPECT_EQ("Process aborted", answers.boxes[0]);
    EXPECT_TRUE(savedPaths(userLog).empty());
    EXPECT_TRUE(answers.results.empty());
    EXPECT_EQ(0.0, dialog->getDownloadPanel()->getCurrentLogProgress()->getValue());
    EXPECT_TRUE(dialog->getDownloadPanel()->getFileList()->IsChecked(0)) << "the file was not saved";
}

TEST_F(SDCardDialogTest, RescanReadsTheCardAgain)
{
    connect(kMan, 115200, threeLogCard());
    openOnDevice();
    ASSERT_TRUE(listed());
    ASSERT_TRUE(EventPump::until([&] { return device->idle(); }, 5000));
    card->takeBlockReads();
    click(dialog->getDownloadPanel()->getRescan());
    EXPECT_FALSE(dialog->getDownloadPanel()->IsShown());
    EXPECT_TRUE(dialog->getSearchPanel()->IsShown());
    EXPECT_EQ(SDCardSearchPanel::kWaitingText, dialog->getSearchPanel()->getStatusText()->GetLabel());
    EXPECT_EQ(0u, dialog->getDownloadPanel()->getFileList()->GetCount());
    ASSERT_TRUE(listed());
    EXPECT_EQ(3u, dialog->getDownloadPanel()->getFileList()->GetCount()) << "listed once, not appended";
    const std::vector<uint32_t> reads = card->takeBlockReads();
    EXPECT_NE(reads.end(), std::find(reads.begin(), reads.end(), 0u)) << "the directory was read again";
    EXPECT_EQ(2, device->quietStops);
}

TEST_F(SDCardDialogTest, FailedSearchOffersClose)
{
    // A card without the marker holds no valid data.
    connect(kMan, 115200, ImageBuilder().block(0, Bytes(kBlock, 0x55)).block(1, Bytes(kBlock, 0x55)).build());
    openOnDevice();
    ASSERT_TRUE(EventPump::until([&] { return dialog->getSearchPanel()->getState() == 2; }, 60000));
    EXPECT_FALSE(dialog->getDownloadPanel()->IsShown());
    ASSERT_NE(nullptr, dialog->getSearchPanel()->getResultText());
    EXPECT_EQ("Card does not contain valid QUOR data", dialog->getSearchPanel()->getResultText()->GetLabel());
    wxButton* close = nullptr;
    for (wxButton* b : DialogTestSupport::buttonsOf(dialog->getSearchPanel()))
        if (b->GetLabel() == "Close")
            close = b;
    ASSERT_NE(nullptr, close);
    click(close);
    EXPECT_TRUE(EventPump::until([&] { return !dialog; }, 2000));
    EXPECT_EQ(1, device->restarts);
}

TEST_F(SDCardDialogTest, CloseBoxRestoresTheRateFromBeforeTheSearch)
{
    connect(kMegatune, 19200, threeLogCard());
    openOnDevice();
    EXPECT_EQ(19200, dialog->getRestoreBaudRate());
    ASSERT_TRUE(listed());
    ASSERT_EQ(115200, device->getDeviceInfo().getSerialConfig().getBaudRate()) << "the search switched the link";
    dialog->Close();
    EXPECT_TRUE(EventPump::until([&] { return !dialog; }, 2000));
    EXPECT_EQ(std::vector<int>{19200}, device->rates);
    EXPECT_EQ(1, device->restarts);
}

TEST_F(SDCardDialogTest, TimeOutWhileSearchingClosesAndWhileDownloadingResets)
{
    connect(kMan, 115200, threeLogCard());
    openOnDevice();
    ASSERT_TRUE(listed());
    ASSERT_TRUE(EventPump::until([&] { return device->idle(); }, 5000));

    // A time-out in a download: box, panel reset, the dialog stays.
    check({1});
    click(dialog->getDownloadPanel()->getSaveChecked());
    ASSERT_TRUE(EventPump::until([&] { return dialog->getStage() == SDCardDialog::STAGE_DOWNLOADING; }, 5000));
    device->stopWorker();
    // Progress the worker posted before it stopped is handed on to the dialog in a second
    // step, which would land after the time-out below.
    EventPump::forMs(100);
    dialog->getDownloadPanel()->getOverallProgress()->SetValue(40, false);
    SDCardEvent timeout(0);
    timeout.setResult(0);
    dialog->GetEventHandler()->AddPendingEvent(timeout);
    ASSERT_TRUE(EventPump::until([&] { return !answers.boxes.empty(); }, 2000));
    EXPECT_EQ("Timeout. Check cables and connection then try again!", answers.boxes[0]);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->getDownloadPanel()->getSaveChecked()->IsEnabled());
    EXPECT_EQ(0.0, dialog->getDownloadPanel()->getOverallProgress()->getValue());
    EXPECT_EQ("ETA: unknown", dialog->getDownloadPanel()->getEta()->GetLabel());

    // Unknown card status during a search: box, then the dialog closes.
    click(dialog->getDownloadPanel()->getRescan());
    SDCardEvent started(0);
    started.setResult(1);
    dialog->GetEventHandler()->AddPendingEvent(started);
    ASSERT_TRUE(EventPump::until([&] { return dialog->getStage() == SDCardDialog::STAGE_SEARCHING; }, 2000));
    device->stopWorker();
    SDCardEvent unknown(0);
    unknown.setResult(20);
    dialog->GetEventHandler()->AddPendingEvent(unknown);
    ASSERT_TRUE(EventPump::until([&] { return !dialog; }, 2000));
    EXPECT_EQ("Unknown SD Card status!", answers.boxes.back());
    EXPECT_EQ(1, device->restarts);
}

TEST_F(SDCardDialogTest, LinkLostWhileIdleOrSearchingIsToldAndGivenBackOnce)
{
    // The device controller tells its windows of a closed port through its dispatcher.
    QuorTuneEventDispatcher dispatcher;
    connect(kMan, 115200, threeLogCard());
    device->setEventHandler(&dispatcher);
    openOnDevice();
    ASSERT_TRUE(listed());
    ASSERT_TRUE(EventPump::until([&] { return device->idle(); }, 5000));

    // Idle: told, the link goes back at once; only closing and a rescan are left.
    dispatcher.AddPendingEvent(CommunicationEvent(CommunicationEvent::PORT_CLOSED));
    ASSERT_TRUE(EventPump::until([&] { return !answers.boxes.empty(); }, 2000));
    EXPECT_TRUE(answers.boxes[0].StartsWith("The connection to the ECU was lost.\n")) << answers.boxes[0];
    EXPECT_EQ(1, device->restarts);
    SDCardDownloadPanel* panel = dialog->getDownloadPanel();
    EXPECT_FALSE(panel->getSaveChecked()->IsEnabled());
    EXPECT_FALSE(panel->getCreateSummary()->IsEnabled());
    EXPECT_TRUE(panel->getClose()->IsEnabled());
    EXPECT_TRUE(panel->getRescan()->IsEnabled());

    // A rescan takes the link again; lost while searching, the dialog says so and closes,
    // without giving back a second time what it no longer holds.
    click(panel->getRescan());
    EXPECT_TRUE(dialog->holdsLink());
    ASSERT_TRUE(rescanOver());
    SDCardEvent started(0);
    started.setResult(1);
    dialog->GetEventHandler()->AddPendingEvent(started);
    ASSERT_TRUE(EventPump::until([&] { return dialog->getStage() == SDCardDialog::STAGE_SEARCHING; }, 2000));
    device->stopWorker();
    dispatcher.AddPendingEvent(CommunicationEvent(CommunicationEvent::REMOVE_USB));
    ASSERT_TRUE(EventPump::until([&] { return !dialog; }, 2000));
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_TRUE(answers.boxes[1].StartsWith("The connection to the ECU was lost: the SD card could not be searched."))
        << answers.boxes[1];
    EXPECT_EQ(2, device->restarts);
    EXPECT_TRUE(device->rates.empty()) << "no rate is restored on a link that is gone";
    EXPECT_TRUE(dispatcher.getHandlers().empty()) << "the closed dialog hears nothing more";
    device->setEventHandler(nullptr);
}

TEST_F(SDCardDialogTest, CacheIsKeptForTheSameEcuOnly)
{
    SDFileEntryArray list;
    list.Add(SDFileEntry());
    const auto open = [&](const char* serial) {
        FirmwareInfo ecu;
        ecu.setSerialNumber(serial);
        LogCapture log;
        auto* d = new SDCardDialog(nullptr, &ecu, nullptr, nullptr, static_cast<QuorDeviceControllerBase*>(nullptr));
        EXPECT_EQ(1u, log.countContaining("QuorDeviceControllerBase is NULL!!"));
        d->Destroy();
        EventPump::forMs(10);
    };
    open("v1_u_000001");
    SDCardFileDownloader::setCachedList(list);
    open("v1_u_000001");
    EXPECT_EQ(1u, SDCardFileDownloader::getCachedList().GetCount()) << "same ECU";
    open("v1_u_000002");
    EXPECT_EQ(0u, SDCardFileDownloader::getCachedList().GetCount()) << "another ECU";
    EXPECT_EQ(2, SDCardFileDownloader::getListOwnerSerial());
    EXPECT_EQ(1, SDCardFileDownloader::getListCacheState());
}

// The arithmetic of a run, fed the events of a source that is not there.
class SDCardDialogRunTest : public SDCardDialogTest
{
protected:
    void list(const std::vector<int>& durations)
    {
        LogCapture quiet;
        dialog = new SDCardDialog(nullptr, &info, nullptr, nullptr, static_cast<SDImageHandler*>(nullptr));
        dialog->Show();
        SDFileEntryArray files;
        for (int d : durations)
        {
            SDFileEntry e;
            e.m_duration = d;
            e.m_kind = 1;
            files.Add(e);
        }
        SDCardEvent done(0);
        done.setResult(2);
        done.setEntries(files);
        dialog->GetEventHandler()->ProcessEvent(done);
    }
    void send(int code, double percent = 0, bool withData = false)
    {
        SDCardEvent e(0);
        e.setResult(code);
        if (code == 4)
            e.setVariant(wxVariant(percent));
        if (withData)
        {
            Bytes data = logBlock(1);
            e.setFileData(data);
            e.setIntValue2(1);
        }
        dialog->GetEventHandler()->ProcessEvent(e);
        EventPump::forMs(5);
    }
    double overall() const { return dialog->getDownloadPanel()->getOverallProgress()->getValue(); }
};

TEST_F(SDCardDialogRunTest, OverallProgressIsWeightedByDuration)
{
    list({10, 30});
    check({0, 1});
    click(dialog->getDownloadPanel()->getSaveChecked());
    EventPump::forMs(20);
    send(4, 100);
    EXPECT_DOUBLE_EQ(25.0, overall()) << "the short file is a quarter of the run";
    send(5, 0, true);
    EventPump::forMs(20);
    send(4, 50);
    EXPECT_DOUBLE_EQ(62.5, overall());
    wxMilliSleep(1100);
    send(4, 60);
    EXPECT_NE("ETA: unknown", dialog->getDownloadPanel()->getEta()->GetLabel());
    send(5, 0, true);
    ASSERT_TRUE(EventPump::until([&] { return !answers.results.empty(); }, 2000));
    EXPECT_TRUE(answers.results[0].StartsWith("2 logs have been created")) << answers.results[0];
}

TEST_F(SDCardDialogRunTest, RunOfFilesWithoutLengthLeavesOverallAndEtaUnknown)
{
    list({0, 0});
    check({1});
    click(dialog->getDownloadPanel()->getSaveChecked());
    EventPump::forMs(20);
    send(4, 50);
    EXPECT_EQ(50.0, dialog->getDownloadPanel()->getCurrentLogProgress()->getValue());
    EXPECT_EQ(0.0, overall());
    wxMilliSleep(1100);
    send(4, 70);
    EXPECT_EQ(0.0, overall());
    EXPECT_EQ("ETA: unknown", dialog->getDownloadPanel()->getEta()->GetLabel());
    EXPECT_TRUE(dialog->getDownloadPanel()->getElapsed()->GetLabel().StartsWith("Elapsed time: 00:0"));
    send(5, 0, true);
    ASSERT_TRUE(EventPump::until([&] { return !answers.results.empty(); }, 2000));
    EXPECT_TRUE(answers.results[0].StartsWith("1 log has been created")) << answers.results[0];
}

TEST_F(SDCardDialogRunTest, FileThatCouldNotBeWrittenIsNotCounted)
{
    list({10, 10});
    check({0, 1});
    click(dialog->getDownloadPanel()->getSaveChecked());
    EventPump::forMs(20);
    send(5);
    EventPump::forMs(20);
    send(5, 0, true);
    ASSERT_TRUE(EventPump::until([&] { return !answers.results.empty(); }, 2000));
    EXPECT_TRUE(answers.results[0].StartsWith("1 log has been created")) << answers.results[0];
    EXPECT_EQ(1u, savedPaths(userLog).size());
    EXPECT_TRUE(dialog->getDownloadPanel()->getFileList()->IsChecked(0)) << "left for another try";
    EXPECT_FALSE(dialog->getDownloadPanel()->getFileList()->IsChecked(1));
}

TEST_F(SDCardDialogRunTest, FilesNotSavedAreNamedBesideTheCountWithWhatToDo)
{
    list({10, 30});
    check({0, 1});
    click(dialog->getDownloadPanel()->getSaveChecked());
    EventPump::forMs(20);
    send(5, 0, true);
    EventPump::forMs(20);
    EXPECT_DOUBLE_EQ(25.0, overall()) << "the saved quarter of the run";
    send(5);
    ASSERT_TRUE(EventPump::until([&] { return !answers.results.empty(); }, 2000));
    EXPECT_TRUE(answers.results[0].StartsWith("1 log has been created\n"
                                              "1 file written: 1 log (.quorlog)\n"
                                              "Not saved:\n"
                                              "  log 2: the card log holds no data\n"
                                              "The rows of these logs stay checked: see the userlog, fix the cause (a "
                                              "folder that can be written, free disk space) and press \"Save checked "
                                              "files\" again.\n"
                                              "Files has been saved to: "))
        << answers.results[0];
    EXPECT_DOUBLE_EQ(25.0, overall());
    EXPECT_TRUE(dialog->getDownloadPanel()->getFileList()->IsChecked(1));
}

TEST_F(SDCardDialogRunTest, RunThatSavedNothingSaysSoInsteadOfWhereFilesWent)
{
    list({10, 10});
    check({0, 1});
    click(dialog->getDownloadPanel()->getSaveChecked());
    EventPump::forMs(20);
    send(5);
    EventPump::forMs(20);
    send(5);
    ASSERT_TRUE(EventPump::until([&] { return !answers.boxes.empty(); }, 2000));
    EXPECT_TRUE(answers.results.empty()) << "no \"Files has been saved to\"";
    EXPECT_EQ(answers.boxes[0], "No log of the SD card could be saved.\n"
                                "Not saved:\n"
                                "  log 1: the card log holds no data\n"
                                "  log 2: the card log holds no data\n"
                                "The rows of these logs stay checked: see the userlog, fix the cause (a folder that "
                                "can be written, free disk space) and press \"Save checked files\" again.");
    EXPECT_TRUE(savedPaths(userLog).empty());
    EXPECT_EQ(0.0, overall());
    EXPECT_TRUE(dialog->getDownloadPanel()->getFileList()->IsChecked(0));
    EXPECT_TRUE(dialog->getDownloadPanel()->getFileList()->IsChecked(1));
    EXPECT_TRUE(dialog->getDownloadPanel()->getSaveChecked()->IsEnabled());
}

TEST_F(SDCardDialogRunTest, NothingCheckedStartsNothing)
{
    list({10});
    click(dialog->getDownloadPanel()->getSaveChecked());
    ASSERT_EQ(1u, answers.boxes.size());
    EXPECT_EQ("No files were selected", answers.boxes[0]);
    EXPECT_TRUE(dialog->getDownloadPanel()->getSaveChecked()->IsEnabled());
    EXPECT_EQ(SDCardDialog::STAGE_IDLE, dialog->getStage());
}

// Over a saved card image.
TEST_F(SDCardDialogTest, ImageFileIsListedAndSavedWithRescanOff)
{
    TempDir dir;
    const wxString path = dir.file("card.raw");
    writeFile(std::string(path.utf8_str()), threeLogCard());
    dialog = new SDCardDialog(nullptr, &info, nullptr, nullptr, new SDImageHandler(path));
    dialog->Show();
    ASSERT_TRUE(listed(5000));
    EXPECT_FALSE(dialog->isDeviceMode());
    EXPECT_EQ(3u, dialog->getDownloadPanel()->getFileList()->GetCount());
    EXPECT_FALSE(dialog->getDownloadPanel()->getRescan()->IsEnabled());

    check({1});
    click(dialog->getDownloadPanel()->getSaveChecked());
    ASSERT_TRUE(EventPump::until([&] { return !answers.results.empty(); }, 10000));
    EXPECT_TRUE(answers.results[0].StartsWith("1 log has been created")) << answers.results[0];
    const std::vector<wxString> paths = savedPaths(userLog);
    ASSERT_EQ(1u, paths.size());
    EXPECT_TRUE(paths[0].Contains(wxString(kSerial) + "-002-")) << paths[0];
    EXPECT_FALSE(dialog->getDownloadPanel()->getRescan()->IsEnabled()) << "still off with the controls back on";
    EXPECT_TRUE(dialog->getDownloadPanel()->getSaveChecked()->IsEnabled());

    dialog->getDownloadPanel()->getFileList()->SetSelection(0);
    dialog->getDownloadPanel()->getBlockCount()->ChangeValue("2");
    click(dialog->getDownloadPanel()->getCreateSummary());
    ASSERT_TRUE(idleAgain(5000));
    EXPECT_GT(dialog->getDownloadPanel()->getProperties()->GetNumberRows(), 0);

    click(dialog->getDownloadPanel()->getClose());
    EXPECT_TRUE(EventPump::until([&] { return !dialog; }, 2000));
}

TEST_F(SDCardDialogTest, ImageWhoseDirectoryRunsIntoTheLogsIsListedUpToTheBoundWithAWarning)
{
    // 300 directory blocks: two logs, then entries that all name block 284, which only the last
    // one read lists.
    const std::vector<Bytes> fillers(168, entry(1, 284));
    std::vector<Bytes> first = {entry(1, 256), entry(1, 260)};
    first.insert(first.end(), fillers.begin(), fillers.end() - 2);
    ImageBuilder image(0);
    image.block(0, directoryBlock(10187, 1, first));
    for (uint32_t n = 1; n < 300; ++n)
        image.block(n, directoryBlock(10187, 1, fillers));
    image.block(300, Bytes(kBlock, 0));
    TempDir dir;
    const wxString path = dir.file("card.raw");
    writeFile(std::string(path.utf8_str()), image.build());
    dialog = new SDCardDialog(nullptr, &info, nullptr, nullptr, new SDImageHandler(path));
    dialog->Show();
    ASSERT_TRUE(listed(5000));
    EXPECT_EQ(3u, dialog->getDownloadPanel()->getFileList()->GetCount());
    ASSERT_TRUE(EventPump::until([&] { return !answers.boxes.empty(); }, 5000));
    ASSERT_EQ(1u, answers.boxes.size());
    EXPECT_TRUE(answers.boxes[0].StartsWith("The directory of this SD card image does not end before block 256"))
        << answers.boxes[0];
    EXPECT_TRUE(answers.boxes[0].Contains("Only the 43008 entries of its first 256 blocks are listed"))
        << answers.boxes[0];
}

TEST_F(SDCardDialogTest, FramedRecordingGivesALogAndATriggerLogOfOneName)
{
    ImageBuilder image;
    image.block(0, directoryBlock(10187, 3, {entry(3, 256, 2)}));
    for (uint32_t n = 256; n <= 259; ++n)
    {
        Bytes block;
        for (int f = 0; f < 6; ++f)
        {
            const Bytes frame = engineFrame(3000 + f, 400, 0);
            block.insert(block.end(), frame.begin(), frame.end());
        }
        block.resize(kBlock, 0);
        image.block(n, block);
    }
    TempDir dir;
    const wxString path = dir.file("framed.raw");
    writeFile(std::string(path.utf8_str()), image.build());
    dialog = new SDCardDialog(nullptr, &info, nullptr, nullptr, new SDImageHandler(path));
    dialog->Show();
    ASSERT_TRUE(listed(5000));
    ASSERT_EQ(1u, dialog->getDownloadPanel()->getFileList()->GetCount());
    EXPECT_TRUE(dialog->getDownloadPanel()->getFileList()->GetString(0).StartsWith("1. ~")) << "an estimate";
    check({0});
    click(dialog->getDownloadPanel()->getSaveChecked());
    ASSERT_TRUE(EventPump::until([&] { return !answers.results.empty(); }, 10000));
    EXPECT_TRUE(answers.results[0].StartsWith("1 log has been created")) << answers.results[0];

    wxArrayString logs, triggerLogs;
    wxDir::GetAllFiles(DirHelper::getDir(DirHelper::DIR_ECU), &logs, "*.quorlog");
    wxDir::GetAllFiles(DirHelper::getDir(DirHelper::DIR_ECU), &triggerLogs, "*.triggerlog");
    ASSERT_EQ(1u, logs.GetCount());
    ASSERT_EQ(1u, triggerLogs.GetCount());
    EXPECT_EQ(logs[0].BeforeLast('.'), triggerLogs[0].BeforeLast('.'));
    EXPECT_TRUE(logs[0].Contains(wxString(kSerial) + "-001-SDCard-")) << logs[0];
}

TEST_F(SDCardDialogRunTest, DifferentCardFirmwareOnlyOpensANotice)
{
    list({10});
    SDCardEvent differs(0);
    differs.setResult(21);
    differs.setText("1.1.90");
    dialog->GetEventHandler()->ProcessEvent(differs);
    InfoWindow* notice =
        InfoWindow::findOpen("K5 firmware version and SD Card\nfirmware version are different. Data may be invalid",
                             INFO_WINDOW_WARNING_NOTICE);
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ("Different firmwares", notice->getTitleText()->GetLabel());
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_TRUE(dialog->getDownloadPanel()->IsShown()) << "the list stays";
    notice->Destroy();
}

TEST_F(SDCardDialogTest, ClosingWhileAnImageLogIsCopiedStopsTheCopyFirst)
{
    ImageBuilder image;
    image.block(0, directoryBlock(10187, 3, {entry(3, 256, 1)}));
    for (uint32_t n = 256; n <= 600; ++n)
        image.block(n, logBlock(n));
    TempDir dir;
    const wxString path = dir.file("long.raw");
    writeFile(std::string(path.utf8_str()), image.build());
    dialog = new SDCardDialog(nullptr, &info, nullptr, nullptr, new SDImageHandler(path));
    dialog->Show();
    ASSERT_TRUE(listed(5000));
    check({0});
    click(dialog->getDownloadPanel()->getSaveChecked());
    // The close box while the copy's progress lets events in.
    bool closedDuringCopy = false;
    wxTheApp->CallAfter([&] {
        closedDuringCopy = dialog && dialog->getStage() == SDCardDialog::STAGE_DOWNLOADING;
        dialog->Close();
    });
    EXPECT_TRUE(EventPump::until([&] { return !dialog; }, 5000));
    EXPECT_TRUE(closedDuringCopy);
    EXPECT_TRUE(savedPaths(userLog).empty());
    EXPECT_TRUE(answers.results.empty());
}
