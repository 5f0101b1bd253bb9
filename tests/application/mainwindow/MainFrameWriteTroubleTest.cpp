// The main window on a writable tree that takes no file (it would lie below a plain file):
// the user sees one notice naming the folder, the window goes on with the shipped tool bars,
// and what fails later is told by itself, once, unless the folder's notice said it already.
#include "application/mainwindow/MainFrame.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/WriteTroubleNotice.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"
#include "formats/description/MTConfigData.h"
#include "shell/gui/WorkingDirDb.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/StoredEcuPort.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/toolbar.h>
#include <wx/utils.h>

#include <vector>

namespace
{
// The write-trouble notices on screen now, by their text.
std::vector<wxString> troubleNotices()
{
    std::vector<wxString> texts;
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* info = dynamic_cast<InfoWindow*>(window);
        if (!info || info->isClosing() || !info->getMessageText())
            continue;
        const wxString text = info->getMessage();
        if (text.Contains("cannot be written"))
            texts.push_back(text);
    }
    return texts;
}

class MainFrameWriteTroubleTest : public ::testing::Test
{
protected:
    MainFrameWriteTroubleTest()
    {
        TempDir::writeText(dir.file("plain"), "x");
        rw = dir.file("plain/rw");
        wxSetEnv("QUORDIR_RW", rw);
        DirHelper::init(TestPaths::programDir());
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        WorkingDirDb::setDatabaseDir(DirHelper::getDir(DirHelper::DIR_CONFIG, true));
    }
    ~MainFrameWriteTroubleTest() override
    {
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        wxTheApp->Yield(true);
        WorkingDirDb::close();
        MTConfigData::destroyGlobal();
        ConfigBase::destroyConfigFiles();
        WriteTroubleNotice::reset();
        wxUnsetEnv("QUORDIR_RW");
    }

    TempDir dir;
    wxString rw;
    LogCapture log;
    MainFrame* frame = nullptr;
};
} // namespace

TEST_F(MainFrameWriteTroubleTest, OneNoticeNamesTheFolderAndLaterTroubleIsToldByItself)
{
    // No port can have been stored in a folder that takes no file.
    CancelPortSetup cancel;
    BitmapCanvasParentBase::initDefaultTheme();
    frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(900, 600), wxStringToStringHashMap());
    frame->Show();
    EXPECT_EQ(cancel.asked, 1);
    ASSERT_TRUE(EventPump::until([] { return !troubleNotices().empty(); }, 5000)) << "no notice";
    // Whatever else the start tried to write is said by the folder's line.
    EventPump::forMs(300);
    std::vector<wxString> shown = troubleNotices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].StartsWith("The folder " + rw + " cannot be written (Not a directory).\n")) << shown[0];
    EXPECT_TRUE(shown[0].Contains("goes on with what it has")) << shown[0];

    // The window goes on with the shipped tool bars.
    std::vector<wxToolBar*> bars;
    WindowLookup::collect(frame, bars);
    EXPECT_FALSE(bars.empty());

    // Settings saved into the folder already told of add nothing.
    getConfigFile(1)->write("/layout/x", 5L);
    EXPECT_FALSE(getConfigFile(1)->save());
    EventPump::forMs(200);
    EXPECT_EQ(troubleNotices().size(), 1u);

    // A store elsewhere that turns out read only is told by itself, once.
    WriteTroubleNotice::noteFile("/elsewhere/recentfiles.db", "read only");
    WriteTroubleNotice::noteFile("/elsewhere/recentfiles.db", "read only");
    ASSERT_TRUE(EventPump::until([] { return troubleNotices().size() == 2; }, 3000));
    EventPump::forMs(200);
    shown = troubleNotices();
    ASSERT_EQ(shown.size(), 2u);
    const wxString later = shown[0].StartsWith("/elsewhere") ? shown[0] : shown[1];
    EXPECT_TRUE(later.StartsWith("/elsewhere/recentfiles.db cannot be written (read only).")) << later;
    EXPECT_FALSE(later.Contains(rw)) << later;
}
