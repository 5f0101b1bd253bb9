// Help > Help Topics of the running main window, chosen from its row and by its key through X,
// on the screen the test program is given: the help frame opens whole on the screen at its
// first page with its navigation panes, and the toolkit has nothing to complain about meanwhile.
#include "shell/gui/HelpHelper.h"
#include "application/mainwindow/MainFrameCommands.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"
#include "support/PlainMainFrameTest.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include <ostream>
#include <sstream>
#include <string>

namespace
{
struct OpenCase
{
    const char* what;
    bool byKey;
};

const OpenCase kOpenCases[] = {
    {"TheHelpTopicsRow", false},
    {"TheF1Key", true},
};

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.what;
}

wxHtmlHelpFrame* helpFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = wxDynamicCast(window, wxHtmlHelpFrame))
            if (frame->IsShown() && !frame->IsBeingDeleted())
                return frame;
    return nullptr;
}

wxNotebook* panesOf(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* panes = wxDynamicCast(child, wxNotebook))
            return panes;
        if (wxNotebook* panes = panesOf(child))
            return panes;
    }
    return nullptr;
}

std::string toolkitComplaints(const std::string& text)
{
    std::istringstream lines(text);
    std::string line, complaints;
    while (std::getline(lines, line))
        if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos)
            complaints += line + "\n";
    return complaints;
}

// The main window on a fresh tree with the help book the program adds at its start.
class MainFrameHelpTopicsTest : public PlainMainFrameTest, public ::testing::WithParamInterface<OpenCase>
{
protected:
    void SetUp() override
    {
        // Once a process: the controller outlives the tests.
        static bool added = false;
        if (!added)
            HelpHelper::addBookWhenUsed(wxString(TestPaths::programDir()) + "/help2/quortune.hhp");
        added = true;
        PlainMainFrameTest::SetUp();
        frame->Raise();
        EventPump::until([this] { return frame->IsShownOnScreen(); }, 3000);
        EventPump::forMs(100);
    }

    CanvasProbes::PointerLock m_pointer;
};
} // namespace

TEST_P(MainFrameHelpTopicsTest, OpensTheHelpWholeOnTheScreenWithNoToolkitComplaint)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    SCOPED_TRACE(testing::Message() << "on a " << screen.width << "x" << screen.height << " screen");
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int menu = bar->FindMenu("Help");
    ASSERT_NE(menu, wxNOT_FOUND);
    wxMenuItem* row = bar->GetMenu(menu)->FindItem(MF_HELP_TOPICS);
    ASSERT_NE(row, nullptr) << "no Help Topics row";
    EXPECT_EQ(row->GetItemLabelText(), "Help Topics");
    EXPECT_EQ(row->GetItemLabel().AfterFirst('\t'), "F1");

    TempDir scratch;
    wxHtmlHelpFrame* help = nullptr;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        if (GetParam().byKey)
        {
            ASSERT_TRUE(CanvasProbes::focusFrame(frame));
            ASSERT_TRUE(CanvasProbes::key("F1"));
        }
        else
            command(MF_HELP_TOPICS);
        EventPump::until([&help] { return (help = helpFrame()) != nullptr && help->IsShownOnScreen(); }, 5000);
        // Its panes and page are laid out and drawn meanwhile.
        EventPump::forMs(500);
    }
    ASSERT_NE(help, nullptr) << "no help frame";
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");

    const wxRect rect = help->GetScreenRect();
    EXPECT_TRUE(screen.Contains(rect)) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    wxHtmlWindow* page = help->GetHelpWindow()->GetHtmlWindow();
    EXPECT_TRUE(EventPump::until([page] { return page->GetOpenedPageTitle() == "Using the help"; }, 5000))
        << page->GetOpenedPageTitle();
    wxNotebook* panes = panesOf(help);
    ASSERT_NE(panes, nullptr) << "no navigation panes";
    EXPECT_EQ(panes->GetPageCount(), 3u);
    EXPECT_TRUE(panes->IsShownOnScreen());
}

INSTANTIATE_TEST_SUITE_P(TB_SCREEN_CASES, MainFrameHelpTopicsTest, ::testing::ValuesIn(kOpenCases),
                         [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.what); });
