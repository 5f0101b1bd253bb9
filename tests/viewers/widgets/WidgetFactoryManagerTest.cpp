/*
 * Checks a registry that maps names to widget factories and can itself be found through a context
 * object. Two stub factories serve only as distinguishable addresses: the tests register them
 * under various names and compare the pointers that come back. The second test covers publishing
 * the registry and looking it up by class.
 */
#include "viewers/widgets/WidgetFactoryManager.h"

#include "foundation/common/QuorContext.h"
#include "viewers/widgets/WidgetFactoryBase.h"

#include <gtest/gtest.h>

namespace
{
// Factories that build nothing; what matters is which one the registry hands out.
class FirstFactory : public WidgetFactoryBase
{
public:
    using WidgetFactoryBase::WidgetFactoryBase;
    QuorControlBase* CreateWidget(GaugeProperties&, GaugeCarrierBaseDesc*) override { return nullptr; }
    // Gives the class its run-time name, the key under which the registry files a factory
    // registered without an explicit name.
    wxDECLARE_DYNAMIC_CLASS(FirstFactory);
};
wxIMPLEMENT_DYNAMIC_CLASS(FirstFactory, WidgetFactoryBase);

class SecondFactory : public WidgetFactoryBase
{
public:
    using WidgetFactoryBase::WidgetFactoryBase;
    QuorControlBase* CreateWidget(GaugeProperties&, GaugeCarrierBaseDesc*) override { return nullptr; }
    wxDECLARE_DYNAMIC_CLASS(SecondFactory);
};
wxIMPLEMENT_DYNAMIC_CLASS(SecondFactory, WidgetFactoryBase);
} // namespace

TEST(WidgetFactoryManagerTest, NamesAreExactAndALaterFactoryReplacesAnEarlierOne)
{
    QuorContext context;
    FirstFactory first(&context);
    SecondFactory second(&context);
    // Declared after the factories and therefore destroyed before them, so the pointers it holds
    // stay valid for its whole life.
    WidgetFactoryManager registry;
    registry.registerFactory(&first);
    EXPECT_EQ(first.getContext(), &context);
    EXPECT_EQ(registry.getFactory("FirstFactory"), &first);

    // Letter case and a trailing space both count. SecondFactory exists as an object but has not
    // been registered yet, so its name finds nothing.
    const struct
    {
        const char* name;
        bool found;
    } lookups[] = {{"FirstFactory", true}, {"firstfactory", false}, {"FIRSTFACTORY", false},
                   {"FirstFactory ", false}, {"", false}, {"SecondFactory", false}};
    for (const auto& lookup : lookups)
    {
        SCOPED_TRACE(lookup.name);
        EXPECT_EQ(registry.getFactory(lookup.name) != nullptr, lookup.found);
    }

    // The given name wins over the factory's class name, and the old entry is replaced, so the
    // count stays at 1.
    registry.registerFactory("FirstFactory", &second);
    EXPECT_EQ(registry.getFactory("FirstFactory"), &second);
    EXPECT_EQ(registry.getFactories().size(), 1u);

    // One name is already present and one is new, so merging changes the first entry and raises
    // the count from 1 to 2.
    WidgetFactoryHash more;
    more["FirstFactory"] = &first;
    more["QuorWidgetBaseFactory"] = &second;
    registry.registerFactories(more);
    EXPECT_EQ(registry.getFactory("FirstFactory"), &first);
    EXPECT_EQ(registry.getFactory("QuorWidgetBaseFactory"), &second);
    EXPECT_EQ(registry.getFactories().size(), 2u);

    // A missing factory registers nothing.
    registry.registerFactory("Empty", nullptr);
    EXPECT_EQ(registry.getFactories().count("Empty"), 0u);
}

TEST(WidgetFactoryManagerTest, PublishedUnderItsClassNameAndFoundOnlyAsARegistry)
{
    QuorContext context;
    EXPECT_EQ(WidgetFactoryManager::fromContext(&context), nullptr);
    WidgetFactoryManager registry;
    registry.publish(&context);
    EXPECT_EQ(context.getObject("WidgetFactoryManager"), &registry);
    EXPECT_EQ(WidgetFactoryManager::fromContext(&context), &registry);

    // Something else under the name is no registry.
    QuorContext other;
    // It is a wxObject like the registry, so the lookup has to check the class and not just that
    // something is stored.
    FirstFactory impostor;
    other.setObject("WidgetFactoryManager", &impostor);
    EXPECT_EQ(WidgetFactoryManager::fromContext(&other), nullptr);
    EXPECT_EQ(WidgetFactoryManager::fromContext(nullptr), nullptr);
    // Dynamic creation, which the registry's class offers, leaves an empty registry.
    wxObject* made = wxCreateDynamicObject("WidgetFactoryManager");
    ASSERT_NE(wxDynamicCast(made, WidgetFactoryManager), nullptr);
    EXPECT_TRUE(static_cast<WidgetFactoryManager*>(made)->getFactories().empty());
    // An object from wxCreateDynamicObject belongs to the caller.
    delete made;
}
