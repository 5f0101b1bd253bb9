// Logs whose header the program cannot read, opened by File > Open Log file in the running
// window: each is refused before anything of it is read, with what is wrong in the user log
// and a notice, and the window keeps what it showed.
#include "application/mainwindow/MainFrameCommands.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "ecudata/realtime/LogHistoryMgr.h"

#include "support/NextFileDialogs.h"
#include "support/SampleK5Window.h"
#include "support/ShownNotices.h"
#include "support/UserLogLines.h"

#include <wx/filename.h>

#include <string>

namespace
{
class LogOpenRefusalTest : public SampleK5Window
{
protected:
    ~LogOpenRefusalTest() override { closeWindows(); }
    wxString statusText() const { return frame->getQuorStatusBar()->GetStatusText(MainFrame::kStatusText); }

    NextFileDialogs dialogs;
};
} // namespace

TEST_F(LogOpenRefusalTest, ALogWhoseHeaderCannotBeReadIsRefusedWithWhatIsWrongAndTheWindowKeepsItsInput)
{
    ASSERT_TRUE(loaded) << firmware.error();
    const std::string example = TempDir::readText(wxString(TestPaths::programDir()) +
                                                  "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog");
    ASSERT_GT(example.size(), 1024u);
    // The example log with one header line changed, the header kept at its 512 bytes.
    const auto withHeaderLine = [&](const std::string& from, const std::string& to) {
        std::string header = example.substr(0, 512);
        const size_t at = header.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at == std::string::npos)
            return std::string();
        header.replace(at, from.size(), to);
        header.resize(512, '\0');
        return header + example.substr(512);
    };
    struct Row
    {
        const char* file;
        std::string bytes;
        const char* reason;
    } rows[] = {
        {"tiny-blocks.quorlog", withHeaderLine("BlockSize=512\n", "BlockSize=1\n"), "BlockSize of its header is smaller than a record"},
        {"huge-blocks.quorlog", withHeaderLine("BlockSize=512\n", "BlockSize=4294967295\n"),
         "BlockSize of its header is larger than 1048576 bytes"},
        {"other-firmware.quorlog", withHeaderLine("Version=1.4.0\n", "Version=9.9.9\n"),
         "recorded with firmware 9.9.9, and no description of that firmware is installed"},
    };

    start();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    UserLogLines userLog;
    ShownNotices notices;
    LogHistoryMgr* history = frame->getController()->getLogHistory();
    ASSERT_NE(history, nullptr);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        ASSERT_FALSE(row.bytes.empty());
        const wxString path = writable.file(row.file);
        TempDir::writeText(path, row.bytes);
        userLog.lines.clear();
        dialogs.nextFile = path;
        command(MF_OPEN_LOG);
        const auto refusal = [&] {
            for (const wxString& line : userLog.lines)
                if (line.StartsWith("Cannot open log file: " + path))
                    return line;
            return wxString();
        };
        ASSERT_TRUE(EventPump::until([&] { return !refusal().empty(); }, 15000))
            << "user log: " << (userLog.lines.empty() ? wxString("(empty)") : userLog.lines.back());
        EXPECT_NE(refusal().Find(row.reason), wxNOT_FOUND) << refusal();
        EXPECT_TRUE(EventPump::until(
            [&] { return InfoWindow::findOpen(refusal(), INFO_WINDOW_ERROR_NOTICE) != nullptr; }, 3000))
            << "shown in a notice too:" << notices.messages();
        // Nothing of it read: the window is still on the ECU, its live history going on.
        EventPump::forMs(300);
        EXPECT_FALSE(history->isFromFile());
        EXPECT_TRUE(online());
        EXPECT_FALSE(statusText().Contains(wxFileName(path).GetName())) << statusText();
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
