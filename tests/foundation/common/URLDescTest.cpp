#include "foundation/common/URLDesc.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
void expectSameFields(const URLDesc& a, const URLDesc& b)
{
    EXPECT_EQ(a.m_host, b.m_host);
    EXPECT_EQ(a.m_username, b.m_username);
    EXPECT_EQ(a.m_password, b.m_password);
    EXPECT_EQ(a.m_isUseProxy, b.m_isUseProxy);
    EXPECT_EQ(a.m_proxyHost, b.m_proxyHost);
    EXPECT_EQ(a.m_proxyUsername, b.m_proxyUsername);
    EXPECT_EQ(a.m_proxyPassword, b.m_proxyPassword);
    EXPECT_EQ(a.m_proxyPort, b.m_proxyPort);
}

URLDesc fullRecord()
{
    URLDesc d("http://example.com/file?id=1");
    d.m_username = "user";
    d.m_password = "secret";
    d.m_isUseProxy = true;
    d.m_proxyHost = "proxy";
    d.m_proxyUsername = "puser";
    d.m_proxyPassword = "psecret";
    d.m_proxyPort = 8080;
    return d;
}
}

TEST(URLDescTest, DefaultRecordShowsOnlyHostAndProxyFlag)
{
    EXPECT_EQ(URLDesc().toString(false), "Host=,IsUseProxy=0");
}

TEST(URLDescTest, IncludeEmptyShowsAllEightEntriesInOrder)
{
    EXPECT_EQ(URLDesc().toString(true),
              "Host=,Username=,Password=,IsUseProxy=0,ProxyHost=,ProxyUsername=,ProxyPassword=,"
              "ProxyPort=-1");
}

TEST(URLDescTest, PortEntryNeedsAPositivePort)
{
    const struct
    {
        int port;
        bool shown;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {8080, true}};
    for (const auto& c : cases)
    {
        URLDesc d;
        d.m_proxyPort = c.port;
        const wxString expected = wxString::Format(",ProxyPort=%i", c.port);
        EXPECT_EQ(d.toString(false).Contains(expected), c.shown) << c.port;
        EXPECT_TRUE(d.toString(true).Contains(expected)) << c.port;
    }
}

TEST(URLDescTest, PasswordsAreMaskedWithoutRevealingTheirLength)
{
    URLDesc shortPasswords;
    shortPasswords.m_password = "a";
    shortPasswords.m_proxyPassword = "b";
    URLDesc longPasswords;
    longPasswords.m_password = "a-much-longer-password";
    longPasswords.m_proxyPassword = "another-long-one";

    const wxString text = shortPasswords.toString(false);
    EXPECT_EQ(text, longPasswords.toString(false));
    EXPECT_TRUE(text.StartsWith("Host=,Password=")) << text;
    EXPECT_TRUE(text.Contains(",IsUseProxy=0,ProxyPassword=")) << text;
    EXPECT_FALSE(text.EndsWith("=")) << "a set password must not look unset";

    const wxString full = fullRecord().toString(true);
    EXPECT_FALSE(full.Contains("secret")) << full;
    EXPECT_TRUE(full.Contains("Username=user")) << full;
    EXPECT_TRUE(full.Contains("ProxyUsername=puser")) << full;
}

TEST(URLDescTest, CredentialsInsideTheAddressAreLeftOut)
{
    const struct
    {
        const char* host;
        const char* shown;
    } cases[] = {
        {"http://example.com/a?b=c", "http://example.com/a?b=c"},
        {"http://user@example.com/", "http://example.com/"},
        {"ftp://user:secret@example.com/file", "ftp://example.com/file"},
        {"https://user:p@ss:w@example.com:8080/x?y=z", "https://example.com:8080/x?y=z"},
        {"http://user:@example.com", "http://example.com"},
        {"http://example.com/path?mail=a:b@c", "http://example.com/path?mail=a:b@c"},
        {"not a url", "not a url"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(URLDesc(c.host).toString(false), wxString("Host=") + c.shown + ",IsUseProxy=0") << c.host;
}

TEST(URLDescTest, ProxyFlagAloneLeavesEmptyProxyEntriesOut)
{
    URLDesc d;
    d.m_isUseProxy = true;
    EXPECT_EQ(d.toString(false), "Host=,IsUseProxy=1");
}

TEST(URLDescTest, CreatedByClassNameIsADefaultRecord)
{
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("URLDesc"));
    auto* desc = dynamic_cast<URLDesc*>(object.get());
    ASSERT_NE(desc, nullptr);
    expectSameFields(*desc, URLDesc());
    EXPECT_EQ(desc->m_proxyPort, -1);
    EXPECT_FALSE(desc->m_isUseProxy);
}

TEST(URLDescTest, CopiesAreIndependent)
{
    URLDesc source = fullRecord();
    URLDesc copy(source);
    copy.m_host = "other";
    copy.m_proxyPort = 1;
    EXPECT_EQ(source.m_host, "http://example.com/file?id=1");
    EXPECT_EQ(source.m_proxyPort, 8080);
    URLDesc assigned;
    assigned = source;
    expectSameFields(assigned, source);
}

TEST(URLDescTest, VariantRoundTripKeepsEveryFieldAndItsOwnCopy)
{
    wxVariant variant;
    variant << fullRecord();
    EXPECT_EQ(variant.GetType(), "URLDesc");

    URLDesc back;
    back << variant;
    expectSameFields(back, fullRecord());

    back.m_host = "changed";
    URLDesc again;
    again << variant;
    EXPECT_EQ(again.m_host, fullRecord().m_host);
}

TEST(URLDescTest, VariantWithoutARecordLeavesTheTargetUnchanged)
{
    const wxVariant others[] = {wxVariant(), wxVariant(5L), wxVariant("text")};
    for (const wxVariant& v : others)
    {
        URLDesc target = fullRecord();
        target << v;
        expectSameFields(target, fullRecord());
    }
}

TEST(URLDescTest, VariantsHoldingRecordsCompareEqualWhateverTheirFields)
{
    wxVariant a;
    a << fullRecord();
    wxVariant b;
    b << URLDesc("http://other");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == wxVariant("http://other"));
}

TEST(URLDescTest, PayloadReadsAndWritesNoText)
{
    URLDescVariantData data(fullRecord());
    wxString text = "keep";
    EXPECT_FALSE(data.Write(text));
    EXPECT_FALSE(data.Read(text));
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(data.GetType(), "URLDesc");
    EXPECT_EQ(data.GetValueClassInfo(), wxCLASSINFO(URLDesc));
}

TEST(URLDescTest, ArrayRemovesByIndex)
{
    URLDescArray queue;
    queue.Add(URLDesc("a"));
    queue.Add(URLDesc("b"));
    queue.Add(URLDesc("c"));
    queue.RemoveAt(1);
    ASSERT_EQ(queue.GetCount(), 2u);
    EXPECT_EQ(queue[1].m_host, "c");
    queue.Empty();
    EXPECT_TRUE(queue.IsEmpty());
}
