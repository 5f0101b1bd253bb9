/*
 * Types keys at a shown graph and checks that each bound key flips its flag. The fixture puts a
 * hot-key tree and an input in place before the graph is built, and the test then sends keys by
 * name through CanvasProbes. A request count taken between construction and the first key shows
 * that handling keys asks for no further database.
 */
#include "viewers/gauges/QuorGraphWidgetAgg.h"

#include "viewers/widgets/GaugeWidgetFixture.h"
#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "support/EventPump.h"
#include "support/FreshHotKeyTree.h"
#include "support/InputOfId.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class KeysXInput : public InputOfId
{
public:
    KeysXInput() { id = 4; }
};

// A graph on screen in a tree with the installed hot-key databases, typed at through X.
class GraphKeysXTest : public GaugeWidgetFixture
{
protected:
    void SetUp() override
    {
        GaugeWidgetFixture::SetUp();
        m_manager.setInput(&m_input);
        addTheme("lab", false);
        m_hotKeys = std::make_unique<FreshHotKeyTree>();
    }
    void TearDown() override
    {
        // The base is torn down while the input and the tree still exist. The manager then lets go
        // of m_input, a member that dies with the fixture.
        GaugeWidgetFixture::TearDown();
        m_manager.setInput(nullptr);
        m_hotKeys.reset();
    }

    KeysXInput m_input;
    std::unique_ptr<FreshHotKeyTree> m_hotKeys;
};
} // namespace

TEST_F(GraphKeysXTest, TypedKeysRunTheInstalledProfilesCommandsWithoutOpeningADatabase)
{
    GaugeProperties r = record(350, 240, 3, "lab");
    auto* graph = bind(new QuorGraphWidgetAgg(m_frame, wxID_ANY, &m_groups, m_descriptors, r));
    graph->SetSize(350, 240);
    graph->updateWidget();
    ASSERT_FALSE(graph->getHotKeyManager()->getHotKeyDbFile().empty()) << "read from the databases";
    ASSERT_TRUE(CanvasProbes::focusFrame(m_frame));
    graph->SetFocus();
    EventPump::forMs(50);

    const unsigned long requests = wxHotKeyManager::databaseRequests();
    const struct
    {
        const char* key;
        bool (QuorGraphWidgetAgg::*flag)() const;
    } cases[] = {
        {"F1", &QuorGraphWidgetAgg::isHelpShown},
        {"l", &QuorGraphWidgetAgg::isShowLines},
        {"v", &QuorGraphWidgetAgg::isShowLinesValues},
        {"m", &QuorGraphWidgetAgg::isShowMarker},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        const bool before = (graph->*c.flag)();
        ASSERT_TRUE(CanvasProbes::key(c.key));
        // The key arrives as an event through X, so the flag is polled for up to 2 s. Comparing
        // with the earlier value makes the check independent of each flag's default.
        EXPECT_TRUE(EventPump::until([&] { return (graph->*c.flag)() != before; }, 2000));
    }
    // A key the profile does not bind changes none of them.
    const bool help = graph->isHelpShown();
    ASSERT_TRUE(CanvasProbes::key("KP_5"));
    // That nothing happens cannot be polled for, hence a fixed wait.
    EventPump::forMs(100);
    EXPECT_EQ(graph->isHelpShown(), help);
    EXPECT_EQ(wxHotKeyManager::databaseRequests(), requests);
}
