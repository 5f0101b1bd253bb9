#include "gui/FileDropManagerBase.h"
#include "gui/FileDropTarget.h"
#include "gui/FileDropTargetExt.h"
#include "filebrowser/FileOpenDlg.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/toplevel.h>

namespace
{
// An owner of the kind of the curve and table editors and the web panel: it imports drops.
class ImportingPanel : public wxPanel
{
public:
    ImportingPanel(wxWindow* parent, bool accepts) : wxPanel(parent), m_accepts(accepts)
    {
        SetDropTarget(new FileDropTarget<ImportingPanel>(this));
    }

    bool importDroppedFiles(const wxArrayString& filenames)
    {
        received.push_back(filenames);
        return m_accepts;
    }

    std::vector<wxArrayString> received;

private:
    bool m_accepts;
};

class DropManagerFrame : public wxFrame, public FileDropManagerBase
{
public:
    DropManagerFrame() : wxFrame(nullptr, wxID_ANY, "drops", wxPoint(10, 10), wxSize(400, 300))
    {
        SetDropTarget(new FileDropTargetExt<DropManagerFrame>(this));
    }
};

// What the toolkit does with a drop once it has the names.
bool drop(wxWindow* window, const wxArrayString& names)
{
    auto* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
    return target != nullptr && target->OnDropFiles(17, 42, names);
}

wxArrayString names(std::initializer_list<const char*> list)
{
    wxArrayString result;
    for (const char* name : list)
        result.Add(name);
    return result;
}

class FileDropTargetTest : public testing::Test
{
protected:
    void SetUp() override { frame->Show(); }
    void TearDown() override
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    DropManagerFrame* frame = new DropManagerFrame;
};
}

TEST_F(FileDropTargetTest, DropReachesTheOwnersImportAndItsAnswer)
{
    auto* accepting = new ImportingPanel(frame, true);
    auto* refusing = new ImportingPanel(frame, false);
    const wxArrayString files = names({"/tmp/base.quorcfg", "/tmp/ve.txt"});

    EXPECT_TRUE(drop(accepting, files));
    EXPECT_FALSE(drop(refusing, files));
    ASSERT_EQ(accepting->received.size(), 1u);
    EXPECT_EQ(accepting->received[0], files);
    ASSERT_EQ(refusing->received.size(), 1u);
    EXPECT_EQ(static_cast<FileDropTarget<ImportingPanel>*>(accepting->GetDropTarget())->m_owner, accepting);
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

TEST_F(FileDropTargetTest, FileBrowserTakesEveryDropAndOpensNothing)
{
    auto* dialog = new FileOpenDlg(frame);
    const size_t windowsBefore = wxTopLevelWindows.GetCount();
    for (bool ownDrag : {true, false})
    {
        dialog->m_ownDrag = ownDrag;
        EXPECT_TRUE(drop(dialog, names({"/nonexistent/file.quorcfg"})));
        EXPECT_FALSE(dialog->m_ownDrag);
        EXPECT_TRUE(drop(dialog, wxArrayString()));
    }
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windowsBefore);
    dialog->Destroy();
}
