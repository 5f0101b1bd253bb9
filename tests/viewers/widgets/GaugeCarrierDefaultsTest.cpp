/*
 * Checks what the simpler carriers do with the hooks a docked carrier acts on, and what managers
 * report before anything is loaded. Widgets are built through a carrier's own AddGauge, so the
 * carrier's map is filled on the normal path. An embedded panel ignores group commands, whereas a
 * frame with a single gauge passes them on. Managers start with neutral values, and a store
 * without a database throws when asked for groups or transactions.
 */
#include "viewers/widgets/GaugeCarrierBase.h"

#include "foundation/common/GroupManagerException.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeCarrierPanel.h"

#include "GaugeGroupStoreFixture.h"

#include <wx/weakref.h>

#include <memory>

namespace
{
using GroupStore::MemberWidget;

class GaugeCarrierDefaultsTest : public GroupStore::Fixture
{
protected:
    // One member widget built in the carrier through the factories, as the manager does it.
    static MemberWidget* addWidget(GaugeCarrierBase& carrier)
    {
        GaugeProperties properties;
        properties.type = 1;
        properties.x = 0;
        properties.y = 0;
        properties.width = 40;
        properties.height = 40;
        // The cast gives null if the factory made another class or nothing at all, so callers
        // assert on the result before using it.
        return dynamic_cast<MemberWidget*>(carrier.AddGauge(properties));
    }
    static wxVariantHash command(const char* cmd)
    {
        wxVariantHash values;
        values["cmd"] = wxString(cmd);
        return values;
    }
};
} // namespace

TEST_F(GaugeCarrierDefaultsTest, APanelKeepsTheEmptyHooksAndAFramePassesCommandsToItsOneWidget)
{
    auto* panel = new GaugeCarrierPanel(docking, &context, wxID_ANY, "embedded");
    MemberWidget* embedded = addWidget(*panel);
    ASSERT_NE(embedded, nullptr);
    // onGroupCommand() takes a non-const reference and cannot bind to a temporary. The same
    // variable serves the panel and the frame.
    wxVariantHash move = command("move");
    panel->onGroupCommand(move);
    panel->setEditMode(true);
    GaugeProperties added;
    panel->onWidgetAdded(added);
    EXPECT_TRUE(embedded->commands.empty());
    EXPECT_TRUE(embedded->IsShown());
    EXPECT_EQ(panel->getIDtoControls().size(), 1u);

    auto* frame = new GaugeCarrierFrame(nullptr, wxID_ANY, "one", &context);
    MemberWidget* single = addWidget(*frame);
    ASSERT_NE(single, nullptr);
    frame->onGroupCommand(move);
    EXPECT_EQ(single->commands, std::vector<wxString>{"move"});
    // The frame has no parent, so nothing else would take it down.
    frame->Destroy();
    panel->Destroy();
    EventPump::forMs(10);
}

TEST_F(GaugeCarrierDefaultsTest, ASingleGaugeFrameKeepsItsGaugeAndGoesAsAWholeLater)
{
    auto* frame = new GaugeCarrierFrame(nullptr, wxID_ANY, "one", &context);
    frame->Show();
    MemberWidget* single = addWidget(*frame);
    ASSERT_NE(single, nullptr);
    // Removal is asked for with true, yet the entry stays and the gauge remains visible and
    // active: this frame does not exist without its gauge.
    frame->CloseGauge(single->GetId(), true);
    EXPECT_EQ(frame->getIDtoControls().size(), 1u);
    EXPECT_TRUE(single->IsShown());
    EXPECT_EQ(frame->getActiveWidget(), single);

    // The weak reference turns null when the window is destroyed, so it can be tested where a
    // plain pointer would dangle.
    wxWeakRef<wxWindow> alive(frame);
    frame->CloseCarrier();
    EXPECT_NE(alive.get(), nullptr) << "destroyed once the events have run, not inside the call";
    EXPECT_TRUE(EventPump::until([&] { return alive.get() == nullptr; }, 3000));
}

TEST_F(GaugeCarrierDefaultsTest, TheManagersStateReadsOffUntilItIsSet)
{
    GaugeGroupManager plain;
    EXPECT_FALSE(plain.isEditMode());
    EXPECT_EQ(plain.getFocusWidgetId(), -1);
    plain.setEditMode(true);
    EXPECT_TRUE(plain.isEditMode());

    EXPECT_TRUE(manager->getDatabaseName().empty());
    EXPECT_TRUE(manager->getGroupsDatabaseName().empty());
    EXPECT_FALSE(manager->isEditMode());
    EXPECT_EQ(manager->getFocusWidgetId(), -1);
    // The row is written before open(), and both database names are empty until then.
    gaugesSql("INSERT INTO gauges (id, name, type, x, y, width, height, group_id) VALUES "
              "(1, 'rpm', 'Digital', 0, 0, 40, 40, 1);");
    open();
    EXPECT_EQ(manager->getDatabaseName(), gaugesFile);
    EXPECT_EQ(manager->getGroupsDatabaseName(), groupsFile);
    manager->setFocusGauge("Race", 1, 4321);
    // The result is the window id passed last, 4321, and not the gauge's id 1.
    EXPECT_EQ(manager->getFocusWidgetId(), 4321);
}

TEST_F(GaugeCarrierDefaultsTest, TheStoreMadeByClassNameIsEmptyAndAttachedToNothing)
{
    // wxWidgets looks the class up by its name and calls the default constructor; an unknown name
    // gives null, which the assertion catches. The smart pointer owns the object, and store is
    // only a typed view of it.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("GaugeGroupManagerSQL"));
    auto* store = dynamic_cast<GaugeGroupManagerSQL*>(made.get());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsKindOf(wxCLASSINFO(GaugeGroupManager)));
    EXPECT_EQ(store->getMainFrame(), nullptr);
    EXPECT_EQ(store->getGroupMenu(), nullptr);
    EXPECT_EQ(store->getToolbarSender(), nullptr);
    EXPECT_EQ(store->getContext(), nullptr);
    EXPECT_FALSE(store->isDatabaseOpen());
    EXPECT_TRUE(store->getDatabaseName().empty());
    EXPECT_TRUE(store->getGroupsDatabaseName().empty());
    EXPECT_TRUE(store->getGroups().empty());
    EXPECT_TRUE(store->getOpenGroups().empty());
    EXPECT_TRUE(store->getCurrentGroup().empty());
    EXPECT_FALSE(store->isEditMode());
    EXPECT_EQ(store->getFocusWidgetId(), -1);
    EXPECT_FALSE(store->isFocusTimerRunning());
    // A ratio of 1.0 leaves sizes unscaled, where 0 would wipe them out in a multiplication.
    EXPECT_DOUBLE_EQ(store->getDisplayRefRatio(), 1.0);
    // Asked for what only a database holds, it says so instead of guessing.
    EXPECT_THROW(store->showGroup("Race"), GroupManagerException);
    EXPECT_THROW(store->beginTransaction(), GroupManagerException);
}
