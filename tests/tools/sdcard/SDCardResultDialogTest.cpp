/*
 * Tests the dialog that tells the user where saved logs went, first its contents and then its ways
 * of closing. The fixture gives the browser launcher a hook that records the target and returns a
 * value the test chooses, so a test can see what would be opened and can play a failed start. The
 * closing test clears the record and sets that value before it builds each dialog, then presses a
 * button during the modal run and compares the result with the record.
 */
#include "tools/sdcard/SDCardResultDialog.h"

#include "foundation/common/DirHelper.h"
#include "foundation/platform/BrowserLauncher.h"
#include "support/DialogTestSupport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <vector>

namespace
{
// Goes through the window tree depth first and puts a match before its own descendants, so index 0
// is the first match from the outside. Derived types match too. The pointers belong to the window
// and are valid only while it lives.
template <class T>
std::vector<T*> descendantsOf(wxWindow* window)
{
    std::vector<T*> found;
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* match = dynamic_cast<T*>(child))
            found.push_back(match);
        for (T* deeper : descendantsOf<T>(child))
            found.push_back(deeper);
    }
    return found;
}

using DialogTestSupport::ModalGuard;

class SDCardResultDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DirHelper::init(TestPaths::programDir());
        BrowserLauncher::setHook([this](const wxString& target) {
            m_opened.push_back(target);
            return m_openerStarts;
        });
    }
    // The hook holds a pointer to this fixture and must be removed before the fixture is
    // destroyed.
    void TearDown() override { BrowserLauncher::setHook({}); }

    std::vector<wxString> m_opened;
    // What the hook returns to the launcher; false stands for an opener that could not start.
    bool m_openerStarts = true;
};
}

TEST_F(SDCardResultDialogTest, ShowsTheCountTheFolderAndBothButtons)
{
    SDCardResultDialog dialog(nullptr, "3 logs have been created", "/home/user/QUOR_Files/");
    EXPECT_EQ(dialog.GetTitle(), "Information");

    const std::vector<wxStaticText*> texts = descendantsOf<wxStaticText>(&dialog);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetLabel(),
              "3 logs have been created\nFiles has been saved to: /home/user/QUOR_Files/\nSee the userlog for more details");

    const std::vector<wxStaticBitmap*> pictures = descendantsOf<wxStaticBitmap>(&dialog);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0]->GetBitmap().IsOk());

    const std::vector<wxPanel*> panels = descendantsOf<wxPanel>(&dialog);
    ASSERT_FALSE(panels.empty());
    // The outermost panel comes first in the search, so this is the one whose background is
    // checked.
    EXPECT_EQ(panels[0]->GetBackgroundColour(), *wxWHITE);

    const std::vector<wxButton*> buttons = DialogTestSupport::buttonsOf(&dialog);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->GetLabel(), "Open containing folder");
    EXPECT_EQ(buttons[0]->GetId(), SDCardResultDialog::ID_OPEN_FOLDER);
    EXPECT_EQ(buttons[1]->GetLabel(), "Close dialog");
    EXPECT_EQ(buttons[1]->GetId(), wxID_OK);
    // Fitted: the text is not cut.
    EXPECT_GE(dialog.GetClientSize().GetWidth(), texts[0]->GetBestSize().GetWidth());
}

// Every way out returns 0; only "Open containing folder" with a folder starts the opener,
// which gets the folder itself, not a command line.
TEST_F(SDCardResultDialogTest, EitherButtonClosesWithZeroAndOnlyOpenStartsTheOpener)
{
    struct Row
    {
        const char* what;
        int button;
        wxString folder;
        bool openerStarts;
        std::vector<wxString> opened;
    };
    // The space and the shell characters are there so that any quoting, splitting or joining into
    // a command would differ from the exact string expected.
    const wxString folder = "/tmp/QUOR Files; rm -rf ~/";
    const Row rows[] = {
        {"close", wxID_OK, folder, true, {}},
        {"open", SDCardResultDialog::ID_OPEN_FOLDER, folder, true, {folder}},
        {"open, opener missing", SDCardResultDialog::ID_OPEN_FOLDER, folder, false, {folder}},
        {"open without folder", SDCardResultDialog::ID_OPEN_FOLDER, "", true, {}},
    };
    for (const Row& row : rows)
    {
        // The record belongs to the fixture and would otherwise carry the target of the row
        // before.
        m_opened.clear();
        m_openerStarts = row.openerStarts;
        SDCardResultDialog dialog(nullptr, "1 log has been created", row.folder);
        ModalGuard guard(dialog, 5000);
        const int result = DialogTestSupport::runModal(dialog, [&] { DialogTestSupport::press(dialog, row.button); });
        // The "Close dialog" button has the id wxID_OK, yet the result must be 0, so callers
        // cannot tell the two buttons apart by it.
        EXPECT_EQ(result, 0) << row.what;
        // A failed start is still recorded as an attempt and the dialog closes all the same, while
        // an empty folder must not reach the launcher at all.
        EXPECT_EQ(m_opened, row.opened) << row.what;
        EXPECT_FALSE(dialog.IsShown()) << row.what;
    }
}
