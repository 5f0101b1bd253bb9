// The trigger-log command of the Tools menu on the running window with the simulated K5: the
// source is asked for, and the answer opens a graph on the ECU or on a chosen file.
#include "bitmapcanvas/bcButton.h"
#include "device/QuorDeviceController.h"
#include "triggerlog/TriggerLog.h"
#include "triggerlog/TriggerLogGraph.h"
#include "triggerlog/TriggerLogK5.h"
#include "triggerlog/TriggerLogManager.h"
#include "triggerlog/TriggerLogSelector.h"

#include "common/DirHelper.h"

#include "support/FileChooserAnswer.h"
#include "support/SampleK5Window.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <vector>

namespace
{
// Answers the source selector with the test's choice and the file dialog with its file.
class TriggerLogDialogs : public NameTheEcuHook
{
public:
    int source = wxID_CANCEL;
    wxString file;
    std::vector<wxString> titles;
    wxString wildcard;

protected:
    int answer(wxDialog* dialog) override
    {
        if (dynamic_cast<TriggerLogSelector*>(dialog))
        {
            titles.push_back(dialog->GetTitle());
            return source;
        }
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        {
            // A file dialog's caption is its message.
            titles.push_back(files->GetMessage());
            wildcard = files->GetWildcard();
            return answerFileChooser(files, file);
        }
        return wxID_NONE;
    }
};

using MainFrameTriggerLogTest = SampleK5Window;
} // namespace

TEST_F(MainFrameTriggerLogTest, TheToolsCommandAsksTheSourceAndOpensItsGraphWhoseFilesGoOutsideTheProgramTree)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    // Two frames of words 256 and 1000, their CRC made with python3's crcmod.
    const wxString log = writable.file("teeth.triggerlog");
    {
        const std::string bytes = {0x01, 0x00, 0x01, char(0xE1), char(0xC0), 0x7E,
                                   0x03, char(0xE8), 0x01, 0x0E, 0x00, 0x7E};
        TempDir::writeText(log, bytes);
    }
    TriggerLogDialogs dialogs;
    start();
    int item = wxNOT_FOUND;
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnTriggerLog"));
    ASSERT_TRUE(EventPump::until([&] { return (item = menuItem("Tools", "Analyze/record trigger log")) != wxNOT_FOUND; },
                                 10000));

    struct Case
    {
        const char* what;
        int source;
        wxString file;
        std::vector<wxString> asked;
        int mode; // of the new graph's manager, 0 for no graph
    } cases[] = {
        {"cancelled", wxID_CANCEL, log, {"Trigger log source"}, 0},
        {"no source chosen", 0, log, {"Trigger log source"}, 0},
        {"file dialog cancelled", 2, wxString(), {"Trigger log source", "Open triggerlog"}, 0},
        {"a file", 2, log, {"Trigger log source", "Open triggerlog"}, 2},
        {"the ECU", 1, wxString(), {"Trigger log source"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        dialogs.source = c.source;
        dialogs.file = c.file;
        dialogs.titles.clear();
        TriggerLogGraph* before = frame->getTriggerLogGraph();
        command(item);
        EventPump::forMs(50);
        EXPECT_EQ(dialogs.titles, c.asked);
        EXPECT_TRUE(dialogs.unexpected.empty());
        TriggerLogGraph* graph = frame->getTriggerLogGraph();
        if (c.mode == 0)
        {
            EXPECT_EQ(graph, before);
            continue;
        }
        ASSERT_NE(graph, before);
        ASSERT_NE(graph, nullptr);
        EXPECT_TRUE(graph->IsShown());
        // The export buttons show the pictures the program ships.
        EXPECT_TRUE(graph->getSavePngButton()->hasImage());
        EXPECT_TRUE(graph->getSaveWavButton()->hasImage());
        // "Save WAV file" and "Save screenshot" start beside the opened log, or in the writable
        // tree for a capture: an empty folder meant the working directory, the program's own.
        EXPECT_EQ(graph->getFileDirectory(),
                  c.mode == 2 ? wxFileName(log).GetPath() : DirHelper::getDir(DirHelper::DIR_ECU));
        EXPECT_FALSE(DirHelper::isInProgramTree(graph->getFileDirectory())) << graph->getFileDirectory();
        TriggerLogManager* manager = frame->getTriggerLogManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->getGraph(), graph);
        EXPECT_EQ(manager->getMode(), c.mode);
        ASSERT_NE(manager->getLog(), nullptr);
        if (c.mode == 2)
        {
            EXPECT_EQ(dialogs.wildcard, "Log files (*.triggerlog)|*.triggerlog;|Any files (*.*)|*.*");
            EXPECT_EQ(manager->getPath(), log);
            EXPECT_EQ(manager->getDevice(), nullptr);
            EXPECT_EQ(manager->getLog()->m_frames.size(), 2u);
        }
        else
        {
            EXPECT_EQ(manager->getDevice(), frame->getController()->getDevice());
            auto* ecuLog = dynamic_cast<TriggerLogK5*>(manager->getLog());
            ASSERT_NE(ecuLog, nullptr);
            EXPECT_EQ(ecuLog->getEventTarget(), graph);
            // The graph has the link to itself: the device controller's own exchange stops, quietly.
            EXPECT_TRUE(manager->isSourceEcu());
            EXPECT_TRUE(EventPump::until([this] { return !frame->getController()->getDevice()->isWorking(); }, 5000));
        }
    }
}
