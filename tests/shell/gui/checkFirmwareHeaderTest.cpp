/*
 * Runs checkFirmwareHeader and presses one of the two buttons of the warning it shows. An Answer
 * in scope meets the modal box, records it and presses the button with the chosen id; the test
 * then counts the open FirmwareWebPanel windows. That count covers the whole process, so each test
 * closes leftover windows first.
 */
#include "shell/gui/checkFirmwareHeader.h"

#include "toolkit/bitmapcanvas/bcMessageDialog.h"

#include "support/CanvasDialogSupport.h"
#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <vector>

namespace
{
// The message boxes draw with the program's theme.
::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// A destroyed window can stay in wxTopLevelWindows until its deletion runs, so those waiting for
// it are not counted.
std::vector<wxWindow*> downloaders()
{
    std::vector<wxWindow*> found;
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetName() == "FirmwareWebPanel" && !wxPendingDelete.Member(w))
            found.push_back(w);
    return found;
}

void closeDownloaders()
{
    for (wxWindow* w : downloaders())
        w->Destroy();
    // Lets the deletions run that Destroy() has only scheduled.
    wxYield();
}

struct Seen
{
    wxString title;
    // Starts as true, so the check for a box without parent fails if no box came up.
    bool hasParent = true;
    std::vector<wxString> buttons;
};

// Answers the warning with the button of the given id and records what it showed.
class Answer : public DialogTestSupport::WhenModal<bcMessageDialog>
{
public:
    explicit Answer(int id)
        : WhenModal([this, id](bcMessageDialog* box) {
              seen.title = box->GetTitle();
              seen.hasParent = box->GetParent() != nullptr;
              for (bcButton* button : CanvasDialogSupport::buttonsOf(box))
              {
                  seen.buttons.push_back(button->getLabel());
                  if (button->getId() == id)
                      CanvasDialogSupport::press(button);
              }
          })
    {
    }
    Seen seen;
};
}

TEST(checkFirmwareHeaderTest, OpenWebtoolOpensTheDownloaderOnce)
{
    closeDownloaders();
    DialogTestSupport::BoxAnswerer boxes;
    Answer answer(kOpenWebtoolId);
    checkFirmwareHeader("2.31.4");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].StartsWith("Wrong panel descriptor!\nNo web server is set: ")) << boxes.shown[0];
    EXPECT_EQ(answer.seen.title, "Warning");
    EXPECT_FALSE(answer.seen.hasParent);
    EXPECT_EQ(answer.seen.buttons, (std::vector<wxString>{"OK", "Open webtool"}));
    EXPECT_EQ(downloaders().size(), 1u);
    closeDownloaders();
}

TEST(checkFirmwareHeaderTest, OkOpensNothingAndEveryCallAsksAgain)
{
    closeDownloaders();
    for (int call = 0; call < 2; ++call)
    {
        // A new Answer has an empty record, so the second round passes only if the warning is
        // shown again.
        Answer answer(wxOK);
        checkFirmwareHeader("2.31.4");
        EXPECT_EQ(answer.seen.title, "Warning") << "call " << call;
        EXPECT_TRUE(downloaders().empty());
    }
}
