// The work that waits for idle time still gets done in the started program, which sends idle
// events only to the windows that ask for them.
#include "AppTestSupport.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "toolkit/bitmapcanvas/bcCaptionPanel.h"
#include "foundation/common/UserLog.h"
#include "shell/gui/UserLogWindow.h"
#include "application/mainwindow/LoopTurnSteps.h"
#include "application/mainwindow/MainFrame.h"
#include "application/startup/MyApp.h"
#include "shell/toolbars/DeferredAuiManager.h"
#include "shell/toolbars/FrameLayoutHandler.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/frame.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct IdleWork
{
    const char* name;
    // Sets the work going; returns whether it is done (the loop is run until it is).
    std::function<std::function<bool()>()> start;
};

UserLogWindow* shownUserLog()
{
    auto* window = dynamic_cast<UserLogWindow*>(UserLog::getObserver());
    return window && window->IsShownOnScreen() ? window : nullptr;
}

// The log's tab in front, before anything is logged: bringing it forward builds its page
// (and its window, when the log had none yet).
bool logTabInFront()
{
    MainFrame* frame = wxGetApp().getMainFrame();
    wxWindow* tab = frame ? frame->getFrameLayoutHandler()->getLogPane() : nullptr;
    while (tab && !wxDynamicCast(tab, wxAuiMDIChildFrame))
        tab = tab->GetParent();
    if (!tab)
        return false;
    static_cast<wxAuiMDIChildFrame*>(tab)->Activate();
    return AppTestSupport::pump(3000, [] { return shownUserLog() != nullptr; });
}

bool pointerTo(int x, int y)
{
    return CanvasProbes::xdotool("mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
}

// The page as built so far: UserLogWindow::ToText would build it first.
wxString builtPage(UserLogWindow* window)
{
    return window->wxHtmlWindow::ToText();
}

const IdleWork kWork[] = {
    {"the main window's log shows a new message",
     [] {
         UserLog::log(UserLog::KIND_INFO, "a message written while the program idles");
         return std::function<bool()>([] {
             UserLogWindow* log = shownUserLog();
             return log && builtPage(log).Contains("a message written while the program idles");
         });
     }},
    {"a drawn caption follows its window's new title",
     [] {
         auto* frame = new wxFrame(nullptr, wxID_ANY, "caption before", wxPoint(60, 60), wxSize(320, 120),
                                   wxBORDER_NONE);
         auto* panel = new bcCaptionPanel(frame, 30, 0);
         frame->Show();
         AppTestSupport::pump(200, [frame] { return frame->IsShownOnScreen(); });
         frame->SetTitle("caption after");
         return std::function<bool()>([frame, panel] {
             if (panel->getCaption() != "caption after")
                 return false;
             frame->Destroy();
             return true;
         });
     }},
    {"steps left for the loop's turns all run, in order",
     [] {
         auto steps = std::make_shared<LoopTurnSteps>();
         auto ran = std::make_shared<std::vector<int>>();
         for (int step = 1; step <= 3; ++step)
             steps->add([ran, step] { ran->push_back(step); });
         return std::function<bool()>([steps, ran] { return *ran == std::vector<int>{1, 2, 3}; });
     }},
    {"a tool bar dragged off the window and let go over its menu bar docks again",
     [] {
         MainFrame* frame = wxGetApp().getMainFrame();
         DeferredAuiManager* manager = frame->getFrameLayoutHandler()->getManager();
         wxToolBar* bar = frame->getFrameLayoutHandler()->getToolBars().front();
         const wxPoint away = frame->GetScreenRect().GetBottomRight() + wxPoint(40, 40);
         manager->GetPane(bar).Float().FloatingPosition(away);
         manager->Update();
         wxWindow* floating = manager->GetPane(bar).frame;
         if (!AppTestSupport::pump(3000, [floating] { return floating && floating->IsShownOnScreen(); }))
             return std::function<bool()>([] { return false; });
         // The button goes down where no window is, as on the floating frame's caption; the
         // frame then moves in small steps, as the window manager moves a dragged one.
         const wxSize corner = wxGetDisplaySize() - wxSize(2, 2);
         pointerTo(corner.GetWidth(), corner.GetHeight());
         CanvasProbes::xdotool("mousedown 1");
         AppTestSupport::pump(100);
         for (int step = 1; step <= 8; ++step)
         {
             floating->Move(away + wxPoint(step, 0));
             AppTestSupport::pump(60);
         }
         // Let go with the pointer on the menu bar, just above the tool bars.
         const wxPoint drop = frame->ClientToScreen(wxPoint(frame->GetClientSize().x / 2, -8));
         pointerTo(drop.x, drop.y);
         CanvasProbes::xdotool("mouseup 1");
         return std::function<bool()>([manager, bar] { return manager->GetPane(bar).IsDocked(); });
     }},
};
}

TEST(MyAppIdleWorkTest, WorkWaitingForIdleTimeGetsDone)
{
    ASSERT_TRUE(logTabInFront());
    for (const IdleWork& work : kWork)
    {
        SCOPED_TRACE(work.name);
        const std::function<bool()> done = work.start();
        EXPECT_TRUE(AppTestSupport::pump(3000, done));
    }
}
