/*
 * Checks the defaults of URLDesc, its copying and comparison, and its use as the payload of a
 * wxVariant through URLDescVariantData.
 */
#include "common/URLDesc.h"

#include <gtest/gtest.h>

#include <memory>

TEST(URLDescTest, HostAloneLeavesTheProxyOff)
{
    const URLDesc desc("files.example.invalid");
    EXPECT_EQ(desc.m_host, "files.example.invalid");
    EXPECT_TRUE(desc.m_user.empty());
    EXPECT_TRUE(desc.m_password.empty());
    EXPECT_FALSE(desc.m_useProxy);
    EXPECT_TRUE(desc.m_proxyHost.empty());
    EXPECT_EQ(desc.m_proxyPort, -1);

    // wxWidgets builds the object from its registered class name and gives null for an unknown
    // one. The caller owns the result, hence the unique_ptr.
    std::unique_ptr<wxObject> created(wxCreateDynamicObject("URLDesc"));
    auto* byName = dynamic_cast<URLDesc*>(created.get());
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(byName->m_host.empty());
    EXPECT_EQ(byName->m_proxyPort, -1);
}

TEST(URLDescTest, CopiesEveryMemberAndTravelsInAVariant)
{
    URLDesc desc("h");
    desc.m_user = "u";
    desc.m_password = "p";
    desc.m_useProxy = true;
    desc.m_proxyHost = "ph";
    desc.m_proxyUser = "pu";
    desc.m_proxyPassword = "pp";
    desc.m_proxyPort = 3128;
    const URLDesc copy(desc);
    EXPECT_TRUE(copy == desc);

    wxVariant a;
    // The variant takes over the new data object, so the test must not delete it.
    a.SetData(new URLDescVariantData(desc));
    wxVariant b;
    b.SetData(new URLDescVariantData(copy));
    EXPECT_EQ(a.GetType(), "URLDesc");
    // The two variants hold separate data objects, so equality here has to come from the contents.
    EXPECT_TRUE(a == b);
    wxVariant other;
    other.SetData(new URLDescVariantData(URLDesc("elsewhere")));
    EXPECT_FALSE(a == other);
    EXPECT_EQ(a.MakeString(), "");
}
