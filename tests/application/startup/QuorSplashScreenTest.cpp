/*
 * Builds the splash panel in a throwaway frame and checks its size, once with the real program
 * folder and once with an empty one.
 */
#include "application/startup/QuorSplashScreen.h"

#include "foundation/common/DirHelper.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <cstdlib>

namespace
{
wxSize panelSizeWithProgramAt(const wxString& programDir)
{
    // The handler list is global to the process, so a second call must not add another.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    TempDir rw;
    setenv("QUORDIR_RW", rw.path().utf8_str(), 1);
    DirHelper::init(programDir);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "splash");
    auto* panel = new QuorSplashScreen(frame, wxID_ANY);
    const wxSize size = panel->GetSize();
    EXPECT_EQ(panel->GetMinSize(), size);
    // Destroying the frame takes its child panel along, so the size is copied out before.
    frame->Destroy();
    unsetenv("QUORDIR_RW");
    return size;
}
}

TEST(QuorSplashScreenTest, ThePanelIsExactlyTheBanner)
{
    EXPECT_EQ(panelSizeWithProgramAt(TestPaths::programDir()), wxSize(480, 140));
}

TEST(QuorSplashScreenTest, WithoutTheBannerThePanelShrinksToTheStockPicture)
{
    TempDir program;
    // In place before the panel is built, so that the message is caught.
    LogCapture log;
    EXPECT_EQ(panelSizeWithProgramAt(program.path()), wxSize(16, 16));
    EXPECT_EQ(log.count("DrawHelper::GetImage() not found: " + program.path() +
                        "/graphics/icons/quortune-banner-black-starting.png"),
              1u);
}
