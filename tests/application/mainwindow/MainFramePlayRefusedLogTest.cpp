// The window started with "-play" on a log whose header is refused, as the program starts it:
// its splash still up, the first of its windows, until the main window stands. The refusal
// shows in a notice on the screen, as File > Open Log file shows it, and the notice stays
// once the splash has gone; nothing of the log is read.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "ecudata/realtime/LogHistoryMgr.h"

#include "support/SampleK5Window.h"

#include <wx/frame.h>

#include <ostream>
#include <string>

namespace
{
struct RefusedHeader
{
    const char* name;
    const char* blockSize;
    const char* reason;
};

const char* const kTooSmall = "The BlockSize of its header is smaller than a record.";
const char* const kTooLarge =
    "The BlockSize of its header is larger than 1048576 bytes: no recorder writes such blocks.";

const RefusedHeader kHeaders[] = {
    {"One", "1", kTooSmall},
    {"Two", "2", kTooSmall},
    {"Negative", "-512", kTooSmall},
    {"TwoToThe31", "2147483648", kTooLarge},
};

void PrintTo(const RefusedHeader& c, std::ostream* out)
{
    *out << "BlockSize=" << c.blockSize;
}

class MainFramePlayRefusedLogTest : public SampleK5Window, public ::testing::WithParamInterface<RefusedHeader>
{
protected:
    ~MainFramePlayRefusedLogTest() override { closeWindows(); }
    NameTheEcuHook dialogs;
};
} // namespace

TEST_P(MainFramePlayRefusedLogTest, TheRefusalShowsInANoticeThatOutlivesTheSplash)
{
    const RefusedHeader& c = GetParam();
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    std::string bytes =
        TempDir::readText(wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog");
    std::string header = bytes.substr(0, 512);
    const size_t at = header.find("BlockSize=512\n");
    ASSERT_NE(at, std::string::npos);
    header.replace(at, 14, std::string("BlockSize=") + c.blockSize + "\n");
    header.resize(512, '\0');
    const wxString log = writable.file("refused.quorlog");
    TempDir::writeText(log, header + bytes.substr(512));

    // The start-up's splash: a bare frame shown before the main window, taken away once the
    // main window is up.
    auto* splash = new wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxSize(200, 200),
                               wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    splash->Show();
    wxStringToStringHashMap options;
    options["-play"] = log;
    start(options);
    frame->windowIsUp();

    const wxString text = "Cannot open log file: " + log + "\n" + c.reason;
    ASSERT_TRUE(
        EventPump::until([&] { return InfoWindow::findOpen(text, INFO_WINDOW_ERROR_NOTICE) != nullptr; }, 15000))
        << text;
    delete splash;
    EventPump::forMs(500);
    InfoWindow* notice = InfoWindow::findOpen(text, INFO_WINDOW_ERROR_NOTICE);
    ASSERT_NE(notice, nullptr) << "the notice went with the splash";
    EXPECT_TRUE(notice->IsShownOnScreen());
    LogHistoryMgr* history = frame->getController()->getLogHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_FALSE(history->isFromFile());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, MainFramePlayRefusedLogTest, ::testing::ValuesIn(kHeaders),
                         [](const ::testing::TestParamInfo<RefusedHeader>& info) {
                             return std::string(info.param.name);
                         });
