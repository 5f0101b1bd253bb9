// The Log tab of the running main window, maximised on a desktop's screen and brought forward by
// a click on its tab through the X server, as a user goes there when a box points at it: the log
// fills the tab, and a line logged there reads whole, on one row inside the log's width.
#include "foundation/common/UserLog.h"
#include "shell/gui/DebugPanel.h"
#include "shell/gui/UserLogWindow.h"
#include "shell/toolbars/FrameLayoutHandler.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"
#include "support/PlainMainFrameTest.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/display.h>
#include <wx/html/htmlcell.h>
#include <wx/tokenzr.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace
{
const char* const kLine = "Verify config failed: the ECU holds another rev limit than this file";

class MainFrameLogTabTest : public PlainMainFrameTest
{
protected:
    // As the program starts it: the window shown first, told it is up once it is on the screen
    // and laid out, and only then does what it kept for that.
    void SetUp() override
    {
        SettingsDir::writeFile(0, withStoredEcuPort("\n[gps]\nenabled=0\n"));
        WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(700, 400), wxStringToStringHashMap(),
                              MainFrame::DeviceStart::Later);
        frame->Show();
        frame->Maximize(true);
        const wxSize work = wxDisplay(0u).GetClientArea().GetSize();
        ASSERT_TRUE(EventPump::until([&] { return frame->IsShownOnScreen() && frame->GetSize().x >= work.x * 9 / 10; },
                                     5000))
            << frame->GetSize().x << " of " << work.x;
        EventPump::forMs(500);
        frame->windowIsUp();
        EventPump::forMs(300);
    }
    UserLogWindow* logWindow() const
    {
        auto* pane = dynamic_cast<DebugPanel*>(frame->getFrameLayoutHandler()->getLogPane());
        return pane != nullptr ? pane->getLogWindow() : nullptr;
    }

    // Where each word of the newest line stands in the log's page, in the window's own pixels.
    static std::map<wxString, wxRect> wordsOnThePage(wxHtmlWindow* html, const wxString& line)
    {
        std::set<wxString> words;
        wxStringTokenizer tokens(line, " ");
        while (tokens.HasMoreTokens())
            words.insert(tokens.GetNextToken());
        std::map<wxString, wxRect> found;
        wxHtmlContainerCell* page = html->GetInternalRepresentation();
        if (page == nullptr)
            return found;
        int viewX = 0, viewY = 0;
        html->CalcUnscrolledPosition(0, 0, &viewX, &viewY);
        for (wxHtmlTerminalCellsInterator cell(page->GetFirstTerminal(), nullptr); cell; ++cell)
        {
            const wxString text = cell->ConvertToText(nullptr).Strip(wxString::both);
            // The line is the newest: its words are the last of their kind on the page.
            if (words.count(text) == 0)
                continue;
            const wxPoint at = cell->GetAbsPos();
            found[text] = wxRect(at.x - viewX, at.y - viewY, cell->GetWidth(), cell->GetHeight());
        }
        return found;
    }

    CanvasProbes::PointerLock m_pointer;
};
} // namespace

TEST_F(MainFrameLogTabTest, TheLogFillsItsTabAndALoggedLineReadsWholeOnOneRow)
{
    UserLog::log(0, kLine);

    wxAuiNotebook* notebook = frame->GetNotebook();
    wxWindow* tab = frame->FindWindow(FrameLayoutHandler::ID_LOG_TAB);
    ASSERT_NE(tab, nullptr);
    const int index = notebook->GetPageIndex(tab);
    ASSERT_NE(index, wxNOT_FOUND);
    ASSERT_NE(notebook->GetSelection(), index) << "the Log tab is in front before the click";
    wxAuiTabCtrl* tabs = nullptr;
    int at = 0;
    ASSERT_TRUE(notebook->FindTab(tab, &tabs, &at) && tabs != nullptr);
    const wxRect tabRect = tabs->GetPage(size_t(at)).rect;
    wxUIActionSimulator mouse;
    mouse.MouseMove(tabs->ClientToScreen(tabRect.GetPosition() + wxPoint(tabRect.width / 2, tabRect.height / 2)));
    EventPump::forMs(100);
    mouse.MouseClick();
    ASSERT_TRUE(EventPump::until([&] { return notebook->GetSelection() == index; }, 5000)) << "the click missed";
    UserLogWindow* log = logWindow();
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(EventPump::until([&] { return log->IsShownOnScreen() && log->ToText().Contains(kLine); }, 5000));
    EventPump::forMs(500);

    const wxSize room = tab->GetClientSize();
    const wxSize shown = log->GetSize();
    SCOPED_TRACE(testing::Message() << "the log " << shown.x << "x" << shown.y << " in a tab of " << room.x << "x"
                                    << room.y);
    EXPECT_GE(shown.x, log->GetBestSize().x);
    // The tab has nothing else to show: the log takes all of it, bar a border.
    EXPECT_GE(shown.x, room.x - 8);
    EXPECT_GE(shown.y, room.y - 8);

    const std::map<wxString, wxRect> words = wordsOnThePage(log, kLine);
    ASSERT_EQ(words.size(), 12u) << "words of the line on the page";
    const int row = words.begin()->second.y;
    int right = 0;
    for (const auto& word : words)
    {
        SCOPED_TRACE(word.first.ToStdString());
        EXPECT_EQ(word.second.y, row) << "the line breaks";
        EXPECT_GE(word.second.x, 0);
        right = std::max(right, word.second.GetRight());
    }
    EXPECT_LT(right, log->GetClientSize().x) << "the line runs out of the log's view";
}
