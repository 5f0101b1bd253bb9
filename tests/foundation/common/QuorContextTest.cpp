#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
class RegisteredThing : public wxObject
{
    wxDECLARE_DYNAMIC_CLASS(RegisteredThing);
};
wxIMPLEMENT_DYNAMIC_CLASS(RegisteredThing, wxObject);

// Declares no class information of its own.
class PlainDerivedThing : public RegisteredThing
{
};
}

TEST(QuorContextTest, SetObjectUsesTheRunTimeClassName)
{
    QuorContext context;
    RegisteredThing thing;
    PlainDerivedThing derived;
    context.setObject(&thing);
    EXPECT_EQ(context.getObject("RegisteredThing"), &thing);

    QuorContext other;
    other.setObject(&derived);
    EXPECT_EQ(other.getObject("RegisteredThing"), &derived);
    EXPECT_EQ(other.getObject("PlainDerivedThing"), nullptr);
}

TEST(QuorContextTest, SecondRegistrationIsLoggedAndWins)
{
    QuorContext context;
    RegisteredThing first, second;
    LogCapture capture;
    context.setObject("GaugeGroupManager", &first);
    EXPECT_TRUE(capture.lines().empty());
    context.setObject("GaugeGroupManager", &second);
    EXPECT_TRUE(capture.contains("QuorContext::setObject() - object is already exist GaugeGroupManager"));
    EXPECT_EQ(context.getObject("GaugeGroupManager"), &second);
}

TEST(QuorContextTest, InitObjectCreatesByClassName)
{
    QuorContext context;
    LogCapture capture;
    wxObject* made = context.initObject("RegisteredThing");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<RegisteredThing*>(made), nullptr);
    EXPECT_EQ(context.getObject("RegisteredThing"), made);

    wxObject* again = context.initObject("RegisteredThing");
    EXPECT_TRUE(capture.contains("QuorContext::initObject() - object is already exist RegisteredThing"));
    EXPECT_EQ(context.getObject("RegisteredThing"), again);

    EXPECT_EQ(context.initObject("NoSuchClass"), nullptr);
    EXPECT_TRUE(capture.contains("QuorContext::initObject: cannot init class: NoSuchClass"));
    EXPECT_EQ(context.getObject("NoSuchClass"), nullptr);
    delete made;
    delete again;
}

TEST(QuorContextTest, LookupIsExactAndSilent)
{
    QuorContext context;
    RegisteredThing thing;
    context.setObject("LogHistoryBase", &thing);
    LogCapture capture;
    EXPECT_EQ(context.getObject("loghistorybase"), nullptr);
    EXPECT_EQ(context.getObject("Missing"), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(QuorContextTest, PrivateRegistryDoesNotTouchTheProgramWideOne)
{
    QuorContext* global = QuorContext::createInstance();
    ASSERT_EQ(QuorContext::getInstance(), global);
    RegisteredThing a, b;
    QuorContext privateContext;
    QuorContextHelper::setObject("RTDataMgrBase", &a);
    privateContext.setObject("RTDataMgrBase", &b);
    EXPECT_EQ(QuorContextHelper::getObject("RTDataMgrBase"), &a);
    EXPECT_EQ(privateContext.getObject("RTDataMgrBase"), &b);

    QuorContextHelper::setObject(&a);
    EXPECT_EQ(QuorContextHelper::getObject("RegisteredThing"), &a);
    wxObject* made = QuorContextHelper::initObject("RegisteredThing");
    EXPECT_EQ(QuorContextHelper::getObject("RegisteredThing"), made);
    delete made;
}
