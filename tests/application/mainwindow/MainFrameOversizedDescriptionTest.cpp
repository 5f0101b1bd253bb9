// The main window on a fresh writable tree whose own copy of the sample firmware's description
// holds entries too big to hold: a fuel table of 10^16 cells and a calculated channel nested
// 100,000 parentheses deep. The window comes online with the rest of the description, the user
// reads in the log pane which line of which file was left out, memory stays where it was, and
// live data flows.
#include "shell/gui/DebugPanel.h"
#include "shell/gui/UserLogWindow.h"
#include "shell/toolbars/FrameLayoutHandler.h"

#include "support/ResidentMemory.h"
#include "support/SampleK5Window.h"

#include <sstream>
#include <string>

namespace
{
std::string repeated(char c, int times)
{
    return std::string(size_t(times), c);
}

class MainFrameOversizedDescriptionTest : public SampleK5Window
{
protected:
    ~MainFrameOversizedDescriptionTest() override { closeWindows(); }

    // The shipped description with the line that starts with `start` replaced by `line`;
    // gives the 1-based number of that line.
    static int replaceLine(std::string& description, const std::string& start, const std::string& line)
    {
        std::istringstream in(description);
        std::string out;
        std::string current;
        int found = 0;
        for (int number = 1; std::getline(in, current); ++number)
        {
            if (found == 0 && current.rfind(start, 0) == 0)
            {
                found = number;
                current = line;
            }
            out += current + "\n";
        }
        description = out;
        return found;
    }

    wxString logText() const
    {
        auto* pane = dynamic_cast<DebugPanel*>(frame->getFrameLayoutHandler()->getLogPane());
        return pane && pane->getLogWindow() ? pane->getLogWindow()->ToText() : wxString();
    }

    NameTheEcuHook naming;
};
}

TEST_F(MainFrameOversizedDescriptionTest, TooBigEntriesAreLeftOutNamedToTheUserAndTheWindowStaysUp)
{
    ASSERT_TRUE(loaded) << firmware.error();
    const wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-1.4.0.ini";
    std::string description =
        TempDir::readText(wxString(TestPaths::programDir()) + "/config/quorTune-k5-1.4.0.ini");
    const int tableLine =
        replaceLine(description, "v = array", "v = array, U08, 0, [100000000x100000000], \"%\", 1, 0, 0, 150, 0");
    const int channelLine =
        replaceLine(description, "dutyCycle = ",
                    "dutyCycle = {" + repeated('(', 100000) + "pw * rpm / 1200" + repeated(')', 100000) +
                        "}, \"low\", \"high\"");
    ASSERT_GT(tableLine, 0);
    ASSERT_GT(channelLine, 0);
    TempDir::writeText(path, description);

    const long before = residentMemoryKb();
    ASSERT_TRUE(startedOnline());
    EXPECT_TRUE(liveFramesResume());

    const wxString tableTold = wxString::Format(
        "%s, line %d: the array v has 10000000000000000 cells, more than 65536; it is left out", path, tableLine);
    const wxString channelTold = wxString::Format(
        "%s, line %d: an expression of dutyCycle nests deeper than 64 levels; the line is left out", path, channelLine);
    EXPECT_TRUE(EventPump::until([&] { return logText().Contains(tableTold) && logText().Contains(channelTold); },
                                 10000))
        << logText();

    // The rest of the description is there, the two entries are not.
    MTConfigData* data = MTConfigData::getGlobal();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getSymbol("v"), nullptr);
    EXPECT_EQ(data->getSymbol("dutyCycle"), nullptr);
    const Symbol* twin = data->getSymbol("veTable");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->m_shape[0] * twin->m_shape[1], 144);
    EXPECT_NE(data->getSymbol("lambda"), nullptr);
    // A cell apiece of 10^16 would be gone far past this.
    const long after = residentMemoryKb();
    if (before > 0 && after > 0)
    {
        EXPECT_LT(after - before, 1024L * 1024) << "kB grown while starting";
    }
    EXPECT_TRUE(naming.unexpected.empty()) << naming.unexpected.front();
    EXPECT_TRUE(frame->IsShown());
}
