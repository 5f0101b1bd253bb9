// The configuration upload's summary and result from the running main window against the
// simulated K5 of the sample firmware: a file downloaded from the ECU and uploaded back, the
// tables named by their titles, the burn told on every road, the message window kept off the
// modal boxes and one file chooser for each road of Open Config file.
#include "tools/configtransfer/OpenQuorCfgDialog.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "shell/gui/QuorMsgListCtrl.h"
#include "application/mainwindow/MainFrameCommands.h"

#include "ecusim/SampleEcuTools.h"
#include "support/FileChooserAnswer.h"
#include "support/SampleK5Window.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
struct Box
{
    wxString caption;
    wxString message;
    wxString extended;
    // A message window of the upload was on the screen when the box came up.
    bool messagesShown;
};

bool messagesWindowShown()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<QuorMsgListCtrl*>(window) && window->IsShown())
            return true;
    return false;
}

// Records every box and answers it (OK, Yes where it asks), gives file choosers the test's
// file and counts them, and answers the choice of Open Config file while online as the test
// says.
class SummaryDialogs : public NameTheEcuHook
{
public:
    std::vector<Box> boxes;
    wxString file;
    int choosers = 0;
    int choice = OpenQuorCfgDialog::ANSWER_UPLOAD;

    const Box* last(const wxString& caption) const
    {
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
            if (it->caption == caption)
                return &*it;
        return nullptr;
    }

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            boxes.push_back({box->GetTitle(), box->GetMessage(), box->GetExtendedMessage(), messagesWindowShown()});
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
        {
            ++choosers;
            return answerFileChooser(chooser, file);
        }
        if (dynamic_cast<OpenQuorCfgDialog*>(dialog))
            return choice;
        return wxID_NONE;
    }
};

class ConfigUploadSummaryK5Test : public SampleK5Window
{
protected:
    ConfigUploadSummaryK5Test() : tools(ecu, firmware, persona ? &persona->megatune() : nullptr) {}
    ~ConfigUploadSummaryK5Test() override { closeWindows(); }

    // The ECU's configuration saved by File > Save Config file, as a tuner keeps it.
    ::testing::AssertionResult downloaded(const wxString& path)
    {
        dialogs.file = path;
        command(MF_SAVE_CONFIG);
        if (!EventPump::until([&] { return dialogs.last("Information") != nullptr; }, 60000))
            return ::testing::AssertionFailure() << "no download";
        if (TempDir::readText(path).find("revLimit=82") == std::string::npos)
            return ::testing::AssertionFailure() << "the download holds no rev limit";
        dialogs.boxes.clear();
        dialogs.choosers = 0;
        if (!liveFramesResume())
            return ::testing::AssertionFailure() << "no live frames after the download";
        return ::testing::AssertionSuccess();
    }
    bool verdictShown() const { return dialogs.last("Verify config") != nullptr; }

    SummaryDialogs dialogs;
    SampleEcuTools tools;
};
} // namespace

// The sample firmware describes fewer than 230 settings: a fixed count of lines called its own
// complete download partial. The tables went by their one-letter symbols, and the summary
// pointed to a "debug tab" the window does not have.
TEST_F(ConfigUploadSummaryK5Test, ADownloadedFileUploadedBackIsFullAndItsTablesGoByTheirTitles)
{
    ASSERT_TRUE(startedOnline());
    const wxString complete = writable.file("downloaded.quorcfg");
    ASSERT_TRUE(downloaded(complete));
    // The same file without one of the firmware's settings.
    std::string text = TempDir::readText(complete);
    const size_t at = text.find("idleRpm=");
    ASSERT_NE(at, std::string::npos);
    text.erase(at, text.find('\n', at) + 1 - at);
    const wxString lacking = writable.file("lacking.quorcfg");
    TempDir::writeText(lacking, text);

    struct Case
    {
        const char* what;
        wxString file;
        const char* type;
        // The details go to the Log tab; a file that matches the firmware's settings is told so.
        bool pointsToTheLogTab;
    } cases[] = {{"complete", complete, "Config type:  FULL\n", true},
                 {"one setting missing", lacking, "Config type:  PARTIAL\n", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        dialogs.boxes.clear();
        dialogs.file = c.file;
        const int storesBefore = configStore->stores(0) + configStore->stores(1);
        command(MF_CONFIG_UPLOAD);
        ASSERT_TRUE(EventPump::until([&] { return verdictShown(); }, 60000)) << dialogs.boxes.size() << " boxes";
        const Box* summary = dialogs.last("Upload config");
        ASSERT_NE(summary, nullptr);
        EXPECT_NE(summary->message.Find(c.type), wxNOT_FOUND) << summary->message;
        EXPECT_NE(summary->message.Find("Config table size:Fuel table (VE) 12x12, Ignition advance 16x14\n"
                                        "ECU table size:Fuel table (VE) 12x12, Ignition advance 16x14\n\n"),
                  wxNOT_FOUND)
            << summary->message;
        EXPECT_EQ(summary->message.EndsWith("More details can be found in the Log tab."), c.pointsToTheLogTab)
            << summary->message;
        for (const Box& box : dialogs.boxes)
            EXPECT_EQ(box.message.Find("debug tab"), wxNOT_FOUND) << box.message;
        EXPECT_EQ(dialogs.last("Verify config")->extended,
                  "Burned into table A and table B: the ECU keeps this config when it is switched off.");
        EXPECT_EQ(configStore->stores(0) + configStore->stores(1), storesBefore + 2);
        ASSERT_TRUE(liveFramesResume());
    }
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// The message window came up with the upload's boxes and covered the one to answer.
TEST_F(ConfigUploadSummaryK5Test, TheMessageWindowIsNotUpWhileTheUploadsBoxesAreAndComesAfter)
{
    ASSERT_TRUE(startedOnline());
    ASSERT_TRUE(downloaded(writable.file("downloaded.quorcfg")));
    command(MF_CONFIG_UPLOAD);
    ASSERT_TRUE(EventPump::until([&] { return verdictShown(); }, 60000));
    ASSERT_GE(dialogs.boxes.size(), 2u);
    for (const Box& box : dialogs.boxes)
        EXPECT_FALSE(box.messagesShown) << box.caption << " came up under the message window";
    EXPECT_TRUE(EventPump::until([] { return messagesWindowShown(); }, 5000)) << "the message window after them";
    EXPECT_NE(windowTitled("Quor Messages"), nullptr);
    EXPECT_TRUE(liveFramesResume());
}

// Open Config file while online from the File menu, the start page and the input tool's
// menu (one command), and Tools > Firmware > Config upload: one chooser each, and the
// upload's verdict tells the burn the ECU confirmed.
TEST_F(ConfigUploadSummaryK5Test, EveryRoadToAConfigUploadAsksForTheFileOnceAndTellsTheBurn)
{
    ASSERT_TRUE(startedOnline());
    const wxString file = writable.file("downloaded.quorcfg");
    ASSERT_TRUE(downloaded(file));
    struct Road
    {
        const char* what;
        std::function<void()> take;
    } roads[] = {
        {"File > Open Config file", [&] { command(MF_OPEN_CONFIG); }},
        {"the start page's Open Config",
         [&] {
             QuorGUICommandEvent event(kGuiCommandOpenConfigMenu);
             frame->GetEventHandler()->ProcessEvent(event);
         }},
        {"Tools > Firmware > Config upload", [&] { command(MF_CONFIG_UPLOAD); }},
    };
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.what);
        dialogs.boxes.clear();
        dialogs.choosers = 0;
        dialogs.file = file;
        const int burnsBefore = persona->megatune().burns();
        road.take();
        ASSERT_TRUE(EventPump::until([&] { return verdictShown(); }, 60000));
        EventPump::forMs(1000);
        EXPECT_EQ(dialogs.choosers, 1);
        EXPECT_EQ(dialogs.last("Verify config")->extended,
                  "Burned into table A and table B: the ECU keeps this config when it is switched off.");
        EXPECT_EQ(persona->megatune().burns(), burnsBefore + 2);
        EXPECT_FALSE(data()->hasUnburnedUpload());
        ASSERT_TRUE(liveFramesResume());
    }
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}
