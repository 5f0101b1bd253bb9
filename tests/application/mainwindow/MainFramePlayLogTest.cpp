// The log of the command line on the shipped program tree: the first log of its device takes
// the window down and builds it again, at turns of the event loop of their own.
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "viewers/widgets/ToolbarCode.h"
#include "shell/toolbars/FrameLayoutHandler.h"

#include "support/SampleK5Window.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/toolbar.h>

#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<wxString, size_t>> barsOf(const FrameLayoutHandler& layout)
{
    std::vector<std::pair<wxString, size_t>> shape;
    for (wxToolBar* bar : layout.getToolBars())
        shape.emplace_back(bar->GetName(), bar->GetToolsCount());
    return shape;
}

class MainFramePlayLogTest : public SampleK5Window
{
protected:
    ~MainFramePlayLogTest() override { closeWindows(); }
    NameTheEcuHook dialogs;
};
} // namespace

// It ends as a rebuild in one go did: the bars of the shipped layout with their tools, the
// window's partners handed to the new tools, nothing left frozen, the log named.
TEST_F(MainFramePlayLogTest, FirstLogOfItsDeviceBuildsTheSameBarsAgain)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    const wxString log = writable.path() + "/first.quorlog";
    ASSERT_TRUE(wxCopyFile(wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog", log));
    wxStringToStringHashMap options;
    options["-play"] = log;
    start(options);
    FrameLayoutHandler& layout = *frame->getFrameLayoutHandler();
    const auto before = barsOf(layout);
    ASSERT_FALSE(before.empty()) << "the shipped layout has bars";
    const int deviceBefore = frame->getPrevDevice();

    wxActivateEvent event(wxEVT_ACTIVATE, true);
    frame->GetEventHandler()->ProcessEvent(event);
    ASSERT_TRUE(EventPump::until(
        [&] { return frame->getQuorStatusBar()->GetStatusText(2) == " Log: " + wxFileName(log).GetName(); }, 15000));
    EventPump::forMs(100);

    EXPECT_NE(frame->getPrevDevice(), deviceBefore) << "the log's device was not taken on";
    EXPECT_EQ(barsOf(layout), before);
    EXPECT_FALSE(frame->IsFrozen());
    // The controller reaches the tools after the last bar was built.
    const std::vector<FrameLayoutHandler::SentObject>& sent = layout.getSentObjects();
    size_t lastBar = sent.size();
    for (size_t i = 0; i < sent.size(); ++i)
        if (sent[i].kind == kToolBarRealisedCode)
            lastBar = i;
    ASSERT_LT(lastBar, sent.size());
    bool controllerAfter = false;
    for (size_t i = lastBar; i < sent.size(); ++i)
        controllerAfter = controllerAfter || (sent[i].kind == kControllerCode && sent[i].object == frame->getController());
    EXPECT_TRUE(controllerAfter);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
