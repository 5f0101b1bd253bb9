/*
 * Runs the three small dialogs that come before a configuration upload and checks what each hands
 * back to its caller. A modal run goes through runModal(), which arranges the action first and
 * then blocks in ShowModal() until that action ends the dialog. Button ids, answers and the result
 * of the close box are compared as plain numbers, since callers tell the outcomes apart by them.
 * Where the window itself matters, as for the order of the buttons, the dialog is shown without a
 * modal loop.
 */
#include "tools/configtransfer/CfgUploadDlg.h"
#include "tools/configtransfer/OpenQuorCfgDialog.h"
#include "tools/configtransfer/OrbelCfgUploadHelperDlg.h"

#include "foundation/common/DirHelper.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace
{
// Shows the dialog modally and ends it with the action; its result.
template <class Dialog>
int runModal(Dialog& dialog, const std::function<void(Dialog*)>& action)
{
    // Must exist before ShowModal(), which does not return until the dialog ends, and must live
    // until then, since the action it holds is what ends it.
    DialogTestSupport::WhenModal<Dialog> answer([&](Dialog* shown) { action(shown); });
    return dialog.ShowModal();
}
}

TEST(OrbelCfgUploadHelperDlgTest, ButtonsAnswerOneToThreeAndTheCloseBoxCancels)
{
    SettingsDir settings;
    const struct
    {
        // The answer is one more than the button's id: id 0 answers 1, id 2 answers 3. getButton()
        // takes the answer, not the id.
        int answer;
        int id;
        const char* label;
    } rows[] = {
        {1, 0, "Upload an\nearlier config"},
        {2, 1, "Upload a default\nfirmware config"},
        {3, 2, "Skip config upload"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.answer);
        OrbelCfgUploadHelperDlg dialog(nullptr);
        EXPECT_EQ(dialog.GetTitle(), "Warning");
        wxButton* button = dialog.getButton(row.answer);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetId(), row.id);
        EXPECT_EQ(button->GetLabel(), row.label);
        EXPECT_EQ(button->GetSize(), wxSize(120, 40));
        EXPECT_EQ(runModal<OrbelCfgUploadHelperDlg>(dialog, [&](OrbelCfgUploadHelperDlg* d) {
                      DialogTestSupport::click(d->getButton(row.answer));
                  }),
                  row.answer);
    }
    // The close box gives wxID_CANCEL, which lies outside the answers 1 to 3 and so cannot be
    // taken for a button.
    OrbelCfgUploadHelperDlg closed(nullptr);
    EXPECT_EQ(runModal<OrbelCfgUploadHelperDlg>(closed, [](OrbelCfgUploadHelperDlg* d) { d->Close(); }), wxID_CANCEL);
}

TEST(CfgUploadDlgTest, ThePathFieldIsReadOnlyAndOkHandsItBackEvenEmpty)
{
    SettingsDir settings;
    // The empty proposal matters: OK is accepted without a path, so a caller has to check
    // getPath() for empty even after wxID_OK.
    for (const wxString& proposed : {wxString(), wxString("/data/k5/last.quorcfg")})
    {
        SCOPED_TRACE(proposed);
        CfgUploadDlg dialog(nullptr, proposed);
        EXPECT_EQ(dialog.GetTitle(), "Select config file to upload");
        EXPECT_FALSE(dialog.getPathField()->IsEditable());
        EXPECT_EQ(dialog.getBrowseButton()->GetId(), CfgUploadDlg::ID_BROWSE);
        EXPECT_EQ(runModal<CfgUploadDlg>(dialog, [](CfgUploadDlg* d) { d->EndModal(wxID_OK); }), wxID_OK);
        EXPECT_EQ(dialog.getPath(), proposed);
    }
    CfgUploadDlg closed(nullptr, "/data/k5/last.quorcfg");
    EXPECT_EQ(runModal<CfgUploadDlg>(closed, [](CfgUploadDlg* d) { d->Close(); }), wxID_CANCEL);
}

TEST(CfgUploadDlgTest, BrowseStartsInTheFieldsFolderOrInQuorFiles)
{
    SettingsDir settings;
    const wxString quorFiles = DirHelper::getDir(DirHelper::DIR_ECU, true);
    const struct
    {
        const char* value;
        wxString folder;
    } rows[] = {
        {"", quorFiles},
        {"bare.quorcfg", quorFiles},
        {"/data/k5/last.quorcfg", "/data/k5"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.value);
        CfgUploadDlg dialog(nullptr, row.value);
        EXPECT_EQ(dialog.browseFolder(), row.folder);
    }
}

TEST(OpenQuorCfgDialogTest, CaptionIdsAndTheRowsOrder)
{
    // The options are bits. Bit 2 brings two buttons, ids 1 and 2, while 13, which is 1 + 4 + 8,
    // brings ids 0, 3 and 4; hence 15 gives five buttons from four bits.
    const struct
    {
        int options;
        std::vector<int> ids;
    } rows[] = {
        {15, {0, 1, 2, 3, 4}},
        {13, {0, 3, 4}},
        {2, {1, 2}},
        {0, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.options);
        // The caption passed in is ignored; the title is fixed.
        OpenQuorCfgDialog dialog(nullptr, wxID_ANY, "whatever the caller says", row.options);
        EXPECT_EQ(dialog.GetTitle(), "Open QuorCfg");
        std::vector<int> ids;
        for (wxButton* button : dialog.getChoiceButtons())
            ids.push_back(button->GetId());
        EXPECT_EQ(ids, row.ids);
        // Positions mean something once the sizer has run and the pending events are handled.
        dialog.Show();
        dialog.Layout();
        EventPump::forMs(20);
        // Left to right in that order; Cancel alone at the right end.
        const auto& buttons = dialog.getChoiceButtons();
        for (size_t i = 1; i < buttons.size(); ++i)
            EXPECT_GT(buttons[i]->GetPosition().x, buttons[i - 1]->GetPosition().x);
        // With options 0 the list is empty; this test of the bit also keeps back() from being
        // called on it.
        if (row.options & OpenQuorCfgDialog::CHOICE_CANCEL)
        {
            const wxRect cancel = buttons.back()->GetRect();
            // GetRight() is the last pixel inside the button. In a client area 400 wide it must be
            // at least 392, which leaves seven pixels for the border and rounding.
            EXPECT_GE(cancel.GetRight() + 5 + 2, dialog.GetClientSize().x - 1);
        }
        dialog.Hide();
    }
    // Without buttons only the title bar ends it, with no answer of the table.
    OpenQuorCfgDialog empty(nullptr, wxID_ANY, "", 0);
    const int result = runModal<OpenQuorCfgDialog>(empty, [](OpenQuorCfgDialog* d) { d->Close(); });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(result < OpenQuorCfgDialog::ANSWER_UPLOAD || result > OpenQuorCfgDialog::ANSWER_CANCEL);
}
