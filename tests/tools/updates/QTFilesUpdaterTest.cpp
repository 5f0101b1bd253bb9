#include "tools/updates/QTFilesUpdater.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "tools/updates/ManualUpdateWindow.h"

#include "support/EventPump.h"
#include "support/HttpTestServerSetting.h"
#include "support/SettingsDir.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

TEST(QTFilesUpdaterTest, AutomaticChecksOnlyWhenThePolicyAsks)
{
    struct Case
    {
        const char* settings;
        bool manual;
        bool asks;
        // The policy the updater then follows.
        int policy;
    } cases[] = {
        {"", false, false, 0},
        {"", true, true, 1},
        {"[updates]\nupdate=0\n", false, false, 0},
        {"[updates]\nupdate=1\n", false, true, 1},
        {"[updates]\nupdate=2\n", false, true, 2},
        {"[updates]\nupdate=7\n", false, false, 0},
        {"[updates]\nupdate=-1\n", false, false, 0},
        {"[updates]\nupdate=-1\n", true, true, 1},
        // The key that once switched automatic checks on means nothing now.
        {"[environment]\nauto_update_files=1\n", false, false, 0},
    };
    for (const Case& c : cases)
    {
        SettingsDir dir;
        SettingsDir::writeFile(0, c.settings);
        // A loopback port nobody listens on: a request that is made fails at once.
        getConfigFile(0)->write("/updates/updateserver", wxString("http://127.0.0.1:9"));
        allowHttpTestServer();
        QTFilesUpdater updater;
        updater.checkForUpdates(c.manual);
        EXPECT_EQ(updater.isRequesting(), c.asks) << c.settings << c.manual;
        EXPECT_EQ(updater.getPolicy(), c.policy) << c.settings << c.manual;
    }
}

// A check the user asks for tells its states and its outcome in the window "Update files", which
// stays until it is closed; an automatic one tells them in notices that slide away.
TEST(QTFilesUpdaterTest, AManualCheckTellsItsOutcomeInAWindowThatStays)
{
    struct Case
    {
        const char* what;
        bool manual;
        bool testServerAllowed;
        const char* outcome;
    } cases[] = {
        {"a manual check nobody answers", true, true, "No answer from the server"},
        {"a manual check of a plain address", true, false, "is not an https address; it is not used."},
        {"an automatic check nobody answers", false, true, "No answer from the server"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SettingsDir dir;
        SettingsDir::writeFile(0, "[updates]\nupdate=1\n");
        // A loopback port nobody listens on: the request fails at once.
        getConfigFile(0)->write("/updates/updateserver", wxString("http://127.0.0.1:9"));
        if (c.testServerAllowed)
            allowHttpTestServer();
        {
            QTFilesUpdater updater;
            updater.checkForUpdates(c.manual);
            const auto window = [] {
                const std::vector<ManualUpdateWindow*> shown = WindowLookup::topLevelsOf<ManualUpdateWindow>();
                return shown.empty() ? nullptr : shown.front();
            };
            const auto toldInWindow = [&] {
                return window() != nullptr && window()->getMessage().Find(c.outcome) != wxNOT_FOUND;
            };
            const auto toldInNotice = [&] {
                for (wxWindow* top : wxTopLevelWindows)
                    if (auto* notice = dynamic_cast<InfoWindow*>(top);
                        notice != nullptr && notice->getMessage().Find(c.outcome) != wxNOT_FOUND)
                        return true;
                return false;
            };
            EXPECT_TRUE(EventPump::until([&] { return toldInWindow() || toldInNotice(); }, 10000))
                << "nothing told; the window says: " << (window() != nullptr ? window()->getMessage() : wxString("(none)"));
            EXPECT_EQ(toldInWindow(), c.manual);
            EXPECT_EQ(toldInNotice(), !c.manual);
            if (ManualUpdateWindow* shown = window())
            {
                EXPECT_EQ(shown->GetTitle(), "Update files");
                EXPECT_NE(WindowLookup::buttonLabelled(shown, "Close"), nullptr);
                // It stays after the notice would have gone.
                EventPump::forMs(2000);
                EXPECT_TRUE(shown->IsShown());
                shown->Close();
                EXPECT_TRUE(EventPump::until([&] { return window() == nullptr; }, 2000));
            }
        }
        for (wxWindow* top : wxTopLevelWindows)
            if (dynamic_cast<InfoWindow*>(top) != nullptr)
                top->Destroy();
        EventPump::forMs(50);
    }
}

// The window of a check still waiting for its answer goes with the updater, which would never
// finish it: it does not go on saying "Checking".
TEST(QTFilesUpdaterTest, TheWindowOfACheckStillWaitingGoesWithTheUpdater)
{
    SettingsDir dir;
    SettingsDir::writeFile(0, "[updates]\nupdate=1\n");
    getConfigFile(0)->write("/updates/updateserver", wxString("http://127.0.0.1:9"));
    allowHttpTestServer();
    const auto living = [] { return WindowLookup::topLevelsOf<ManualUpdateWindow>(true).size(); };
    {
        QTFilesUpdater updater;
        updater.checkForUpdates(true);
        ASSERT_EQ(living(), 1u);
        EXPECT_EQ(updater.getManualWindow()->getMessage(), "Checking for file updates...");
        EXPECT_TRUE(updater.isRequesting());
    }
    EXPECT_TRUE(EventPump::until([&] { return WindowLookup::topLevelsOf<ManualUpdateWindow>().empty(); }, 2000));
    EXPECT_EQ(living(), 0u);
}
