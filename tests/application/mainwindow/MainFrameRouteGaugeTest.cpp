#include "application/mainwindow/MainFrame.h"

#include "toolkit/bitmapcanvas/bcLabel.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/maps/MapTileManager.h"
#include "ecudata/realtime/LogHistoryBase.h"
#include "viewers/gpsgauges/GPSCompassGauge.h"
#include "viewers/gpsgauges/GPSRouteGauge.h"

#include "support/EventPump.h"
#include "support/FreshHotKeyTree.h"
#include "support/StoredGroupsMainFrameTest.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>

namespace
{
// The real main window showing a stored group with a map gauge and a compass, as the user
// opens the group; both come from the window's widget factory.
class MainFrameRouteGaugeTest : public StoredGroupsMainFrameTest
{
protected:
    MainFrameRouteGaugeTest()
    {
        showOver("('Race', 'Ctrl+F5')", "INSERT INTO gauges (id, name, type, x, y, width, height, group_id) VALUES "
                                        "(7, 'latitudeDec', 'GPS route', 10, 10, 420, 300, 1), "
                                        "(8, 'course', 'Compass', 440, 10, 100, 100, 1);");
    }

    // The installed hot keys, as an install puts them beside the settings; before the window.
    FreshHotKeyTree hotKeys;

    template <class Gauge>
    Gauge* shown()
    {
        GaugeCarrierAuiMDIChildFrame* carrier = page("Race");
        if (carrier == nullptr)
            return nullptr;
        for (const auto& held : carrier->getIDtoControls())
            if (auto* gauge = dynamic_cast<Gauge*>(held.second))
                return gauge;
        return nullptr;
    }
};
} // namespace

TEST_F(MainFrameRouteGaugeTest, AShownGroupBuildsTheMapOnTheWindowsLogHistoryAndTheCompass)
{
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->openDatabase(gauges, groups));
    ASSERT_EQ(manager->showGroup("Race"), 1);
    GPSRouteGauge* map = shown<GPSRouteGauge>();
    ASSERT_NE(map, nullptr) << "the factory builds the map for the row";
    auto* history = static_cast<LogHistoryBase*>(QuorContextHelper::getObject("LogHistoryBase"));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(map->getLogHistory(), history);
    EXPECT_TRUE(map->isInitialised());
    // Without a track the configured default place; the shipped tree has no map services.
    EXPECT_EQ(map->zoom(), 10);
    EXPECT_EQ(map->trackSize(), 0u);
    EXPECT_NE(map->tileManager()->errorImage(404), nullptr);
    EXPECT_TRUE(map->serverButtons().empty());
    // And it says so over the white map area.
    {
        wxBitmap bitmap(map->GetClientSize());
        wxMemoryDC dc(bitmap);
        map->render(dc);
    }
    EXPECT_EQ(map->noMapReason(), "No map: no map service is set up (config/maps.xml)");

    // The help key of the built-in profile is the main window's Help Topics key, which wins: the
    // map leaves it to the window and its help panel stays out.
    wxKeyEvent help(wxEVT_KEY_DOWN);
    help.m_keyCode = WXK_F1;
    help.SetEventObject(map);
    map->GetEventHandler()->ProcessEvent(help);
    EXPECT_TRUE(help.GetSkipped());
    EventPump::forMs(300);
    EXPECT_EQ(map->helpPanel()->getFadeLevel(), 0);

    GPSCompassGauge* compass = shown<GPSCompassGauge>();
    ASSERT_NE(compass, nullptr) << "and a compass for the other";
    EXPECT_DOUBLE_EQ(compass->getHeading(), 0.0);
    // Kept at the card's proportions (100 x 120), at whatever scale the page shows its layout.
    EXPECT_NEAR(static_cast<double>(compass->GetSize().x) / compass->GetSize().y, 100.0 / 120.0, 0.01);
}
