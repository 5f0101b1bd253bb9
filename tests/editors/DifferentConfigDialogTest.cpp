#include "editors/DifferentConfigDialog.h"

#include "bitmapcanvas/bcStaticBitmap.h"
#include "common/DirHelper.h"
#include "editors/DcHeadPanel.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/radiobut.h>

#include <cstring>
#include <functional>

namespace
{
class DifferentConfigDialogTest : public ::testing::Test
{
protected:
    DifferentConfigDialogTest()
    {
        wxInitAllImageHandlers();
        const wxString graphics = DirHelper::getDir(DirHelper::DIR_GRAPHICS, true);
        wxFileName::Mkdir(graphics, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const char* name : {"laptop2ecu-a.png", "laptop2ecu-b.png"})
            wxCopyFile(wxString(TB_TEST_DATA_DIR) + "/../../resources/tree/graphics/" + name, graphics + name);
    }

    static bool samePixels(const wxImage& shown, const wxString& fileName)
    {
        wxImage file(DirHelper::getDir(DirHelper::DIR_GRAPHICS, true) + fileName, wxBITMAP_TYPE_PNG);
        return file.IsOk() && shown.IsOk() && shown.GetSize() == file.GetSize() &&
               std::memcmp(shown.GetData(), file.GetData(), size_t(file.GetWidth()) * file.GetHeight() * 3) == 0;
    }
    static void select(wxDialog& dialog, int id)
    {
        auto* button = wxDynamicCast(dialog.FindWindow(id), wxRadioButton);
        ASSERT_NE(button, nullptr);
        button->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(button);
        event.SetInt(1);
        button->ProcessWindowEvent(event);
    }
    static int runModal(wxDialog& dialog, std::function<void()> action)
    {
        wxTheApp->CallAfter(action);
        return dialog.ShowModal();
    }
    static void press(wxDialog& dialog, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog.FindWindow(id));
        dialog.FindWindow(id)->ProcessWindowEvent(click);
    }

    SettingsDir m_tree;
};
}

TEST_F(DifferentConfigDialogTest, OkAtOnceAnswersWriteWithTheLaptopToEcuPicture)
{
    DifferentConfigDialog dialog(nullptr, wxID_ANY, "Config");
    EXPECT_EQ(dialog.GetTitle(), "Config");
    EXPECT_EQ(runModal(dialog, [&] { press(dialog, wxID_OK); }), wxID_OK);
    EXPECT_EQ(dialog.getSelection(), 0);
    EXPECT_EQ(dialog.getHeadPanel()->getShownPicture(), "laptop2ecu-a.png");
    EXPECT_TRUE(samePixels(dialog.getHeadPanel()->getBitmap()->getImage(), "laptop2ecu-a.png"));
}

TEST_F(DifferentConfigDialogTest, EachChoiceAnswersAndSwapsThePicture)
{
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
        EXPECT_EQ(dialog.getHeadPanel()->getShownPicture(), row.picture);
        EXPECT_TRUE(samePixels(dialog.getHeadPanel()->getBitmap()->getImage(), row.picture));
    }
}

TEST_F(DifferentConfigDialogTest, CancelAndTheCloseBoxAnswerCancel)
{
    for (bool closeBox : {false, true})
    {
        SCOPED_TRACE(closeBox);
        DifferentConfigDialog dialog(nullptr, wxID_ANY, "Config");
        select(dialog, 2001);
        const int answer = runModal(dialog, [&] {
            if (closeBox)
                dialog.Close();
            else
                press(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(answer, wxID_CANCEL);
    }
}

TEST_F(DifferentConfigDialogTest, AMissingPictureIsLoggedAndTheDialogStillAnswers)
{
    wxRemoveFile(DirHelper::getDir(DirHelper::DIR_GRAPHICS, true) + "laptop2ecu-b.png");
    DifferentConfigDialog dialog(nullptr, wxID_ANY, "Config");
    LogCapture log;
    select(dialog, 2001);
    EXPECT_EQ(log.countContaining("laptop2ecu-b.png"), 1u);
    EXPECT_TRUE(dialog.getHeadPanel()->getBitmap()->getImage().IsOk());
    EXPECT_EQ(dialog.getSelection(), 1);
}

TEST(DcHeadPanelNames, PictureNamesByIndex)
{
    EXPECT_EQ(DcHeadPanel::getPictureName(0), "laptop2ecu-a.png");
    EXPECT_EQ(DcHeadPanel::getPictureName(1), "laptop2ecu-b.png");
    EXPECT_EQ(DcHeadPanel::getPictureName(2), "");
}

TEST_F(DifferentConfigDialogTest, ChoicesCarryTheirIdsAndLabels)
{
    DifferentConfigDialog dialog(nullptr, wxID_ANY, "Config");
    const struct
    {
        int id;
        const char* label;
    } rows[] = {{2000, "Write changes to ECU(recommended) "}, {2001, "Drop changes and refresh config from ECU"}};
    for (const auto& row : rows)
    {
        auto* button = wxDynamicCast(dialog.FindWindow(row.id), wxRadioButton);
        ASSERT_NE(button, nullptr) << row.id;
        EXPECT_EQ(button->GetLabel(), row.label);
    }
    EXPECT_TRUE(wxDynamicCast(dialog.FindWindow(2000), wxRadioButton)->GetValue());
}
