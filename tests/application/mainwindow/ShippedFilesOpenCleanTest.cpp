// A newcomer's first files: the shipped example log and the shipped configuration, opened
// offline as the program offers them, show no validation error or collision notice, and the
// log brings the configuration it was recorded under.
#include "application/mainwindow/MainFrameCommands.h"

#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "support/NextFileDialogs.h"
#include "support/SampleK5Window.h"
#include "support/ShownNotices.h"


#include <map>
#include <sstream>

namespace
{
// The scalar lines "name=hh" of a configuration text, read by the test itself.
std::map<std::string, int> scalarsOf(const std::string& text)
{
    std::map<std::string, int> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos || line.find('[') < equals)
            continue;
        values[line.substr(0, equals)] = std::stoi(line.substr(equals + 1), nullptr, 16);
    }
    return values;
}

class ShippedFilesOpenCleanTest : public SampleK5Window
{
protected:
    ~ShippedFilesOpenCleanTest() override { closeWindows(); }
    wxString statusText() const { return frame->getQuorStatusBar()->GetStatusText(MainFrame::kStatusText); }
    static wxString shipped(const wxString& name) { return wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/" + name; }
    void startOffline(const wxStringToStringHashMap& options = wxStringToStringHashMap())
    {
        startWithSettings("port=" + writable.file("no-ecu").ToStdString() + "\ntimeout=200\n[gps]\nenabled=0\n",
                          options);
    }
    static bool sanityWindowShown()
    {
        wxTopLevelWindow* window = windowTitled("Config Sanity check");
        return window != nullptr && window->IsShown();
    }

    NextFileDialogs dialogs;
};
} // namespace

TEST_F(ShippedFilesOpenCleanTest, EachShippedFileOpensWithoutAValidationErrorOrACollision)
{
    ASSERT_TRUE(loaded) << firmware.error();
    struct Road
    {
        const char* what;
        // 0: the command line's -play; else the menu command.
        int command;
        const char* file;
        const char* status;
    } roads[] = {
        {"the example log on the command line", 0, "k5-1.4.0-example.quorlog", " Log: k5-1.4.0-example"},
        {"the example log by File > Open Log file", MF_OPEN_LOG, "k5-1.4.0-example.quorlog", " Log: k5-1.4.0-example"},
        {"the configuration by File > Open Config file", MF_OPEN_CONFIG, "config_1.4.0.quorcfg", " Config: config_1.4.0"},
    };
    const std::map<std::string, int> expected = scalarsOf(TempDir::readText(shipped("config_1.4.0.quorcfg")));
    ASSERT_EQ(expected.at("iac_sol_channel"), 0x23);
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.what);
        ShownNotices notices;
        wxStringToStringHashMap options;
        if (road.command == 0)
            options["-play"] = shipped(road.file);
        startOffline(options);
        if (road.command != 0)
        {
            dialogs.nextFile = shipped(road.file);
            command(road.command);
        }
        ASSERT_TRUE(EventPump::until([&] { return statusText() == road.status; }, 15000)) << statusText();
        // The check runs once the window is rebuilt for the file; its notice follows at once.
        EventPump::forMs(1500);
        // The missing ECU is told of; nothing may be said against the file's settings.
        for (const ShownNotices::Notice& notice : notices.seen)
        {
            EXPECT_FALSE(notice.title.StartsWith("Validation")) << notice.message;
            EXPECT_EQ(notice.message.Lower().Find("collision"), wxNOT_FOUND) << notice.message;
        }
        EXPECT_FALSE(sanityWindowShown());

        // The file's settings are what the window holds: the output channels the collision
        // check reads among them, checked against the configuration text itself.
        STDataModelSerial* model = frame->getController()->getWorkingModel();
        ASSERT_NE(model, nullptr);
        for (const char* name : {"iac_sol_channel", "vvti_channel", "camshaft_ex_channel", "req_fuel", "stoichAfr"})
        {
            const Symbol* symbol = MTConfigData::getGlobal()->getSymbol(name);
            ASSERT_NE(symbol, nullptr) << name;
            const uint8_t* page = model->getPage(symbol->m_pageNo);
            ASSERT_NE(page, nullptr) << name;
            EXPECT_EQ(page[symbol->getOffset()], expected.at(name)) << name;
        }
        EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
        closeWindows();
    }
}
