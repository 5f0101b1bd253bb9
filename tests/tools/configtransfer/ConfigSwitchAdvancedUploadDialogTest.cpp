/*
 * Checks that the three radio choices of the advanced upload dialog, the type it answers and the
 * picture in its head panel agree. Ids 2000, 2001 and 2002 stand for the answers 0, 1 and 2, and
 * the same three numbers index the picture names of CFGSW_HeadPanel. Some tests run the dialog
 * modally and press a button, others build it and select choices directly. The switch state given
 * to the constructor decides whether the two single table choices are enabled.
 */
#include "tools/configtransfer/ConfigSwitchAdvancedUploadDialog.h"

#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "foundation/common/DirHelper.h"
#include "tools/configtransfer/CFGSW_HeadPanel.h"
#include "HeadPictureTest.h"
#include "support/DialogTestSupport.h"
#include "support/ProjectPictures.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/window.h>

namespace
{
using DialogTestSupport::press;
using DialogTestSupport::runModal;
using DialogTestSupport::select;

class ConfigSwitchDialogTest : public HeadPictureTest
{
protected:
    ConfigSwitchDialogTest()
        : HeadPictureTest(DirHelper::DIR_ICONS, "icons/", {"cfg_switch_a.png", "cfg_switch_b.png", "cfg_switch_both.png"})
    {
    }
};
}

TEST_F(ConfigSwitchDialogTest, OkAtOnceAnswersBothTablesWithTheirPicture)
{
    ConfigSwitchAdvancedUploadDialog dialog(nullptr, 0, wxID_ANY, "Upload Advanced");
    EXPECT_EQ(dialog.GetTitle(), "Upload Advanced");
    EXPECT_EQ(runModal(dialog, [&] { press(dialog, wxID_OK); }), wxID_OK);
    EXPECT_EQ(dialog.getUploadConfigType(), 2);
    expectShown(dialog.getHeadPanel(), "cfg_switch_both.png");
}

TEST_F(ConfigSwitchDialogTest, EachChoiceAnswersItsTypeAndShowsItsPicture)
{
    struct Row
    {
        int id;
        int answer;
        const char* picture;
    };
    // Back to both at the end: the picture must follow every selection, not only the first.
    const Row rows[] = {{2000, 0, "cfg_switch_a.png"},
                        {2001, 1, "cfg_switch_b.png"},
                        {2002, 2, "cfg_switch_both.png"},
                        {2001, 1, "cfg_switch_b.png"},
                        {2000, 0, "cfg_switch_a.png"}};
    // Switch state 1 keeps the single table choices enabled, which the rows with 2000 and 2001
    // need. One dialog serves all rows, so each selection starts from the one the row before left.
    ConfigSwitchAdvancedUploadDialog dialog(nullptr, 1, wxID_ANY, "Upload Advanced");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.picture);
        select(dialog, row.id);
        EXPECT_EQ(dialog.getUploadConfigType(), row.answer);
        expectShown(dialog.getHeadPanel(), row.picture);
    }
}

TEST_F(ConfigSwitchDialogTest, SingleTableChoicesNeedAKnownSwitchState)
{
    // States 0 and 1 count as known. The values just outside them, -1 and 2, must both leave the
    // choice of both tables as the one enabled.
    const struct
    {
        int state;
        bool singleTables;
    } rows[] = {{0, true}, {1, true}, {-1, false}, {2, false}};
    const char* const explanations[] = {"This uploads the config to table A only",
                                        "This uploads the config to table B only"};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.state);
        ConfigSwitchAdvancedUploadDialog dialog(nullptr, row.state, wxID_ANY, "Upload Advanced");
        EXPECT_EQ(dialog.FindWindow(2000)->IsEnabled(), row.singleTables);
        EXPECT_EQ(dialog.FindWindow(2001)->IsEnabled(), row.singleTables);
        EXPECT_TRUE(dialog.FindWindow(2002)->IsEnabled());
        // Counts the explanations that are there and disabled: with state -1 both are greyed,
        // giving 2, with state 0 neither is, giving 0.
        int greyTexts = 0;
        for (wxWindow* child : dialog.GetChildren())
            if (auto* text = wxDynamicCast(child, wxStaticText))
                for (const char* explanation : explanations)
                    if (text->GetLabel() == explanation && !text->IsEnabled())
                        ++greyTexts;
        EXPECT_EQ(greyTexts, row.singleTables ? 0 : 2);
        // Nothing was selected, so the answer is still 2, the one choice that is enabled whatever
        // the state.
        EXPECT_EQ(dialog.getUploadConfigType(), 2);
    }
}

TEST_F(ConfigSwitchDialogTest, CancelAndTheCloseBoxAnswerCancel)
{
    expectWaysOutCancel<ConfigSwitchAdvancedUploadDialog>(2000, nullptr, 0, wxID_ANY, "Upload Advanced");
}

TEST(CFGSW_HeadPanelNames, PictureNamesByIndex)
{
    EXPECT_EQ(CFGSW_HeadPanel::getPictureName(0), "cfg_switch_a.png");
    EXPECT_EQ(CFGSW_HeadPanel::getPictureName(1), "cfg_switch_b.png");
    EXPECT_EQ(CFGSW_HeadPanel::getPictureName(2), "cfg_switch_both.png");
    // An index past either end of the range gives an empty name.
    EXPECT_EQ(CFGSW_HeadPanel::getPictureName(3), "");
    EXPECT_EQ(CFGSW_HeadPanel::getPictureName(-1), "");
}

TEST_F(ConfigSwitchDialogTest, ChoicesCarryTheirIdsAndLabels)
{
    ConfigSwitchAdvancedUploadDialog dialog(nullptr, 0, wxID_ANY, "Upload Advanced");
    // The blank at the end of the third label belongs to the expected text.
    expectChoices(dialog,
                  {{2000, "Upload to A only"}, {2001, "Upload to B only"}, {2002, "Upload to A and B (recommended) "}},
                  2002);
}
