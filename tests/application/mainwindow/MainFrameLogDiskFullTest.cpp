// Recording the simulated K5 with the record button while the disk fills up: the user is told
// at once which log stopped and why, the button shows logging off, the log keeps its records
// up to the failure for the program's own reader, and the next press records again.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/VORUPacket.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbIsAdvLogging.h"
#include "shell/toolbars/TbTbIsLogging.h"

#include "support/FillingDisk.h"
#include "support/SampleK5Window.h"
#include "support/ToolIcons.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The packets the program's log reader finds in a log, as their bytes; false when it does not
// read to the end cleanly.
bool readLog(const wxString& path, std::vector<std::string>& packets)
{
    // The vector is emptied first because a caller may pass one that was filled before, as the
    // first test does with its second log.
    packets.clear();
    QuorLogReader reader;
    reader.open(path);
    // A negative result means the header could not be read; the function then reports failure with
    // no packets.
    if (reader.ParseHeader() < 0)
        return false;
    VORUPacket packet;
    int result = 0;
    // One packet object is refilled for each record and its bytes copied out by length, so zero
    // bytes inside a record are kept. The loop ends on the first non-zero result, and only
    // END_OF_DATA counts as a clean end. After any other result the packets read so far stay in
    // the vector although false is returned.
    while ((result = reader.getNext(packet)) == 0)
        packets.emplace_back(reinterpret_cast<const char*>(packet.getData()), packet.getSize());
    return result == QuorLogReader::END_OF_DATA;
}

// The notice on screen now that names the file, or null.
InfoWindow* noticeWindowNaming(const wxString& path)
{
    // wxTopLevelWindows also holds the main frame and other windows, so the cast picks out the
    // notices.
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* info = dynamic_cast<InfoWindow*>(window);
        // A notice that is already closing is passed over, and the text control is checked before
        // the message is asked for. The file name tells this notice from one about another log.
        if (info && !info->isClosing() && info->getMessageText() && info->getMessage().Contains(path))
            return info;
    }
    return nullptr;
}

// Gives an empty string while no notice names the file, so a test can poll it and keep the text in
// one step.
wxString noticeNaming(const wxString& path)
{
    InfoWindow* info = noticeWindowNaming(path);
    return info ? info->getMessage() : wxString();
}

// Works the toolbar as a user does: tools are looked up among those placed on the frame, pressed
// through their toolbar's event handling, and judged by the help text, picture and enabled state
// the toolbar itself holds.
class MainFrameLogDiskFullTest : public SampleK5Window
{
protected:
    // The windows are closed in this destructor body because members are destroyed after it: the
    // dialog hook is still there if closing brings up a box.
    ~MainFrameLogDiskFullTest() override { closeWindows(); }

    // Finds the first placed tool of the wanted class by its dynamic type. Null means none is
    // placed yet, which is why the tests poll for it after the start.
    template <class Tool>
    Tool* placedTool() const
    {
        for (QuorToolBarToolBase* placed : frame->getFrameLayoutHandler()->getTools())
            if (auto* wanted = dynamic_cast<Tool*>(placed))
                return wanted;
        return nullptr;
    }
    TbTbIsLogging* recordButton() const { return placedTool<TbTbIsLogging>(); }
    void press(QuorToolBarToolBase* placed)
    {
        // The event carries the tool's id and comes from its toolbar, as a real click would.
        // ProcessWindowEvent runs the handlers before it returns, so the controller's state can be
        // checked on the next line.
        wxCommandEvent event(wxEVT_TOOL, placed->getToolId());
        event.SetEventObject(placed->getToolBar());
        placed->getToolBar()->ProcessWindowEvent(event);
    }
    static wxString helpOf(QuorToolBarToolBase* placed)
    {
        return placed->getToolBar()->GetToolShortHelp(placed->getToolId());
    }
    static bool shows(QuorToolBarToolBase* placed, const char* picture)
    {
        // The expected icon is fetched at the toolbar's own bitmap width, so that two images of
        // the same size are compared.
        wxToolBar* bar = placed->getToolBar();
        return sameImage(bar->FindById(placed->getToolId())->GetNormalBitmap().ConvertToImage(),
                         toolIconAt(picture, bar->GetToolBitmapSize().GetWidth()));
    }
    static bool enabledOf(QuorToolBarToolBase* placed)
    {
        return placed->getToolBar()->GetToolEnabled(placed->getToolId());
    }
    static wxULongLong sizeOf(const wxString& path)
    {
        // A missing file counts as 0 bytes. wxFileName::GetSize would give wxInvalidSize, the
        // largest value, and a wait for "at least this many bytes" would end at once.
        return wxFileExists(path) ? wxFileName::GetSize(path) : wxULongLong(0);
    }

    // Collects dialogs the tests do not expect; each test ends by checking that the list is empty.
    NameTheEcuHook dialogs;
};
} // namespace

TEST_F(MainFrameLogDiskFullTest, AFullDiskStopsTheRecordingAtOnceKeepsItsRecordsAndTheNextPressRecords)
{
    ASSERT_TRUE(startedOnline());
    TbTbIsLogging* button = nullptr;
    ASSERT_TRUE(EventPump::until([&] { return (button = recordButton()) != nullptr; }, 10000)) << "no record button";
    FillingDisk disk(".quorlog");
    QuorTuneController* controller = frame->getController();

    press(button);
    ASSERT_TRUE(controller->isLogging());
    const wxString first = controller->getRecordFileName();
    ASSERT_TRUE(EventPump::until([&] { return helpOf(button) == "Logging is On"; }, 5000));
    // The header, the configuration pages and a few blocks of live frames.
    ASSERT_TRUE(EventPump::until([&] { return sizeOf(first) >= 512u * 40; }, 30000)) << first;

    // What is on disk now is read back later as the start of the log.
    const wxString before = writable.file("before.quorlog-copy");
    // The log is still growing, so a copy fixes its present state for the comparison after the
    // failure.
    ASSERT_TRUE(wxCopyFile(first, before));
    std::vector<std::string> recorded;
    // Reading to a clean end here also shows that a log is readable while its recording still
    // runs.
    ASSERT_TRUE(readLog(before, recorded));
    ASSERT_FALSE(recorded.empty());

    // The disk takes part of one more block and then nothing.
    disk.fill(300);
    ASSERT_TRUE(EventPump::until([&] { return !controller->isLogging(); }, 10000)) << "still logging";
    // At once: the notice names the file and the cause, the button shows logging off.
    wxString notice;
    ASSERT_TRUE(EventPump::until([&] { return !(notice = noticeNaming(first)).empty(); }, 2000)) << "no notice";
    EXPECT_TRUE(notice.StartsWith("Logging stopped: " + first + " cannot be written (disk full).")) << notice;
    EXPECT_TRUE(notice.Contains("keeps what was recorded")) << notice;
    if (InfoWindow* shown = noticeWindowNaming(first))
    {
        EXPECT_LE(shown->GetSize().GetWidth(), 1280) << "the notice does not fit the screen";
        EXPECT_LE(shown->GetSize().GetHeight(), 800) << "the notice does not fit the screen";
    }
    EXPECT_TRUE(EventPump::until([&] { return helpOf(button) == "Logging is Off"; }, 2000)) << helpOf(button);
    EXPECT_TRUE(shows(button, "tbIsLogging48-false.png"));
    EXPECT_GE(FillingDisk::refused(), 1);

    // The log ends with its last whole block, its records up to then all there.
    const wxULongLong kept = sizeOf(first);
    // The partial block must be gone. With 40 whole blocks and the 300 bytes left behind, the size
    // would be 20780, and 20780 % 512 is 300 instead of 0.
    EXPECT_EQ(kept.GetValue() % 512, 0u) << kept.GetValue();
    std::vector<std::string> read;
    ASSERT_TRUE(readLog(first, read)) << "the log does not read to its end";
    // This has to be fatal: std::equal below takes no end for the second range and would run past
    // a shorter one.
    ASSERT_GE(read.size(), recorded.size());
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), read.begin())) << "records written before are lost";
    // Nothing more goes into it.
    EventPump::forMs(500);
    EXPECT_EQ(sizeOf(first), kept);

    // Live data goes on; with room again the next press records a new log.
    EXPECT_TRUE(liveFramesResume());
    disk.makeRoom();
    press(button);
    ASSERT_TRUE(controller->isLogging());
    const wxString second = controller->getRecordFileName();
    // A new name matters because recording into the same file would overwrite the records just
    // verified.
    EXPECT_NE(second, first);
    ASSERT_TRUE(EventPump::until([&] { return helpOf(button) == "Logging is On"; }, 5000));
    ASSERT_TRUE(EventPump::until([&] { return sizeOf(second) >= 512u * 8; }, 30000)) << second;
    press(button);
    EXPECT_FALSE(controller->isLogging());
    EXPECT_TRUE(EventPump::until([&] { return helpOf(button) == "Logging is Off"; }, 5000));
    ASSERT_TRUE(readLog(second, read));
    EXPECT_FALSE(read.empty());
    EXPECT_EQ(sizeOf(first), kept) << "the first log is left as it was";
    // The streamed front() is evaluated only when the check fails, that is when the list has an
    // entry, so it is not called on an empty list.
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(MainFrameLogDiskFullTest, ARecordingStartedOnAFullDiskEndsAtOnceAndLeavesNoFile)
{
    ASSERT_TRUE(startedOnline());
    TbTbIsLogging* button = nullptr;
    ASSERT_TRUE(EventPump::until([&] { return (button = recordButton()) != nullptr; }, 10000)) << "no record button";
    FillingDisk disk(".quorlog");
    // With no room from the start, not even the header can be stored.
    disk.fill(0);
    QuorTuneController* controller = frame->getController();

    press(button);
    const wxString file = controller->getRecordFileName();
    // The name must outlast the failed start, since the notice is looked up by it. An empty name
    // would match whatever notice is on screen, because Contains finds an empty string in any
    // text.
    ASSERT_FALSE(file.empty());
    wxString notice;
    ASSERT_TRUE(EventPump::until([&] { return !(notice = noticeNaming(file)).empty(); }, 2000)) << "no notice";
    // The whole text is compared here: with nothing recorded, the notice must not say that the log
    // keeps records.
    EXPECT_EQ(notice, "Logging stopped: " + file +
                          " cannot be written (disk full).\nNothing was recorded. Press the record button to start a "
                          "new log.");
    EXPECT_FALSE(controller->isLogging());
    EXPECT_TRUE(EventPump::until([&] { return helpOf(button) == "Logging is Off"; }, 2000)) << helpOf(button);
    EXPECT_TRUE(shows(button, "tbIsLogging48-false.png"));
    EXPECT_FALSE(wxFileExists(file)) << "an empty log is left";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(MainFrameLogDiskFullTest, ABufferRecordingThatRunsOutOfDiskEndsAndFreesTheRecordButton)
{
    ASSERT_TRUE(startedOnline());
    TbTbIsAdvLogging* buffer = nullptr;
    ASSERT_TRUE(EventPump::until([&] { return (buffer = placedTool<TbTbIsAdvLogging>()) != nullptr; }, 10000));
    // No wait is needed here, as the buffer tool found above shows that the tools are placed.
    TbTbIsLogging* button = recordButton();
    ASSERT_NE(button, nullptr);
    FillingDisk disk(".quorlog");
    QuorTuneController* controller = frame->getController();

    press(buffer);
    ASSERT_TRUE(controller->isAdvancedLogging());
    const wxString file = controller->getRecordFileName();
    // This tool writes ON and OFF in capitals while the record button writes On and Off; the
    // comparison is case sensitive.
    ASSERT_TRUE(EventPump::until([&] { return helpOf(buffer) == "Logging is ON"; }, 5000));
    // While the buffer recording runs, the record button is disabled, so the two cannot be started
    // over each other.
    EXPECT_FALSE(enabledOf(button));
    ASSERT_TRUE(EventPump::until([&] { return sizeOf(file) >= 512u * 8; }, 30000)) << file;
    disk.fill(300);
    wxString notice;
    ASSERT_TRUE(EventPump::until([&] { return !(notice = noticeNaming(file)).empty(); }, 10000)) << "no notice";
    EXPECT_TRUE(notice.StartsWith("Logging stopped: " + file + " cannot be written (disk full).")) << notice;
    EXPECT_FALSE(controller->isAdvancedLogging());
    EXPECT_TRUE(EventPump::until([&] { return helpOf(buffer) == "Logging is OFF"; }, 2000)) << helpOf(buffer);
    // Checked without a wait of its own: once the buffer tool shows OFF, the record button must
    // already be usable again.
    EXPECT_EQ(helpOf(button), "Logging is Off");
    EXPECT_TRUE(enabledOf(button));
    std::vector<std::string> read;
    EXPECT_TRUE(readLog(file, read));
    EXPECT_FALSE(read.empty());
    EXPECT_EQ(sizeOf(file).GetValue() % 512, 0u);
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
