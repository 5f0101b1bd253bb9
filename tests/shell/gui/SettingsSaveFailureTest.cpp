/*
 * Makes saving settings fail on purpose and checks who hears about it. A table holds one save
 * function per configuration manager; each test sets up a fresh settings folder and a recording
 * user log window, and two of them then break the folder. A failed save must return false and
 * write a log line each time, yet reach the user once. A failure on a worker thread must arrive in
 * the window later, through the event loop of the GUI thread.
 */
#include "foundation/config/AudioConfig.h"
#include "foundation/config/CSVConfig.h"
#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/ConfigMgrAudio.h"
#include "foundation/config/ConfigMgrCommunication.h"
#include "foundation/config/ConfigMgrLogConverter.h"
#include "foundation/config/ConfigMgrMainGui.h"
#include "foundation/config/ConfigMgrQuorDeviceController.h"
#include "foundation/config/MainGuiConfig.h"
#include "foundation/config/QuorDeviceControllerConfig.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialConfigMgr.h"
#include "tools/gaugedesign/ConfigMgrFrameLayout.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <functional>
#include <thread>

namespace
{
// Hides the different manager and record types behind one signature, so one loop can run them all.
// The index picks the settings file that is passed to save.
struct ManagerCase
{
    const char* name;
    int fileIndex;
    std::function<bool(ConfigFile*)> save;
};

// Covers the managers that are built from the file alone. The record is default constructed and a
// new manager is made for each call, so no manager object carries over between two saves.
template <class Manager, class Record>
std::function<bool(ConfigFile*)> saving()
{
    return [](ConfigFile* file) {
        Record record;
        return Manager(file).save(&record);
    };
}

const std::vector<ManagerCase>& managers()
{
    static const std::vector<ManagerCase> cases = {
        {"Communication", 0, saving<ConfigMgrCommunication, CommunicationConfig>()},
        {"MainGui", 1, saving<ConfigMgrMainGui, MainGuiConfig>()},
        {"Audio", 0, saving<ConfigMgrAudio, AudioConfig>()},
        {"DeviceController", 0, saving<ConfigMgrQuorDeviceController, QuorDeviceControllerConfig>()},
        {"LogConverter", 0, saving<ConfigMgrLogConverter, CSVConfig>()},
        {"FrameLayout", 1,
         [](ConfigFile* file) {
             // This manager also needs a frame name, and the serial one below a group path, so
             // both are written out instead of using the template.
             MainGuiConfig record;
             return ConfigMgrFrameLayout(file, "SomeFrame").save(&record);
         }},
        {"SerialPort", 0,
         [](ConfigFile* file) {
             SerialConfig record;
             return SerialConfigMgr(file, "/gps").save(&record);
         }},
    };
    return cases;
}

// Two ways to make the path unusable: a plain file sits where the folder should be, or nothing is
// there at all.
enum class Breakage
{
    FolderIsAFile,
    FolderRemoved
};

// Root writes into read-only folders, so the folder is taken away instead.
void breakConfigFolder(Breakage how)
{
    const wxString folder = DirHelper::getDir(DirHelper::DIR_CONFIG);
    // The removal must be recursive because an earlier save may have left files in the folder.
    ASSERT_TRUE(wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE));
    if (how == Breakage::FolderIsAFile)
        TempDir::writeText(folder, "not a folder");
}

// Keeps the recording window registered for one scope. The member is constructed before the
// constructor body passes its address on, and the destructor body clears the registration before
// the member goes away.
class UserLogWindowGuard
{
public:
    UserLogWindowGuard() { UserLog::setWindow(&window, 5); }
    ~UserLogWindowGuard() { UserLog::clearWindow(); }
    RecordingUserLogWindow window;
};
}

TEST(SettingsSaveFailureTest, EveryManagerReportsAFailedSaveAndTellsTheUserOncePerFile)
{
    for (const ManagerCase& c : managers())
    {
        for (Breakage how : {Breakage::FolderIsAFile, Breakage::FolderRemoved})
        {
            SCOPED_TRACE(std::string(c.name) + (how == Breakage::FolderIsAFile ? " folder is a file" : " folder removed"));
            // Folder and window are new for each combination, so a message from one manager cannot
            // be counted for the next.
            SettingsDir dir;
            UserLogWindowGuard user;
            ConfigFile* file = getConfigFile(c.fileIndex);
            ASSERT_NE(file, nullptr);
            // A save that works first shows that the later failure comes from the broken folder
            // and not from the manager or its record.
            ASSERT_TRUE(c.save(file));
            breakConfigFolder(how);
            // Capturing starts after the good save, so the count below covers the two failed ones.
            LogCapture log;
            EXPECT_FALSE(c.save(file));
            EXPECT_FALSE(c.save(file));
            const wxString path = file->getFilePath();
            // Two failures give two log lines but a single line for the user, and both name the
            // full path of the file.
            EXPECT_EQ(log.countContaining("Settings not saved: " + path), 2u);
            ASSERT_EQ(user.window.m_lines.size(), 1u);
            EXPECT_EQ(user.window.m_lines[0].first, 2);
            EXPECT_TRUE(user.window.m_lines[0].second.Contains(path));
        }
    }
}

TEST(SettingsSaveFailureTest, AWorkingSaveTellsNobody)
{
    for (const ManagerCase& c : managers())
    {
        SettingsDir dir;
        UserLogWindowGuard user;
        EXPECT_TRUE(c.save(getConfigFile(c.fileIndex))) << c.name;
        EXPECT_TRUE(user.window.m_lines.empty()) << c.name;
    }
}

TEST(SettingsSaveFailureTest, AFailureOnAWorkerReachesTheUserOnTheGuiThread)
{
    SettingsDir dir;
    UserLogWindowGuard user;
    ConfigFile* file = SettingsDir::settings();
    breakConfigFolder(Breakage::FolderRemoved);
    // Starts as true, so the check below fails unless the worker really stored its result.
    bool saved = true;
    std::thread worker([&] {
        AudioConfig record;
        saved = ConfigMgrAudio(file).save(&record);
    });
    // Joining first makes it valid to read saved here, and the report has been made by the time
    // the window is examined.
    worker.join();
    EXPECT_FALSE(saved);
    // The window belongs to the GUI thread: nothing may reach it from the worker itself.
    EXPECT_TRUE(user.window.m_lines.empty());
    // Pumping events lets the waiting message through, for at most 2000 ms.
    ASSERT_TRUE(EventPump::until([&] { return user.window.m_lines.size() == 1; }, 2000));
    EXPECT_TRUE(user.window.m_lines[0].second.Contains(file->getFilePath()));
}
