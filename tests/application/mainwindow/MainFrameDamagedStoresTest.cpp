// Every store a used writable tree holds, damaged before the main window starts: as random
// bytes, cut in half, and as a database of another program. The window comes up with what the
// program ships, each damaged file is kept aside byte for byte, the user sees one notice per
// file, and the next start finds nothing to say.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/gaugestores/QuorFlagDesc.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "foundation/sqlite/SQLiteRegistry.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "support/DamagedStoreBytes.h"
#include "support/SetAsideCopies.h"
#include "support/ShippedGroupsK5Window.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace
{
// A damage done to every store at once: the bytes each store's file gets, from its good ones.
struct Damage
{
    const char* name;
    std::function<std::string(const wxString& path)> bytesFor;
};

std::string randomBytes(const wxString&)
{
    return DamagedStoreBytes::random(4096, 4711);
}

// The notices on screen that tell of this file.
int noticesNaming(const wxString& path)
{
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* info = dynamic_cast<InfoWindow*>(window);
        if (info && !info->isClosing() && info->getMessageText() &&
            info->getMessage().StartsWith("The database " + path + " could not be read"))
            ++count;
    }
    return count;
}

bool readsWhole(const wxString& path)
{
    try
    {
        wxSQLite3Database db;
        db.Open(path);
        wxSQLite3ResultSet rows = db.ExecuteQuery("PRAGMA quick_check(1);");
        return rows.NextRow() && rows.GetAsString(0) == "ok";
    }
    catch (const wxSQLite3Exception&)
    {
        return false;
    }
}

class MainFrameDamagedStoresTest : public ShippedGroupsK5Window
{
protected:
    // As the program's end: the stores kept open for the whole run are closed too.
    void stop()
    {
        closeWindows();
        frame = nullptr;
        MTConfigData::destroyGlobal();
        RecentQuorFiles::setDatabaseDir("");
        WorkingDirDb::close();
        SQLiteRegistry::closeAll();
    }
    static wxString configFile(const char* name) { return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + name; }

    NameTheEcuHook naming;
};

// One store of a used tree: its file and what the window shows of it once it starts afresh;
// stores the window only keeps (no shipped content) are checked by reading whole.
struct Store
{
    wxString path;
    std::function<bool(MainFrame*)> works;
};
}

TEST_F(MainFrameDamagedStoresTest, EveryStoreIsSetAsideToldOnceAndStartsFromWhatTheProgramShips)
{
    // A used tree: one start that found the ECU made every store a start makes.
    startOnline();
    stop();

    auto descriptors = [](MainFrame*) {
        GaugeDescManager* manager = GaugeDescManager::getInstance();
        return manager && !manager->getDescriptors()->empty() && manager->getSymbolTitle("rpm") == "Engine speed";
    };
    auto flags = [](MainFrame*) {
        GaugeDescManager* manager = GaugeDescManager::getInstance();
        return manager && manager->getFlagDescManager()->getFlagDesc("isRunning")->properties["title"].GetString() ==
                              "Engine";
    };
    auto toolBars = [](MainFrame* window) { return !window->getFrameLayoutHandler()->getToolBars().empty(); };
    auto groups = [](MainFrame* window) { return window->getGaugeGroupManager()->isGroupShown("Engine"); };
    auto kept = [](MainFrame*) { return true; };
    // The log graph's keys as the installed profile has them.
    auto graphKeys = [](MainFrame*) {
        return wxHotKeyManager(wxString("MultiValueGraph")).GetKeyStringsBySymbol("MG_HELP") == "F1, H";
    };
    auto hotKeyFile = [](const char* name) { return DirHelper::getDir(DirHelper::DIR_HOTKEYS, true) + name; };
    const std::vector<Store> stores = {
        {configFile("GaugeDesc.s3db"), descriptors},
        {configFile("QuorFlags.s3db"), flags},
        {configFile("ToolbarLayout-k5.s3db"), toolBars},
        {configFile("k5groups.db"), groups},
        {configFile("gauges-1280x1024.db"), groups},
        {configFile("GaugesSettings.db"), kept},
        {configFile("ColsGaugeDesc.db"), kept},
        {configFile("DiffGaugeDesc.db"), kept},
        {configFile("MultiGraphDesc.db"), kept},
        {configFile("MultiGraphTheme.db"), kept},
        {configFile("recentfiles.db"), kept},
        {configFile("dialogLayout.db"), kept},
        {configFile("workingdirs.db"), kept},
        {DirHelper::getDir(12, true) + "errorreports/reports.db", kept},
        {hotKeyFile("targets.db"), graphKeys},
        {hotKeyFile("profiles.db"), graphKeys},
        {hotKeyFile("MultiValueGraph_events.db"), graphKeys},
        {hotKeyFile("MultiValueGraph_Default.db"), graphKeys},
    };
    // Any store a later start makes is in the table too.
    {
        wxArrayString found;
        wxDir::GetAllFiles(writable.path(), &found, "*.db", wxDIR_FILES | wxDIR_DIRS);
        wxDir::GetAllFiles(writable.path(), &found, "*.s3db", wxDIR_FILES | wxDIR_DIRS);
        for (const wxString& file : found)
            EXPECT_TRUE(std::any_of(stores.begin(), stores.end(),
                                    [&](const Store& s) { return wxFileName(s.path).SameAs(wxFileName(file)); }))
                << file << " is not in the table";
    }
    std::map<wxString, std::string> good;
    for (const Store& store : stores)
    {
        ASSERT_TRUE(wxFileExists(store.path)) << store.path << " is not made by a start";
        good[store.path] = TempDir::readText(store.path);
    }

    const Damage damages[] = {
        {"random bytes", randomBytes},
        {"cut in half", DamagedStoreBytes::grownAndCutInHalf},
        {"a database of another program", DamagedStoreBytes::foreignDatabase},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        std::map<wxString, std::string> damaged;
        std::map<wxString, std::set<wxString>> copiesBefore;
        for (const Store& store : stores)
        {
            TempDir::writeText(store.path, good[store.path]);
            damaged[store.path] = damage.bytesFor(store.path);
            TempDir::writeText(store.path, damaged[store.path]);
            copiesBefore[store.path] = SetAsideCopies::setOf(store.path);
        }

        startOnline();
        // The notices come once the window is up.
        EventPump::until(
            [&] {
                return std::all_of(stores.begin(), stores.end(),
                                   [](const Store& s) { return noticesNaming(s.path) > 0; });
            },
            5000);
        for (const Store& store : stores)
        {
            SCOPED_TRACE(store.path.ToStdString());
            std::set<wxString> added = SetAsideCopies::setOf(store.path);
            for (const wxString& old : copiesBefore[store.path])
                added.erase(old);
            ASSERT_EQ(added.size(), 1u);
            EXPECT_TRUE(TempDir::readText(*added.begin()) == damaged[store.path]) << "the copy holds the damaged bytes";
            EXPECT_TRUE(readsWhole(store.path));
            EXPECT_TRUE(store.works(frame.get()));
            EXPECT_EQ(noticesNaming(store.path), 1);
        }
        EXPECT_TRUE(naming.unexpected.empty()) << naming.unexpected.front();
        stop();

        // The fresh stores are sound: the next start sets nothing aside and tells nothing.
        std::map<wxString, std::set<wxString>> copiesNow;
        for (const Store& store : stores)
            copiesNow[store.path] = SetAsideCopies::setOf(store.path);
        startOnline();
        EventPump::forMs(500);
        for (const Store& store : stores)
        {
            EXPECT_EQ(SetAsideCopies::setOf(store.path), copiesNow[store.path]) << store.path;
            EXPECT_EQ(noticesNaming(store.path), 0) << store.path;
        }
        stop();
    }
}
