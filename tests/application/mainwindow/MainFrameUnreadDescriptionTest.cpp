// A configuration file of a firmware whose description is installed but cannot be read, opened
// from File > Open Config file while the ECU's gauge groups are shown: the window says plainly
// that the description could not be read, not with the toolkit's box about an exception, and
// stays usable: the shipped configuration opens after it and its gauge groups come back.
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "tools/configtransfer/OpenQuorCfgDialog.h"
#include "formats/lineparsers/ParserBase.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "support/FileChooserAnswer.h"
#include "support/MenuClicks.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/ShownNotices.h"

#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include <string>
#include <vector>

namespace
{
// The file chooser gets the test's file; with the ECU connected the file is opened offline.
// Any other dialog, a message box among them, is unexpected.
class OpenOfflineDialogs : public NameTheEcuHook
{
public:
    wxString nextFile;

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            return answerFileChooser(files, nextFile);
        if (dynamic_cast<OpenQuorCfgDialog*>(dialog))
            return OpenQuorCfgDialog::ANSWER_GO_OFFLINE;
        return wxID_NONE;
    }
};

class MainFrameUnreadDescriptionTest : public ShippedGroupsK5Window
{
protected:
    ~MainFrameUnreadDescriptionTest() override { closeWindows(); }

    wxString statusText() const { return frame->getQuorStatusBar()->GetStatusText(MainFrame::kStatusText); }
    static wxString shipped() { return wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/config_1.4.0.quorcfg"; }
    std::string open(const wxString& path)
    {
        dialogs.nextFile = path;
        return MenuClicks::choose(frame.get(), {"File", "Open Config file"});
    }

    OpenOfflineDialogs dialogs;
};
} // namespace

TEST_F(MainFrameUnreadDescriptionTest, AFileWhoseDescriptionCannotBeReadSaysSoAndTheWindowStaysUsable)
{
    // Firmware 1.4.1: its header a copy of 1.4.0's, its description a file too big for any
    // description (sparse: it costs the disk nothing), which the reader refuses.
    const wxString config = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    ASSERT_TRUE(wxFileName::Mkdir(config + "fw_desc/firmware_1.4.1", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(wxString(TestPaths::programDir()) + "/config/fw_desc/firmware_1.4.0/global.h",
                           config + "fw_desc/firmware_1.4.1/global.h"));
    const wxString description = config + "quorTune-k5-1.4.1.ini";
    {
        wxFile file(description, wxFile::write);
        ASSERT_TRUE(file.IsOpened());
        ASSERT_EQ(file.Seek(ParserBase::kMaxFileBytes + 1), ParserBase::kMaxFileBytes + 1);
        ASSERT_EQ(file.Write("x", 1), 1u);
    }
    std::string text = TempDir::readText(shipped());
    ASSERT_NE(text.find("#Version:1.4.0"), std::string::npos);
    text.replace(text.find("#Version:1.4.0"), 14, "#Version:1.4.1");
    const wxString undescribed = writable.file("undescribed.quorcfg");
    TempDir::writeText(undescribed, text);

    ASSERT_NO_FATAL_FAILURE(startOnline());
    ShownNotices notices;
    const std::vector<wxString> groups = frame->getGaugeGroupManager()->getOpenGroups();
    ASSERT_FALSE(groups.empty());

    ASSERT_EQ(open(undescribed), "");
    const wxString told = "The description of firmware 1.4.1 could not be read:\n" + description +
                          "\nIts gauge groups are not shown.";
    EXPECT_TRUE(EventPump::until([&] { return notices.count(told) == 1; }, 15000)) << notices.messages();
    EventPump::forMs(300);
    EXPECT_FALSE(MTConfigData::getGlobal()->isLoaded());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();

    // Still usable: the shipped configuration opens, and the groups are shown again.
    ASSERT_EQ(open(shipped()), "");
    ASSERT_TRUE(EventPump::until([&] { return statusText() == " Config: config_1.4.0"; }, 15000)) << statusText();
    EXPECT_TRUE(MTConfigData::getGlobal()->isLoaded());
    for (const wxString& group : groups)
        EXPECT_TRUE(EventPump::until([&] { return frame->getGaugeGroupManager()->isGroupShown(group); }, 5000))
            << group;
    EXPECT_EQ(notices.count(told), 1u) << "told once";
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
