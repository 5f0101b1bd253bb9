#include "gui/FileDropTarget.h"
#include "filebrowser/FileOpenDlg.h"

#include "support/DroppedFiles.h"
#include "support/ImportingPanel.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

namespace
{
class FileDropTargetTest : public testing::Test
{
protected:
    void SetUp() override { frame->Show(); }
    void TearDown() override
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "drops", wxPoint(10, 10), wxSize(400, 300));
};
}

TEST_F(FileDropTargetTest, DropReachesTheOwnersImportAndItsAnswer)
{
    auto* accepting = new ImportingPanel(frame, true);
    auto* refusing = new ImportingPanel(frame, false);
    const wxArrayString files = names({"/tmp/base.quorcfg", "/tmp/ve.txt"});

    EXPECT_TRUE(drop(accepting, files));
    EXPECT_FALSE(drop(refusing, files));
    ASSERT_EQ(accepting->received.size(), 1u);
    EXPECT_EQ(accepting->received[0], files);
    ASSERT_EQ(refusing->received.size(), 1u);
    EXPECT_EQ(static_cast<FileDropTarget<ImportingPanel>*>(accepting->GetDropTarget())->m_owner, accepting);
}

TEST_F(FileDropTargetTest, FileBrowserTakesEveryDropAndOpensNothing)
{
    auto* dialog = new FileOpenDlg(frame);
    const size_t windowsBefore = wxTopLevelWindows.GetCount();
    for (bool ownDrag : {true, false})
    {
        dialog->m_ownDrag = ownDrag;
        EXPECT_TRUE(drop(dialog, names({"/nonexistent/file.quorcfg"})));
        EXPECT_FALSE(dialog->m_ownDrag);
        EXPECT_TRUE(drop(dialog, wxArrayString()));
    }
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windowsBefore);
    dialog->Destroy();
}
