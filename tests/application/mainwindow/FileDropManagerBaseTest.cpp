#include "application/mainwindow/FileDropManagerBase.h"
#include "shell/gui/FileDropTargetExt.h"

#include "support/DroppedFiles.h"
#include "support/ImportingPanel.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace
{
class DropManagerFrame : public DropsFrame, public FileDropManagerBase
{
public:
    DropManagerFrame() { SetDropTarget(new FileDropTargetExt<DropManagerFrame>(this)); }
};

class FileDropTargetTest : public ShownDropFrameTest<DropManagerFrame>
{
};
}

TEST_F(FileDropTargetTest, ManagerOffersTheDropInTurnUntilAWindowTakesIt)
{
    auto* plain = new wxPanel(frame);
    auto* refusing = new ImportingPanel(frame, false);
    auto* first = new ImportingPanel(frame, true);
    auto* second = new ImportingPanel(frame, true);
    for (wxWindow* w : std::initializer_list<wxWindow*>{plain, refusing, first, second, first})
        frame->addDropWindow(w);

    LogCapture log;
    EXPECT_TRUE(drop(frame, names({"/tmp/run.csv"})));
    EXPECT_EQ(refusing->received.size(), 1u);
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_TRUE(second->received.empty());
    EXPECT_EQ(log.countContaining("FileDropManagerBase::onDropFiles target="), 3u);
    EXPECT_TRUE(log.contains(wxString::Format("FileDropManagerBase::onDropFiles target=%p", static_cast<void*>(plain))));
    EXPECT_TRUE(log.contains(wxString::Format("FileDropManagerBase::onDropFiles target=%p", static_cast<void*>(first))));

    // Nobody takes it: still a handled drop.
    frame->removeDropWindow(first);
    frame->removeDropWindow(second);
    EXPECT_TRUE(frame->onDropFiles(names({"/tmp/other.csv"})));
    EXPECT_EQ(refusing->received.size(), 2u);
    EXPECT_EQ(first->received.size(), 1u);
}

TEST_F(FileDropTargetTest, ManagerSkipsWindowsThatWereClosed)
{
    auto* gone = new ImportingPanel(frame, true);
    auto* next = new ImportingPanel(frame, true);
    frame->addDropWindow(gone);
    frame->addDropWindow(next);
    delete gone;

    LogCapture log;
    EXPECT_TRUE(drop(frame, names({"/tmp/a.msq"})));
    EXPECT_EQ(next->received.size(), 1u);
    EXPECT_EQ(log.countContaining("FileDropManagerBase::onDropFiles target="), 1u);
}
