#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/ecuclients/BaudRateSelector.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "ecu/cardclients/SDCardFileDownloader.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/ProgressBar.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/RT2ViewerConverter.h"
#include "tools/sdcard/SDCardDialog.h"
#include "tools/sdcard/SDCardDownloadPanel.h"
#include "tools/sdcard/SDCardResultDialog.h"

#include "ecu/cardclients/SdCardTestSupport.h"
#include "ecusim/SampleEcuTools.h"
#include "support/CardLogFile.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/FileChooserAnswer.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/SimulatorProgram.h"
#include "support/TempDir.h"
#include "support/WatchedMainFrameTest.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/checklst.h>
#include <wx/dir.h>
#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <map>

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
        titles.push_back(files ? files->GetMessage() : dialog->GetTitle());
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back(box->GetMessage());
            return wxID_OK;
        }
        if (files)
            return answerFileChooser(files, fileToChoose);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

class MainFrameSdCardTest : public WatchedMainFrameTest
{
protected:
    // GPS off: no receiver may be looked for.
    void build(const std::string& settings = "comm_enabled=0\n")
    {
        SDCardFileDownloader::resetListCache();
        show(settings + "\n[gps]\nenabled=0\n");
    }
    void TearDown() override
    {
        WatchedMainFrameTest::TearDown();
        SDCardFileDownloader::resetListCache();
    }
    void loadDescription()
    {
        if (!MTConfigData::getGlobal())
            MTConfigData::createGlobal();
        MTConfigData::getGlobal()->setLoaded(true);
    }
};
}

TEST_F(MainFrameSdCardTest, WithoutAConfigurationNeitherEntryOpens)
{
    build();
    if (MTConfigData::getGlobal())
        MTConfigData::getGlobal()->setLoaded(false);
    Answers answers;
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
    EXPECT_EQ(1u, answers.titles.size());
}

TEST_F(MainFrameSdCardTest, OpenImageFileListsTheImageInTheOverview)
{
    build();
    loadDescription();
    TempDir files;
    const wxString image = files.file("card.raw");
    ImageBuilder card;
    card.block(0, directoryBlock(10187, 3, {entry(3, 256, 1), entry(3, 270, 2)}));
    card.data(256, 290);
    writeFile(std::string(image.utf8_str()), card.build());

    Answers answers;
    answers.fileToChoose = image;
    unsigned listed = 0;
    bool rescanOff = false;
    DialogTestSupport::WhenModal<SDCardDialog> look([&](SDCardDialog* dialog) {
        EventPump::until([&] { return dialog->getDownloadPanel()->IsShown(); }, 5000);
        listed = dialog->getDownloadPanel()->getFileList()->GetCount();
        rescanOff = !dialog->getDownloadPanel()->getRescan()->IsEnabled();
        dialog->Close();
    });
    command(MF_SD_OPEN_IMAGE);
    EXPECT_EQ(2u, listed);
    EXPECT_TRUE(rescanOff);
    EXPECT_TRUE(answers.boxes.empty());
    EventPump::forMs(20);
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_FALSE(dynamic_cast<SDCardDialog*>(window) && !wxPendingDelete.Member(window)) << "the overview is gone";

    // Cancelling the chooser opens nothing.
    answers.fileToChoose.clear();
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
              card = SdCardPersona::install(ecu, std::make_shared<SdCardPersona::Card>(),
                                            k5.persona.megatune().byteFilter());
              ImageBuilder image;
              image.block(0, directoryBlock(10187, 3, {entry(3, 256, 1), entry(3, 262, 1)}));
              image.data(256, 270);
              card->image = image.build();
              ecu.acceptRateCommand(std::string(BaudRateSelector::rateCommand(115200).utf8_str()), 115200);
          })
    {
        SimulatedK5::installFirmwareHeader();
    }

    // The first connection of a serial number asks for the ECU's name; the simulated
    // firmware's header is not the program's.
    DialogTestSupport::WhenModal<wxTextEntryDialog> nameTheEcu{[](wxTextEntryDialog* d) { d->EndModal(wxID_CANCEL); }};
    DialogTestSupport::WhenModal<bcMessageDialog> headerNotice{[](bcMessageDialog* d) { d->EndModal(wxID_CANCEL); }};
    std::shared_ptr<SdCardPersona::Card> card;
    SimulatedK5 k5;
};
}

TEST_F(MainFrameSdCardEcuTest, SearchOverTheConnectedEcuBorrowsTheLinkAndGivesItBack)
{
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    ASSERT_TRUE(EventPump::until([&] { return frame->getController()->isConnected() &&
                                              count(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED) > 0; },
                                 60000));
    loadDescription();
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
    EXPECT_FALSE(card->takeCommands().empty());
    EXPECT_TRUE(EventPump::until(
        [&] { return count(QuorDeviceControllerEvent::QDC_EVENT_START_RESUMING) > resumesBefore; }, 5000))
        << "the detection starts again";
    EXPECT_EQ(stopsBefore, count(QuorDeviceControllerEvent::QDC_EVENT_STOPPED)) << "the link was borrowed quietly";
    k5.server.stop();
}

namespace
{
// Names the ECU, answers message boxes with OK and the save's result with its Close button,
// keeping what both said; the card's overview runs as the user sees it.
class SaveRunAnswers : public NameTheEcuHook
{
public:
    std::vector<wxString> boxes;
    std::vector<wxString> results;

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back(box->GetMessage());
            return wxID_OK;
        }
        if (dynamic_cast<SDCardResultDialog*>(dialog))
        {
            std::vector<wxStaticText*> texts;
            WindowLookup::collect(dialog, texts);
            wxString text;
            for (wxStaticText* t : texts)
                text += t->GetLabel();
            results.push_back(text);
            return 0;
        }
        return wxID_NONE;
    }
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<SDCardDialog*>(dialog) ? wxID_NONE : NameTheEcuHook::Enter(dialog);
    }
};

// The card's files folder, listed for one pattern.
wxArrayString filesLike(const wxString& pattern)
{
    wxArrayString found;
    if (wxDirExists(DirHelper::getEcuSaveDir()))
        wxDir::GetAllFiles(DirHelper::getEcuSaveDir(), &found, pattern, wxDIR_FILES);
    found.Sort();
    return found;
}

// How a test presses the overview's buttons: straight to the handler or through the X server.
using Press = void (*)(wxButton*);
void pressOnScreen(wxButton* button)
{
    ScreenInput::clickOn(button);
}

// Checks every listed log and saves them; true once the run has said how it ended and the
// save button is back.
bool saveEveryLog(SDCardDownloadPanel* panel, const SaveRunAnswers& answers, Press press)
{
    press(panel->getCheckAll());
    press(panel->getSaveChecked());
    return EventPump::until([&] { return !answers.results.empty() || !answers.boxes.empty(); }, 120000) &&
           EventPump::until([&] { return panel->getSaveChecked()->IsEnabled(); }, 5000);
}

// The summary of one row's log as its grid shows it, name to value.
std::map<wxString, wxString> summaryOf(SDCardDownloadPanel* panel, int row, Press press)
{
    panel->getProperties()->ClearGrid();
    panel->getFileList()->SetSelection(row);
    press(panel->getCreateSummary());
    EventPump::until([&] { return panel->getCreateSummary()->IsEnabled(); }, 60000);
    std::map<wxString, wxString> shown;
    wxGrid* grid = panel->getProperties();
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        shown[grid->GetCellValue(r, 0)] = grid->GetCellValue(r, 1);
    return shown;
}

// A save of every log of the card, then each log's summary; the blocks the summaries sampled.
struct SaveAndSummaries
{
    bool done = false;
    long sampled = 0;
    std::vector<std::map<wxString, wxString>> summaries;
};

SaveAndSummaries saveEveryLogAndSummarise(SDCardDownloadPanel* panel, const SaveRunAnswers& answers, size_t logs,
                                          Press press)
{
    SaveAndSummaries run;
    run.summaries.resize(logs);
    if (!EventPump::until([&] { return panel->IsShown(); }, 60000) || panel->getFileList()->GetCount() != logs)
        return run;
    run.done = saveEveryLog(panel, answers, press);
    panel->getBlockCount()->GetValue().ToLong(&run.sampled);
    for (size_t row = 0; run.done && row < logs; ++row)
        run.summaries[row] = summaryOf(panel, static_cast<int>(row), press);
    return run;
}

// The shipped sample firmware's window against the simulated K5 whose card holds the sample
// logs: two of records, one of frames.
class MainFrameSdCardSaveTest : public SampleK5Window
{
protected:
    MainFrameSdCardSaveTest() : tools(ecu, firmware, persona ? &persona->megatune() : nullptr)
    {
        SDCardFileDownloader::resetListCache();
    }
    ~MainFrameSdCardSaveTest() override
    {
        closeWindows();
        SDCardFileDownloader::resetListCache();
    }

    SaveRunAnswers answers;
    SampleEcuTools tools;
};

}

TEST_F(MainFrameSdCardSaveTest, EveryCheckedLogOfTheCardLandsAsALogFileWithItsRecords)
{
    ASSERT_TRUE(startedOnline());
    const int search = frame->GetMenuBar()->FindMenuItem("Tools", "Search SD files");
    ASSERT_NE(search, wxNOT_FOUND);

    unsigned listed = 0;
    bool done = false;
    double overall = 0;
    std::vector<bool> checkedAfter;
    wxSize size, wanted, summarised, summaryWanted;
    std::map<wxString, wxString> recordsSummary, framesSummary;
    DialogTestSupport::WhenModal<SDCardDialog> save([&](SDCardDialog* dialog) {
        SDCardDownloadPanel* panel = dialog->getDownloadPanel();
        if (EventPump::until([&] { return panel->IsShown(); }, 60000))
        {
            listed = panel->getFileList()->GetCount();
            done = saveEveryLog(panel, answers, DialogTestSupport::click);
            overall = panel->getOverallProgress()->getValue();
            for (unsigned row = 0; row < listed; ++row)
                checkedAfter.push_back(panel->getFileList()->IsChecked(row));
            size = dialog->GetSize();
            wanted = dialog->GetBestSize();
            // A summary fills the grid, and the window grows with it.
            recordsSummary = summaryOf(panel, 1, DialogTestSupport::click);
            summarised = dialog->GetSize();
            summaryWanted = dialog->GetBestSize();
            framesSummary = summaryOf(panel, 2, DialogTestSupport::click);
        }
        DialogTestSupport::click(panel->getClose());
    });
    command(search);

    const std::vector<SdCardPersona::SampleLog>& logs = SdCardPersona::sampleLogs();
    ASSERT_EQ(listed, logs.size());
    ASSERT_TRUE(done) << "the run ended";
    EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front();
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_TRUE(answers.results[0].StartsWith("3 logs have been created\n"
                                              "4 files written: 3 logs (.quorlog) and 1 trigger log (.triggerlog)\n"
                                              "Files has been saved to: "))
        << answers.results[0];
    EXPECT_EQ(overall, 100.0);
    EXPECT_EQ(checkedAfter, std::vector<bool>(logs.size(), false)) << "every saved row is unchecked";
    for (const wxSize& s : {size, summarised})
    {
        EXPECT_LE(s.x, 1280);
        EXPECT_LE(s.y, 800);
    }
    EXPECT_GE(size.x, wanted.x) << "nothing of the window is cut off";
    EXPECT_GE(summarised.x, summaryWanted.x) << "nothing is cut off once the summary is shown";
    EXPECT_GE(summarised.y, summaryWanted.y);
    // Five of the second log's blocks, every 11th after its first (59 div 5): the last read,
    // block 55, starts with record 55 * 7 = 385 of 900 + 385 * 23 rpm.
    EXPECT_EQ(recordsSummary["SampleCount"], "5");
    EXPECT_EQ(recordsSummary["Max RPM"], "9755");
    // The framed log's frames: in block 55, frames 330 to 335, the last of 900 + 335 * 23 rpm;
    // six frames a block.
    EXPECT_EQ(framesSummary["Sample count"], "30");
    EXPECT_EQ(framesSummary["Max RPM"], "8605");
    EXPECT_TRUE(framesSummary["GPS DateTime"].Contains("2027")) << framesSummary["GPS DateTime"];

    // The files on disk, as the program's log reader opens them.
    const wxArrayString saved = filesLike("*-SDCard*.quorlog");
    const wxArrayString triggerLogs = filesLike("*-SDCard*.triggerlog");
    ASSERT_EQ(saved.size(), logs.size());
    ASSERT_EQ(triggerLogs.size(), 1u) << "only the framed log has one";
    const size_t length = SdCardPersona::kSampleRecordLength;
    for (size_t i = 0; i < logs.size(); ++i)
    {
        const wxString& path = saved[i];
        SCOPED_TRACE(path.ToStdString());
        EXPECT_TRUE(path.Contains(wxString::Format("-%03d-SDCard", static_cast<int>(i + 1))));
        const CardLogFile read = readCardLogFile(path, length);
        ASSERT_TRUE(read.opened);
        const uint32_t blocks = logs[i].lastBlock - logs[i].firstBlock + 1;
        // Seven 69-byte records in a block of records (511 div 69); six frames and a GPS frame in a framed one.
        const bool framed = logs[i].kind == 2;
        const size_t perBlock = framed ? 6 : 7;
        ASSERT_EQ(read.records.size(), blocks * perBlock);
        EXPECT_EQ(read.gpsPackets, framed ? static_cast<int>(blocks) : 0);
        if (framed)
        {
            // 4807.0380 N as the page-32 reader takes it: 4807 * 10000 + 380, big-endian.
            ASSERT_GE(read.firstGps.size(), 18u);
            EXPECT_EQ(SdCardPersona::Bytes(read.firstGps.begin(), read.firstGps.begin() + 4),
                      (SdCardPersona::Bytes{0x02, 0xDD, 0x7E, 0xEC}));
        }
        // The engine speed climbs by 23 rpm a record from 900.
        const auto rpm = [](const SdCardPersona::Bytes& r) { return r[14] * 256 + r[15]; };
        EXPECT_EQ(rpm(read.records.front()), 900);
        EXPECT_EQ(rpm(read.records.back()), 900 + static_cast<int>(blocks * perBlock - 1) * 23);
        for (size_t r = 0; r < read.records.size(); ++r)
            ASSERT_EQ(read.records[r], SdCardPersona::sampleRecord(static_cast<uint32_t>(r))) << "record " << r;
    }
    // The trigger log: a 512-byte header, then the card's blocks of that log as they came.
    EXPECT_EQ(triggerLogs[0].BeforeLast('.'), saved[2].BeforeLast('.'));
    const std::string raw = TempDir::readText(triggerLogs[0]);
    const SdCardPersona::Bytes card = SdCardPersona::sampleImage(SampleFirmwareEcu::kVersionNumber);
    const size_t from = size_t(logs[2].firstBlock) * 512, to = size_t(logs[2].lastBlock + 1) * 512;
    ASSERT_EQ(raw.size(), 512 + (to - from));
    EXPECT_TRUE(std::equal(card.begin() + long(from), card.begin() + long(to), raw.begin() + 512,
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));

    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(answers.unexpected.empty());
}

namespace
{
// A card record read at the places the K5 keeps them: the seconds counter in byte 0, MAP x 4 in
// bytes 4-5 and the engine speed in bytes 14-15, both high byte first.
struct CardSample
{
    int time;
    int map;
    int rpm;
};

CardSample decodeCardRecord(const SdCardPersona::Bytes& r)
{
    return {r[0], (r[4] * 256 + r[5]) >> 2, r[14] * 256 + r[15]};
}

double shownNumber(const std::map<wxString, wxString>& shown, const wxString& key)
{
    double value = -1;
    const auto found = shown.find(key);
    if (found == shown.end() || !found->second.ToCDouble(&value))
        return -1;
    return value;
}
}

TEST_F(MainFrameSdCardSaveTest, SavedLogsHoldTheCardsRecordsAndAgreeWithItsSummary)
{
    ASSERT_TRUE(startedOnline());
    const int search = frame->GetMenuBar()->FindMenuItem("Tools", "Search SD files");
    ASSERT_NE(search, wxNOT_FOUND);
    const std::vector<SdCardPersona::SampleLog>& logs = SdCardPersona::sampleLogs();

    SaveAndSummaries run;
    DialogTestSupport::WhenModal<SDCardDialog> save([&](SDCardDialog* dialog) {
        SDCardDownloadPanel* panel = dialog->getDownloadPanel();
        run = saveEveryLogAndSummarise(panel, answers, logs.size(), DialogTestSupport::click);
        DialogTestSupport::click(panel->getClose());
    });
    command(search);
    ASSERT_TRUE(run.done) << "the save ended";
    ASSERT_GT(run.sampled, 0);

    // The time channel as the program reads it from a real-time record of the saved file.
    const Symbol* secl = MTConfigData::getGlobal() ? MTConfigData::getGlobal()->getSymbol("secl") : nullptr;
    ASSERT_NE(secl, nullptr);

    const wxArrayString saved = filesLike("*-SDCard*.quorlog");
    ASSERT_EQ(saved.size(), logs.size());
    for (size_t i = 0; i < logs.size(); ++i)
    {
        SCOPED_TRACE(saved[i].ToStdString());
        const SdCardPersona::SampleLog& log = logs[i];
        const bool framed = log.kind == 2;
        const uint32_t perBlock = framed ? 6 : 7;
        const uint32_t blocks = log.lastBlock - log.firstBlock + 1;
        const CardLogFile read = readCardLogFile(saved[i], SdCardPersona::kSampleRecordLength);
        ASSERT_TRUE(read.opened);
        ASSERT_EQ(read.records.size(), size_t(blocks) * perBlock) << "every record of the card";

        // Record n of a log: 900 + 23 n rpm, a MAP saw-tooth from 35 kPa over 60 records, ten
        // records a second.
        std::vector<CardSample> samples;
        for (size_t n = 0; n < read.records.size(); ++n)
        {
            const CardSample s = decodeCardRecord(read.records[n]);
            ASSERT_EQ(s.rpm, 900 + 23 * static_cast<int>(n)) << "record " << n;
            ASSERT_EQ(s.map, 35 + static_cast<int>(n % 60)) << "record " << n;
            ASSERT_EQ(s.time, static_cast<int>(n / 10) % 256) << "record " << n;
            double time = -1;
            ASSERT_TRUE(RT2ViewerConverter::decodeStored(*secl, read.records[n].data() + secl->getOffset(), time));
            ASSERT_EQ(time, s.time) << "record " << n;
            samples.push_back(s);
        }

        // The summary reads every step-th block after the first: one record of a block of
        // records, every real-time frame of a framed block.
        const uint32_t step = std::max<uint32_t>(1, (log.lastBlock - log.firstBlock) / uint32_t(run.sampled));
        int maxRpm = 0, maxMap = 0, count = 0;
        double rpmSum = 0, mapSum = 0;
        for (uint32_t b = log.firstBlock + step; b <= log.lastBlock; b += step)
        {
            const size_t first = size_t(b - log.firstBlock) * perBlock;
            for (size_t n = first; n < first + (framed ? perBlock : 1); ++n)
            {
                maxRpm = std::max(maxRpm, samples[n].rpm);
                maxMap = std::max(maxMap, samples[n].map);
                rpmSum += samples[n].rpm;
                mapSum += samples[n].map;
                ++count;
            }
        }
        ASSERT_GT(count, 0);
        const std::map<wxString, wxString>& shown = run.summaries[i];
        EXPECT_EQ(shownNumber(shown, framed ? "Sample count" : "SampleCount"), count);
        EXPECT_EQ(shownNumber(shown, "Max RPM"), maxRpm);
        EXPECT_EQ(shownNumber(shown, "Max MAP"), maxMap);
        // Shown with one decimal, cut rather than rounded.
        EXPECT_NEAR(shownNumber(shown, "AVG RPM"), rpmSum / count, 0.1);
        EXPECT_NEAR(shownNumber(shown, "AVG MAP"), mapSum / count, 0.1);
    }
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(answers.unexpected.empty());
}

namespace
{
// The saved logs' real-time records read back through the description, as the log viewers read
// them; the card's records decoded at the places its summary takes them from: MAP x 4 in bytes
// 4-5 and the engine speed in bytes 14-15, both high byte first.
struct ReadBack
{
    double rpm;
    double map;
};

bool readBack(const SdCardPersona::Bytes& record, ReadBack& read)
{
    MTConfigData* description = MTConfigData::getGlobal();
    const Symbol* rpm = description ? description->getSymbol("rpm") : nullptr;
    const Symbol* map = description ? description->getSymbol("map") : nullptr;
    if (!rpm || !map || size_t(rpm->getOffset() + rpm->m_sizeOf) > record.size() ||
        size_t(map->getOffset() + map->m_sizeOf) > record.size())
        return false;
    return RT2ViewerConverter::decodeStored(*rpm, record.data() + rpm->getOffset(), read.rpm) &&
           RT2ViewerConverter::decodeStored(*map, record.data() + map->getOffset(), read.map);
}

int cardRpm(const SdCardPersona::Bytes& r)
{
    return r[14] * 256 + r[15];
}

double cardMap(const SdCardPersona::Bytes& r)
{
    return (r[4] * 256 + r[5]) / 4.0;
}
}

TEST_F(MainFrameSdCardSaveTest, LogsSavedThroughTheWindowReadBackAsTheCardsEngineSpeedAndPressure)
{
    ASSERT_TRUE(startedOnline());
    const std::vector<SdCardPersona::SampleLog>& logs = SdCardPersona::sampleLogs();

    bool closed = false;
    SaveAndSummaries run;
    DialogTestSupport::WhenModal<SDCardDialog> save([&](SDCardDialog* dialog) {
        SDCardDownloadPanel* panel = dialog->getDownloadPanel();
        run = saveEveryLogAndSummarise(panel, answers, logs.size(), pressOnScreen);
        ScreenInput::clickOn(panel->getClose());
        closed = true;
    });
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "SD Card log", "Search SD files"}), "");
    ASSERT_TRUE(EventPump::until([&] { return closed; }, 300000));
    ASSERT_TRUE(run.done) << "the save ended";
    ASSERT_GT(run.sampled, 0);
    ASSERT_EQ(answers.results.size(), 1u);

    const wxArrayString saved = filesLike("*-SDCard*.quorlog");
    ASSERT_EQ(saved.size(), logs.size());
    for (size_t i = 0; i < logs.size(); ++i)
    {
        SCOPED_TRACE(saved[i].ToStdString());
        const SdCardPersona::SampleLog& log = logs[i];
        const bool framed = log.kind == 2;
        // Seven 69-byte records in a block of records, six real-time frames in a framed one.
        const uint32_t perBlock = framed ? 6 : 7;
        const CardLogFile read = readCardLogFile(saved[i], SdCardPersona::kSampleRecordLength);
        ASSERT_TRUE(read.opened);
        ASSERT_EQ(read.records.size(), size_t(log.lastBlock - log.firstBlock + 1) * perBlock);
        for (size_t n = 0; n < read.records.size(); ++n)
        {
            const SdCardPersona::Bytes card = SdCardPersona::sampleRecord(static_cast<uint32_t>(n));
            ReadBack shown{};
            ASSERT_TRUE(readBack(read.records[n], shown)) << "record " << n;
            ASSERT_EQ(shown.rpm, cardRpm(card)) << "record " << n;
            ASSERT_EQ(shown.map, cardMap(card)) << "record " << n;
        }

        // The summary reads every step-th block after the first: one record of a block of
        // records, every real-time frame of a framed block; MAP in whole kPa.
        const uint32_t step = std::max<uint32_t>(1, (log.lastBlock - log.firstBlock) / uint32_t(run.sampled));
        int maxRpm = 0, maxMap = 0;
        for (uint32_t b = log.firstBlock + step; b <= log.lastBlock; b += step)
        {
            const size_t first = size_t(b - log.firstBlock) * perBlock;
            for (size_t n = first; n < first + (framed ? perBlock : 1); ++n)
            {
                const SdCardPersona::Bytes card = SdCardPersona::sampleRecord(static_cast<uint32_t>(n));
                maxRpm = std::max(maxRpm, cardRpm(card));
                maxMap = std::max(maxMap, (card[4] * 256 + card[5]) / 4);
            }
        }
        EXPECT_EQ(shownNumber(run.summaries[i], "Max RPM"), maxRpm);
        EXPECT_EQ(shownNumber(run.summaries[i], "Max MAP"), maxMap);
    }
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(answers.unexpected.empty());
}

namespace
{
// The main window on the shipped tree against the simulator program over TCP, which a test can
// kill as a power cut does and start again on the same port.
class MainFrameSdCardEcuLostTest : public SampleK5Window
{
protected:
    MainFrameSdCardEcuLostTest() { SDCardFileDownloader::resetListCache(); }
    ~MainFrameSdCardEcuLostTest() override
    {
        closeWindows();
        simulator.reset();
        SDCardFileDownloader::resetListCache();
    }

    void startSimulator(const std::vector<std::string>& more)
    {
        ++runs;
        std::vector<std::string> link = {"--tcp"};
        if (port > 0)
            link.push_back(std::to_string(port));
        simulator = std::make_unique<SimulatorProgram>(scratch.file("k5-state.bin").ToStdString(),
                                                       scratch.file("sim" + std::to_string(runs) + ".out").ToStdString(),
                                                       link, more);
        const int given = simulator->waitForTcpPort();
        if (port == 0)
            port = given;
    }
    ::testing::AssertionResult liveFramesFlow()
    {
        if (!EventPump::until([&] { return online(); }, 60000))
            return ::testing::AssertionFailure() << "not online";
        const auto frames = [&] { return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets(); };
        const unsigned before = frames();
        if (!EventPump::until([&] { return frames() > before + 2; }, 5000))
            return ::testing::AssertionFailure() << "no live frames within 5 s";
        return ::testing::AssertionSuccess();
    }
    SaveRunAnswers answers;
    TempDir scratch;
    int port = 0;
    int runs = 0;
    std::unique_ptr<SimulatorProgram> simulator;
};
}

TEST_F(MainFrameSdCardEcuLostTest, EcuLostBetweenTwoLogsEndsTheSaveNamingWhatWasSavedAndLiveDataComesBack)
{
    // The ECU dies as the second log's first blocks are asked for: the first log is on disk.
    const std::vector<SdCardPersona::SampleLog>& logs = SdCardPersona::sampleLogs();
    ASSERT_EQ(logs.size(), 3u);
    startSimulator({"--kill-at", wxString::Format("msG%06X", logs[1].firstBlock).ToStdString()});
    ASSERT_GT(port, 0) << simulator->output();
    startWithSettings("port=COM2\n[gps]\nenabled=0\n[communication]\nmode=TCP\n[communication/tcp]\nip=127.0.0.1:" +
                      std::to_string(port) + "\ntimeout=200\n");
    ASSERT_TRUE(liveFramesFlow());

    bool ended = false, answersAfter = false, closed = false, killed = false;
    bool closeOn = false, rescanOn = false, saveOff = false;
    DialogTestSupport::WhenModal<SDCardDialog> save([&](SDCardDialog* dialog) {
        SDCardDownloadPanel* panel = dialog->getDownloadPanel();
        if (EventPump::until([&] { return panel->IsShown(); }, 60000) && panel->getFileList()->GetCount() == logs.size())
        {
            ScreenInput::clickOn(panel->getCheckAll());
            ScreenInput::clickOn(panel->getSaveChecked());
            killed = simulator->ended(std::chrono::milliseconds(60000));
            ended = EventPump::until([&] { return !answers.results.empty() || !answers.boxes.empty(); }, 60000);
            closeOn = panel->getClose()->IsEnabled();
            rescanOn = panel->getRescan()->IsEnabled();
            saveOff = !panel->getSaveChecked()->IsEnabled();
            // The window answers: its close button closes it.
            ScreenInput::clickOn(panel->getClose());
            answersAfter = EventPump::until([&] { return !dialog->IsShown(); }, 5000);
        }
        if (dialog->IsShown())
            DialogTestSupport::click(panel->getClose());
        closed = true;
    });
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "SD Card log", "Search SD files"}), "");
    ASSERT_TRUE(EventPump::until([&] { return closed; }, 200000));
    ASSERT_TRUE(killed) << simulator->output();
    ASSERT_TRUE(ended) << "the save did not end";
    EXPECT_TRUE(answersAfter) << "the window did not close";
    EXPECT_TRUE(closeOn);
    EXPECT_TRUE(rescanOn) << "a rescan takes the link again once the ECU is back";
    EXPECT_TRUE(saveOff) << "nothing is read from a card that is not there";

    // One result that names the saved log and the two that were not, and what to do.
    ASSERT_EQ(answers.results.size(), 1u);
    EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front();
    const wxString& said = answers.results[0];
    const wxArrayString saved = filesLike("*-SDCard*.quorlog");
    ASSERT_EQ(saved.size(), 1u) << said;
    EXPECT_TRUE(saved[0].Contains("-001-SDCard")) << saved[0];
    EXPECT_TRUE(said.StartsWith("1 log has been created\n")) << said;
    EXPECT_TRUE(said.Contains("Saved:\n  log 1: " + wxFileName(saved[0]).GetFullName())) << said;
    EXPECT_TRUE(said.Contains("Not saved:\n  log 2: not saved, the connection to the ECU was lost\n"
                              "  log 3: not saved, the connection to the ECU was lost\n"))
        << said;
    EXPECT_TRUE(said.Contains("Once the ECU is online again")) << said;
    EXPECT_TRUE(filesLike("*-002-SDCard*").IsEmpty());
    EXPECT_TRUE(filesLike("*-003-SDCard*").IsEmpty());
    EXPECT_TRUE(filesLike("*.triggerlog").IsEmpty()) << "the framed third log was never read";

    // The first log is whole: every record of its blocks.
    const CardLogFile read = readCardLogFile(saved[0], SdCardPersona::kSampleRecordLength);
    ASSERT_TRUE(read.opened);
    EXPECT_EQ(read.records.size(), size_t(logs[0].lastBlock - logs[0].firstBlock + 1) * 7);
    if (!read.records.empty())
    {
        EXPECT_EQ(read.records.back(), SdCardPersona::sampleRecord(static_cast<uint32_t>(read.records.size() - 1)));
    }

    // The ECU comes back on its port: the window goes online with live data again.
    startSimulator({});
    EXPECT_TRUE(liveFramesFlow()) << simulator->output();
    EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.front();
}
