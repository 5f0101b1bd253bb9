/*
 * Drives the two bars of the download dialog through one sequence of values and checks their
 * values, the text and the message. The steps share one dialog, so a value that is ignored must
 * leave what an earlier step set.
 */
#include "tools/updates/PrgDialog.h"

#include "shell/gui/ProgressBar.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>

TEST(PrgDialogTest, EachBarTakesItsOwnValueAndANegativeOneLeavesIt)
{
    PrgDialog dialog(nullptr, "Downloading files");
    EXPECT_EQ(dialog.GetTitle(), "Downloading files");
    EXPECT_EQ(dialog.GetReturnCode(), 0);
    EXPECT_EQ(dialog.getFileBar()->getText(), "0.0");
    // At least the bars' own width: they stretch with the dialog.
    EXPECT_GE(dialog.getFileBar()->GetSize().x, 300);
    EXPECT_EQ(dialog.getFileBar()->GetSize().y, 18);
    const struct
    {
        // Step two passes -1 and 50: the file bar stays at 25, the total goes to 50. Later 100.5
        // is ignored and the total stays 50, while the limits 0 and 100 are accepted.
        double file;
        double total;
        double fileShown;
        double totalShown;
    } steps[] = {
        {25, 10, 25, 10},
        {-1, 50, 25, 50},
        {75, -1, 75, 50},
        {-0.5, -100, 75, 50},
        // Outside the bars' range: ignored.
        {150, 100.5, 75, 50},
        {100, 100, 100, 100},
        {0, 0, 0, 0},
    };
    for (const auto& step : steps)
    {
        dialog.setProgress(step.file, step.total);
        EXPECT_EQ(dialog.getFileBar()->getValue(), step.fileShown) << step.file << " " << step.total;
        EXPECT_EQ(dialog.getTotalBar()->getValue(), step.totalShown) << step.file << " " << step.total;
    }
    // The text shows one decimal, as with "0.0" at the start.
    dialog.setProgress(33.3, -1);
    EXPECT_EQ(dialog.getFileBar()->getText(), "33.3");
    dialog.setMessage("Downloading: sub/dir/a b.ini");
    EXPECT_EQ(dialog.getMessage()->GetLabel(), "Downloading: sub/dir/a b.ini");
}
