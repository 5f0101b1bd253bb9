/*
 * Drives the dialog through its radio buttons and ways out and compares the answer with the head
 * picture on show. Choices are selected by control id, 2000 and 2001, while getSelection answers 0
 * and 1, and the picture follows the same index. The fixture hands the graphics directory and both
 * picture names to its base class, and a plain test at the end checks the index-to-name mapping
 * without a dialog.
 */
#include "tools/configtransfer/DifferentConfigDialog.h"

#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "foundation/common/DirHelper.h"
#include "tools/configtransfer/DcHeadPanel.h"
#include "HeadPictureTest.h"
#include "support/DialogTestSupport.h"
#include "support/LogCapture.h"
#include "support/ProjectPictures.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/radiobut.h>

namespace
{
using DialogTestSupport::press;
using DialogTestSupport::runModal;
using DialogTestSupport::select;

class DifferentConfigDialogTest : public HeadPictureTest
{
protected:
    DifferentConfigDialogTest() : HeadPictureTest(DirHelper::DIR_GRAPHICS, "", {"laptop2ecu-a.png", "laptop2ecu-b.png"}) {}
};
}

TEST_F(DifferentConfigDialogTest, OkAtOnceAnswersWriteWithTheLaptopToEcuPicture)
{
    DifferentConfigDialog dialog(nullptr, wxID_ANY, "Config");
    EXPECT_EQ(dialog.GetTitle(), "Config");
    EXPECT_EQ(runModal(dialog, [&] { press(dialog, wxID_OK); }), wxID_OK);
    EXPECT_EQ(dialog.getSelection(), 0);
    expectShown(dialog.getHeadPanel(), "laptop2ecu-a.png");
}

TEST_F(DifferentConfigDialogTest, EachChoiceAnswersAndSwapsThePicture)
{
    // The dialog opens on picture a, so a first row with 2000 would pass without any swap. Going
    // b, a, b checks the change in both directions.
    const struct
    {
        int id;
        int answer;
        const char* picture;
    } rows[] = {{2001, 1, "laptop2ecu-b.png"}, {2000, 0, "laptop2ecu-a.png"}, {2001, 1, "laptop2ecu-b.png"}};
    DifferentConfigDialog dialog(nullptr, wxID_ANY, "Config");
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.picture);
        select(dialog, row.id);
        EXPECT_EQ(dialog.getSelection(), row.answer);
        expectShown(dialog.getHeadPanel(), row.picture);
    }
}

TEST_F(DifferentConfigDialogTest, CancelAndTheCloseBoxAnswerCancel)
{
    expectWaysOutCancel<DifferentConfigDialog>(2001, nullptr, wxID_ANY, "Config");
}

TEST_F(DifferentConfigDialogTest, AMissingPictureIsLoggedAndTheDialogStillAnswers)
{
    wxRemoveFile(DirHelper::getDir(DirHelper::DIR_GRAPHICS, true) + "laptop2ecu-b.png");
    DifferentConfigDialog dialog(nullptr, wxID_ANY, "Config");
    // Declared after the dialog, so the count of one below belongs to the choice and not to the
    // construction.
    LogCapture log;
    select(dialog, 2001);
    EXPECT_EQ(log.countContaining("laptop2ecu-b.png"), 1u);
    // A failed load must still leave the panel with a usable image.
    EXPECT_TRUE(dialog.getHeadPanel()->getBitmap()->getImage().IsOk());
    EXPECT_EQ(dialog.getSelection(), 1);
}

TEST(DcHeadPanelNames, PictureNamesByIndex)
{
    EXPECT_EQ(DcHeadPanel::getPictureName(0), "laptop2ecu-a.png");
    EXPECT_EQ(DcHeadPanel::getPictureName(1), "laptop2ecu-b.png");
    // Index 2 is one past the last choice: it gives an empty name.
    EXPECT_EQ(DcHeadPanel::getPictureName(2), "");
}

TEST_F(DifferentConfigDialogTest, ChoicesCarryTheirIdsAndLabels)
{
    DifferentConfigDialog dialog(nullptr, wxID_ANY, "Config");
    expectChoices(dialog, {{2000, "Write changes to ECU(recommended) "}, {2001, "Drop changes and refresh config from ECU"}},
                  2000);
}
