/*
 * Checks a carrier frame against two small factories that hand back prepared widgets and note what
 * they were asked for. The fixture publishes both factories in its own registry; a test makes a
 * frame on a registry, asks it for a gauge by type number and then reads what the factories and
 * widgets recorded. The widgets belong to the fixture and outlive the frames, so their counters
 * can be read after a frame is gone. Frames are either deleted directly or closed, and closing
 * needs the event loop to run before its outcome can be checked.
 */
#include "widgets/GaugeCarrierFrame.h"

#include "common/QuorContext.h"
#include "widgets/GaugeProperties.h"
#include "widgets/QuorControlBase.h"
#include "widgets/WidgetFactoryBase.h"
#include "widgets/WidgetFactoryManager.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/region.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

namespace
{
// A widget that counts how often it was taken off its live data.
class CountingControl : public QuorControlBase
{
public:
    void unregisterViewer() override { ++unregistered; }
    wxRegion GetShape() override { return wxRegion(); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    void onGroupCommand(wxVariantHash&) override {}
    void applyTheme(const WidgetThemeTable*) override {}
    void storeThemeName(const wxString&) override {}
    int unregistered = 0;
};

// Hands out one prepared widget and remembers which carrier asked.
class HandingFactory : public WidgetFactoryBase
{
public:
    // Keeps a plain pointer and does not delete the widget, which has to outlive the factory's
    // use.
    explicit HandingFactory(QuorControlBase* widget) : m_widget(widget) {}
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override
    {
        // Logged in call order, so a test sees which of the two factories was asked, for what and
        // when.
        askedTypes.push_back(properties.type);
        lastCarrier = carrier;
        return m_widget;
    }
    std::vector<int> askedTypes;
    GaugeCarrierBaseDesc* lastCarrier = nullptr;

private:
    QuorControlBase* m_widget;
};

class GaugeCarrierFrameTest : public ::testing::Test
{
protected:
    GaugeCarrierFrameTest() : gauges(&widget), userGauges(&userWidget)
    {
        factories.registerFactory("QuorWidgetBaseFactory", &gauges);
        factories.registerFactory("UserConfigGaugeFactory", &userGauges);
        // Publishing is what lets a frame find the factories through its registry; on a registry
        // without it AddGauge yields null.
        factories.publish(&context);
    }

    GaugeCarrierFrame* makeFrame(QuorContext* registry)
    {
        // The frame has no parent window that would delete it, so the calling test must delete or
        // close it.
        return new GaugeCarrierFrame(nullptr, wxID_ANY, "carrier", registry);
    }

    // Members go in reverse order of declaration: the manager first, then the factories, then the
    // widgets they point to, and the registry last.
    QuorContext context;
    CountingControl widget;
    CountingControl userWidget;
    HandingFactory gauges;
    HandingFactory userGauges;
    WidgetFactoryManager factories;
};
} // namespace

TEST_F(GaugeCarrierFrameTest, NewFrameIsBlackWithTheFirstOptionAndTheDestructionFlagSet)
{
    GaugeCarrierFrame* frame = makeFrame(&context);
    EXPECT_EQ(frame->GetBackgroundColour(), *wxBLACK);
    EXPECT_TRUE(frame->getCarrierOptionA());
    EXPECT_TRUE(frame->getUnregisterOnDestroy());
    EXPECT_FALSE(frame->isGroupStored());
    EXPECT_EQ(frame->getGraphicsQuality(), 1);
    EXPECT_EQ(frame->m_parentWindow, frame);
    EXPECT_EQ(frame->getContext(), &context);
    delete frame;
}

TEST_F(GaugeCarrierFrameTest, GaugeTypeFourteenComesFromTheUserConfigFactory)
{
    GaugeCarrierFrame* frame = makeFrame(&context);
    const struct
    {
        // 15 and -1 show that 14 is matched exactly and not as the start of a range.
        int type;
        QuorControlBase* expected;
    } cases[] = {{7, &widget}, {0, &widget}, {14, &userWidget}, {15, &widget}, {-1, &widget}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.type);
        GaugeProperties properties;
        properties.type = row.type;
        EXPECT_EQ(frame->AddGauge(properties), row.expected);
        EXPECT_EQ(frame->getActiveWidget(), row.expected);
    }
    EXPECT_EQ(gauges.askedTypes, (std::vector<int>{7, 0, 15, -1}));
    EXPECT_EQ(userGauges.askedTypes, std::vector<int>{14});
    EXPECT_EQ(gauges.lastCarrier, static_cast<GaugeCarrierBaseDesc*>(frame));
    delete frame;
}

TEST_F(GaugeCarrierFrameTest, MissingRegistryManagerOrFactoryBuildsNothing)
{
    QuorContext empty;
    QuorContext onlyOne;
    WidgetFactoryManager partial;
    partial.registerFactory("QuorWidgetBaseFactory", &gauges);
    partial.publish(&onlyOne);
    const struct
    {
        const char* name;
        QuorContext* registry;
        int type;
    } cases[] = {
        {"no registry", nullptr, 7},
        {"no factory manager", &empty, 7},
        {"no user-configuration factory", &onlyOne, 14},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        GaugeCarrierFrame* frame = makeFrame(row.registry);
        GaugeProperties properties;
        properties.type = row.type;
        EXPECT_EQ(frame->AddGauge(properties), nullptr);
        EXPECT_EQ(frame->getActiveWidget(), nullptr);
        delete frame;
    }
    // The type 14 row must not fall back to the general factory, although onlyOne has it
    // registered.
    EXPECT_TRUE(gauges.askedTypes.empty());
}

TEST_F(GaugeCarrierFrameTest, DestructionDetachesTheWidgetOnlyWhenBothFlagsAreSet)
{
    const struct
    {
        bool groupStored;
        bool unregisterOnDestroy;
        int expected;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}, {false, false, 0}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << row.groupStored << row.unregisterOnDestroy);
        // The rows share one widget, so a count left by the row before would be added to this one.
        widget.unregistered = 0;
        GaugeCarrierFrame* frame = makeFrame(&context);
        GaugeProperties properties;
        properties.type = 7;
        // Without an active widget the rows that expect 0 would pass without testing the flags.
        ASSERT_EQ(frame->AddGauge(properties), &widget);
        frame->setGroupStored(row.groupStored);
        frame->setUnregisterOnDestroy(row.unregisterOnDestroy);
        delete frame;
        EXPECT_EQ(widget.unregistered, row.expected);
    }
}

TEST_F(GaugeCarrierFrameTest, ClosingRunsTheDestroyHookOnceAndTellsTheCloseNotification)
{
    GaugeCarrierFrame* frame = makeFrame(&context);
    int hookRuns = 0;
    int notified = 0;
    frame->setDestroyHook([&] { ++hookRuns; });
    frame->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent&) { ++notified; }, GaugeCarrierFrame::kClosedId);
    frame->Show();
    frame->Close(true);
    // The hook runs from the event loop, and it captures locals by reference, so the test waits
    // for it before returning.
    EXPECT_TRUE(EventPump::until([&] { return hookRuns > 0; }));
    // The extra time lets a second run show up; checked at once, a count of 1 could be merely
    // early.
    EventPump::forMs(20);
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(notified, 1);
}
