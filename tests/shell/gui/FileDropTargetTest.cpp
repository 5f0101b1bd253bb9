/*
 * Drops the same two file names on a panel that accepts and on one that refuses, and checks that
 * the drop's result is the panel's own answer.
 */
#include "shell/gui/FileDropTarget.h"

#include "support/DroppedFiles.h"
#include "support/ImportingPanel.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

namespace
{
class FileDropTargetTest : public ShownDropFrameTest<>
{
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
    // The cast is unchecked, so it relies on the panel having installed this target type.
    EXPECT_EQ(static_cast<FileDropTarget<ImportingPanel>*>(accepting->GetDropTarget())->m_owner, accepting);
}
