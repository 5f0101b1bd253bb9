// Configuration upload and download from the running main window against the simulated K5 of
// the shipped sample firmware: what the upload burns into the ECU's tables and what its boxes
// say of it, its summary's Cancel, the warning on Exit while uploaded or sent values are not
// burned, a cancelled "Config Download To" and the file Save Config file logs.
#include "foundation/common/BuildVariant.h"
#include "tools/configtransfer/FirmwareConfigManager.h"
#include "shell/gui/ConfigTableChoice.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "shell/toolbars/TbTbStaticControl.h"

#include "ecusim/SampleEcuTools.h"
#include "support/FileChooserAnswer.h"
#include "support/FolderChooserAnswer.h"
#include "support/LogCapture.h"
#include "support/MainToolBarTool.h"
#include "support/RecordedBoxes.h"
#include "support/SampleK5Window.h"
#include "support/TunedConfigFile.h"

#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

namespace
{
const int kConfigPage = 5;
// revLimit on the configuration page.
const int kRevLimitOffset = 6;

using Box = RecordedBoxes::Box;

// Message boxes are recorded and answered (the upload's summary and Exit's question as the
// test says, Yes where a box asks, OK otherwise); choosers take the test's file or folder,
// Cancel when it has none.
class UploadDialogs : public NameTheEcuHook
{
public:
    RecordedBoxes boxes;
    wxString file;
    wxString folder;
    int folderChoosers = 0;
    int summaryAnswer = wxID_OK;
    int exitAnswer = wxID_NO;

protected:
    int answer(wxDialog* dialog) override
    {
        if (wxMessageDialogBase* box = boxes.keep(dialog))
        {
            if (box->GetTitle() == "Upload config")
                return summaryAnswer;
            if (box->GetTitle() == "Confirm exit")
                return exitAnswer;
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
            return answerFileChooser(chooser, file);
        if (auto* chooser = dynamic_cast<wxDirDialog*>(dialog))
        {
            ++folderChoosers;
            return answerFolderChooser(chooser, folder);
        }
        return wxID_NONE;
    }
};

class MainFrameConfigUploadTest : public SampleK5Window
{
protected:
    MainFrameConfigUploadTest() : tools(ecu, firmware, persona ? &persona->megatune() : nullptr) {}
    ~MainFrameConfigUploadTest() override
    {
        closeWindows();
        BuildVariant::setConsole(m_wasConsole);
    }

    // The shipped default configuration with the rev limit set to the value, as a tuner's file.
    wxString tunedFile(const std::string& revLimit)
    {
        return tunedConfigFile(writable, revLimit);
    }
    int ecuRevLimit() const { return persona->megatune().pageImage(kConfigPage).at(kRevLimitOffset); }
    // The byte table 0 (A) or 1 (B) holds for the rev limit; -1 before anything was stored there.
    int storedRevLimit(int table) const
    {
        const auto stored = configStore->table(table);
        const auto page = stored.find(kConfigPage);
        return page == stored.end() ? -1 : page->second.at(kRevLimitOffset);
    }
    bool verdictShown() const { return dialogs.boxes.last("Verify config") != nullptr; }
    TbTbStaticControl* burnTool() const { return mainToolBarTool(frame.get(), "Burn"); }
    // A click on the tool as its tool bar reports it.
    static void click(QuorToolBarToolBase* placed)
    {
        wxCommandEvent event(wxEVT_TOOL, placed->getToolId());
        event.SetEventObject(placed->getToolBar());
        placed->getToolBar()->ProcessWindowEvent(event);
    }
    static wxArrayString configFilesIn(const wxString& folder)
    {
        wxArrayString files;
        if (wxDir::Exists(folder))
            wxDir::GetAllFiles(folder, &files, "*.quorcfg", wxDIR_FILES);
        return files;
    }

    bool m_wasConsole = BuildVariant::isConsole();
    UploadDialogs dialogs;
    SampleEcuTools tools;
};
} // namespace

TEST_F(MainFrameConfigUploadTest, ConfigUploadBurnsIntoBothTablesAndSaysSoBesideTheVerdict)
{
    ASSERT_TRUE(startedOnline());
    dialogs.file = tunedFile("83");
    ASSERT_FALSE(dialogs.file.empty());
    const int burnsBefore = persona->megatune().burns();
    command(MF_CONFIG_UPLOAD);
    ASSERT_TRUE(EventPump::until([&] { return verdictShown(); }, 60000)) << dialogs.boxes.size() << " boxes";

    // The summary sets each table of the file, by its title, beside the ECU's table.
    const Box* summary = dialogs.boxes.last("Upload config");
    ASSERT_NE(summary, nullptr);
    EXPECT_NE(summary->message.Find("Config table size:Fuel table (VE) 12x12, Ignition advance 16x14\n"
                                    "ECU table size:Fuel table (VE) 12x12, Ignition advance 16x14\n\n"),
              wxNOT_FOUND)
        << summary->message;
    EXPECT_EQ(summary->extended, "OK writes this config to the ECU; Cancel or closing this box writes nothing.");

    const Box* verdict = dialogs.boxes.last("Verify config");
    EXPECT_EQ(verdict->message, "Verify config was successful!");
    EXPECT_EQ(verdict->extended, "Burned into table A and table B: the ECU keeps this config when it is switched off.");
    // What the ECU holds: the byte in its working pages and in both stored tables, two burns.
    EXPECT_EQ(ecuRevLimit(), 0x83);
    EXPECT_EQ(storedRevLimit(0), 0x83);
    EXPECT_EQ(storedRevLimit(1), 0x83);
    EXPECT_EQ(configStore->stores(0), 1);
    EXPECT_EQ(configStore->stores(1), 1);
    EXPECT_EQ(persona->megatune().burns(), burnsBefore + 2);
    EXPECT_FALSE(data()->hasUnburnedUpload());
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// Cancel, which is also what the summary's close box answers, used to go on with the upload.
TEST_F(MainFrameConfigUploadTest, CancelOrTheCloseBoxOfTheSummaryUploadsNothing)
{
    ASSERT_TRUE(startedOnline());
    dialogs.file = tunedFile("84");
    dialogs.summaryAnswer = wxID_CANCEL;
    const size_t writesBefore = persona->megatune().writes().size();
    command(MF_CONFIG_UPLOAD);
    ASSERT_TRUE(EventPump::until([&] { return dialogs.boxes.last("Upload config") != nullptr; }, 30000));
    EventPump::forMs(1000);
    EXPECT_EQ(frame->getConfigManager()->getMode(), FirmwareConfigManager::MODE_IDLE);
    EXPECT_FALSE(verdictShown());
    EXPECT_EQ(persona->megatune().writes().size(), writesBefore) << "no byte written";
    EXPECT_EQ(configStore->stores(0) + configStore->stores(1), 0) << "nothing stored";
    EXPECT_EQ(ecuRevLimit(), 0x82);
    EXPECT_FALSE(data()->hasUnburnedUpload());
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// An upload into one table while the active one is unknown stores nothing: the verdict says
// the bytes are not burned, Exit warns, and the tool bar's Burn keeps them. A user reaches
// that upload only with a known table switch, which the sample firmware does not report, so
// the test asks the window's upload manager for it directly.
TEST_F(MainFrameConfigUploadTest, AnUnburnedUploadIsToldAndExitWarnsUntilBurnKeepsIt)
{
    BuildVariant::setConsole(false);
    ASSERT_TRUE(startedOnline());
    const int burnsBefore = persona->megatune().burns();
    const size_t writesBefore = persona->megatune().writes().size();
    // Not the active table: every byte the file sets is written, not only those that differ.
    frame->getConfigManager()->uploadConfigFile(tunedFile("85"), kConfigTableUnknown, kConfigTableA);
    ASSERT_TRUE(EventPump::until([&] { return verdictShown(); }, 60000));
    const int written = int(persona->megatune().writes().size() - writesBefore);
    EXPECT_GT(written, 100);
    const Box* verdict = dialogs.boxes.last("Verify config");
    EXPECT_EQ(verdict->message, "Verify config was successful!");
    EXPECT_EQ(verdict->extended,
              wxString::Format("Not burned (the ECU's active table is unknown, so no table was stored into): the %d "
                               "bytes written are in the ECU's working memory only and are lost when it is switched "
                               "off. Burn keeps them.",
                               written));
    EXPECT_EQ(ecuRevLimit(), 0x85);
    EXPECT_EQ(configStore->stores(0) + configStore->stores(1), 0);
    EXPECT_EQ(persona->megatune().burns(), burnsBefore);
    EXPECT_TRUE(data()->hasUnburnedUpload());
    TbTbStaticControl* burn = burnTool();
    ASSERT_NE(burn, nullptr);
    EXPECT_TRUE(EventPump::until([&] { return burn->getState() == TbTbStaticControl::STATE_WARNING; }, 5000))
        << "the tool bar's Burn shows something to burn";
    ASSERT_TRUE(liveFramesResume());

    // File > Exit asks with the warning beside its question; No keeps the window.
    dialogs.boxes.clear();
    command(MF_EXIT);
    const Box* asked = dialogs.boxes.last("Confirm exit");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->message, "Are you sure you want to exit QuorTune?");
    EXPECT_TRUE(asked->extended.StartsWith("The ECU holds changes that are not burned")) << asked->extended;
    ASSERT_TRUE(frame);
    // The window's close box asks the same.
    dialogs.boxes.clear();
    frame->Close(false);
    asked = dialogs.boxes.last("Confirm exit");
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->extended.StartsWith("The ECU holds changes that are not burned")) << asked->extended;
    ASSERT_TRUE(frame);

    // Burn from the tool bar: the ECU hears the burn, and Exit no longer warns.
    click(burn);
    EXPECT_TRUE(EventPump::until([&] { return persona->megatune().burns() == burnsBefore + 1; }, 10000));
    EXPECT_FALSE(data()->hasUnburnedUpload());
    EXPECT_TRUE(EventPump::until([&] { return burn->getState() == TbTbStaticControl::STATE_ACTIVE; }, 5000));
    dialogs.boxes.clear();
    command(MF_EXIT);
    asked = dialogs.boxes.last("Confirm exit");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->extended, wxString());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// Sent and not burned edits are warned of the same way.
TEST_F(MainFrameConfigUploadTest, ExitWarnsOfSentValuesThatAreNotBurned)
{
    BuildVariant::setConsole(false);
    ASSERT_TRUE(startedOnline());
    const Symbol* revLimit = MTConfigData::getGlobal()->getSymbol("revLimit");
    ASSERT_NE(revLimit, nullptr);
    // What Send does with a value typed into a dialog.
    data()->setRawValue(*revLimit, 0, 0, static_cast<unsigned char>(ecuRevLimit() + 1));
    data()->commitCell(*revLimit, 0, 0);
    EXPECT_TRUE(EventPump::until([&] { return ecuRevLimit() == 0x83; }, 10000)) << "sent";
    ASSERT_FALSE(data()->getSentCells().empty());
    command(MF_EXIT);
    const Box* asked = dialogs.boxes.last("Confirm exit");
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->extended.StartsWith("The ECU holds changes that are not burned")) << asked->extended;
    EXPECT_TRUE(frame);
}

// The console build closes without asking; the log it shows carries the warning.
TEST_F(MainFrameConfigUploadTest, TheConsoleBuildExitsWithoutAskingAndLogsTheWarning)
{
    BuildVariant::setConsole(true);
    ASSERT_TRUE(startedOnline());
    const Symbol* revLimit = MTConfigData::getGlobal()->getSymbol("revLimit");
    ASSERT_NE(revLimit, nullptr);
    data()->setRawValue(*revLimit, 0, 0, static_cast<unsigned char>(ecuRevLimit() + 1));
    data()->commitCell(*revLimit, 0, 0);
    ASSERT_FALSE(data()->getSentCells().empty());
    LogCapture log;
    command(MF_EXIT);
    EXPECT_EQ(dialogs.boxes.last("Confirm exit"), nullptr);
    EXPECT_EQ(log.countContaining("MainFrame::OnClose() The ECU holds changes that are not burned"), 1u);
    EXPECT_TRUE(EventPump::until([&] { return !frame; }, 10000)) << "the window closed";
}

// Cancel in the folder chooser used to download into the default folder all the same.
TEST_F(MainFrameConfigUploadTest, CancelInConfigDownloadToDownloadsNothing)
{
    ASSERT_TRUE(startedOnline());
    const wxString ecuFolder = DirHelper::getDir(DirHelper::DIR_ECU, true);
    const size_t filesBefore = configFilesIn(ecuFolder).size();
    command(MF_CONFIG_DOWNLOAD_TO);
    EXPECT_EQ(dialogs.folderChoosers, 1);
    EventPump::forMs(1000);
    EXPECT_EQ(tools.configText->mcd.load(), 0) << "the ECU was never asked";
    EXPECT_EQ(configFilesIn(ecuFolder).size(), filesBefore);
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front().message;
    EXPECT_TRUE(online());
    EXPECT_TRUE(liveFramesResume());

    // A chosen folder gets the download.
    TempDir chosen;
    dialogs.folder = chosen.path();
    command(MF_CONFIG_DOWNLOAD_TO);
    ASSERT_TRUE(EventPump::until([&] { return dialogs.boxes.last("Information") != nullptr; }, 60000));
    const wxArrayString saved = configFilesIn(chosen.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(TempDir::readText(saved[0]).find("revLimit=82"), std::string::npos);
    EXPECT_EQ(configFilesIn(ecuFolder).size(), filesBefore);
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// The log named the dated file the download goes into first, not the one the user chose.
TEST_F(MainFrameConfigUploadTest, SaveConfigFileLogsTheFileItWrites)
{
    ASSERT_TRUE(startedOnline());
    dialogs.file = writable.file("my tune.quorcfg");
    LogCapture log;
    command(MF_SAVE_CONFIG);
    ASSERT_TRUE(EventPump::until([&] { return dialogs.boxes.last("Information") != nullptr; }, 60000));
    EXPECT_EQ(dialogs.boxes.last("Information")->message, "Config download completed successfully!\n" + dialogs.file);
    EXPECT_NE(TempDir::readText(dialogs.file).find("revLimit=82"), std::string::npos);
    EXPECT_EQ(log.countContaining("saveDeviceConfig() file: " + dialogs.file), 1u);
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}
