/*
 * Drops a file name and then an empty list on the browser dialog, with its own-drag flag set and
 * clear, and checks that the drops are accepted and open no top-level window.
 */
#include "tools/filebrowser/FileOpenDlg.h"

#include "support/DroppedFiles.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

namespace
{
class FileDropTargetTest : public ShownDropFrameTest<>
{
};
}

TEST_F(FileDropTargetTest, FileBrowserTakesEveryDropAndOpensNothing)
{
    auto* dialog = new FileOpenDlg(frame);
    // Counted once the dialog exists, so it is included.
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
