#include "editors/ConfigSwitchAdvancedUploadDialog.h"

#include "bitmapcanvas/bcStaticBitmap.h"
#include "common/DirHelper.h"
#include "editors/CFGSW_HeadPanel.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <cstring>
#include <functional>

namespace
{
// The project's own pictures in the temporary program tree, so the head band shows the real
// files and a test can tell them apart.
class ConfigSwitchDialogTest : public ::testing::Test
{
protected:
    ConfigSwitchDialogTest()
    {
        wxInitAllImageHandlers();
        const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
        wxFileName::Mkdir(icons, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const char* name : {"cfg_switch_a.png", "cfg_switch_b.png", "cfg_switch_both.png"})
            wxCopyFile(wxString(TB_TEST_DATA_DIR) + "/../../resources/tree/graphics/icons/" + name, icons + name);
    }

    static bool samePixels(const wxImage& shown, const wxString& fileName)
    {
        wxImage file(DirHelper::getDir(DirHelper::DIR_ICONS, true) + fileName, wxBITMAP_TYPE_PNG);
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

    // Runs the dialog modally; the action answers it from inside the modal loop.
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

const wxString& shownName(ConfigSwitchAdvancedUploadDialog& dialog)
{
    return dialog.getHeadPanel()->getShownPicture();
}
}

TEST_F(ConfigSwitchDialogTest, OkAtOnceAnswersBothTablesWithTheirPicture)
{
    ConfigSwitchAdvancedUploadDialog dialog(nullptr, 0, wxID_ANY, "Upload Advanced");
    EXPECT_EQ(dialog.GetTitle(), "Upload Advanced");
    EXPECT_EQ(runModal(dialog, [&] { press(dialog, wxID_OK); }), wxID_OK);
    EXPECT_EQ(dialog.getUploadConfigType(), 2);
    EXPECT_EQ(shownName(dialog), "cfg_switch_both.png");
    EXPECT_TRUE(samePixels(dialog.getHeadPanel()->getBitmap()->getImage(), "cfg_switch_both.png"));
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
    ConfigSwitchAdvancedUploadDialog dialog(nullptr, 1, wxID_ANY, "Upload Advanced");
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.picture);
        select(dialog, row.id);
        EXPECT_EQ(dialog.getUploadConfigType(), row.answer);
        EXPECT_EQ(shownName(dialog), row.picture);
        EXPECT_TRUE(samePixels(dialog.getHeadPanel()->getBitmap()->getImage(), row.picture));
    }
}

TEST_F(ConfigSwitchDialogTest, SingleTableChoicesNeedAKnownSwitchState)
{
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
        int greyTexts = 0;
        for (wxWindow* child : dialog.GetChildren())
            if (auto* text = wxDynamicCast(child, wxStaticText))
                for (const char* explanation : explanations)
                    if (text->GetLabel() == explanation && !text->IsEnabled())
                        ++greyTexts;
        EXPECT_EQ(greyTexts, row.singleTables ? 0 : 2);
        EXPECT_EQ(dialog.getUploadConfigType(), 2);
    }
}

TEST_F(ConfigSwitchDialogTest, CancelAndTheCloseBoxAnswerCancel)
{
    // The opener uploads only after OK; both ways out must say cancel, even with a choice made.
    for (bool closeBox : {false, true})
    {
        SCOPED_TRACE(closeBox);
        ConfigSwitchAdvancedUploadDialog dialog(nullptr, 0, wxID_ANY, "Upload Advanced");
        select(dialog, 2000);
        const int answer = runModal(dialog, [&] {
            if (closeBox)
                dialog.Close();
            else
                press(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(answer, wxID_CANCEL);
    }
}

TEST(CFGSW_HeadPanelNames, PictureNamesByIndex)
{
    EXPECT_EQ(CFGSW_HeadPanel::getPictureName(0), "cfg_switch_a.png");
    EXPECT_EQ(CFGSW_HeadPanel::getPictureName(1), "cfg_switch_b.png");
    EXPECT_EQ(CFGSW_HeadPanel::getPictureName(2), "cfg_switch_both.png");
    EXPECT_EQ(CFGSW_HeadPanel::getPictureName(3), "");
    EXPECT_EQ(CFGSW_HeadPanel::getPictureName(-1), "");
}

TEST_F(ConfigSwitchDialogTest, ChoicesCarryTheirIdsAndLabels)
{
    ConfigSwitchAdvancedUploadDialog dialog(nullptr, 0, wxID_ANY, "Upload Advanced");
    const struct
    {
        int id;
        const char* label;
    } rows[] = {{2000, "Upload to A only"}, {2001, "Upload to B only"}, {2002, "Upload to A and B (recommended) "}};
    for (const auto& row : rows)
    {
        auto* button = wxDynamicCast(dialog.FindWindow(row.id), wxRadioButton);
        ASSERT_NE(button, nullptr) << row.id;
        EXPECT_EQ(button->GetLabel(), row.label);
    }
    EXPECT_TRUE(wxDynamicCast(dialog.FindWindow(2002), wxRadioButton)->GetValue());
}
