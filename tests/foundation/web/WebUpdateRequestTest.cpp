#include "foundation/web/WebUpdateRequest.h"

#include "foundation/common/URLDesc.h"
#include "foundation/web/WebTransferSetup.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <cstring>
#include <string>

TEST(WebUpdateRequestTest, EveryResultCodeHasItsTextAndUnknownOnesNone)
{
    const struct
    {
        int code;
        const char* text;
    } cases[] = {
        {0, "Response is OK"},
        {1, "No response from the server. Maybe you are not connected to the internet or the server is not "
            "available."},
        {2, "Response is empty."},
        {3, "Bad response from the server."},
        {4, "Bad response header"},
        {5, "The downloaded file cannot be saved."},
        {7, ""},
        {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getResponseText(c.code), c.text) << c.code;
}

TEST(WebUpdateRequestTest, FileNameIsTheFirstValidQuotedNameInTheHeaders)
{
    const struct
    {
        const char* headers;
        const char* name;
    } cases[] = {
        {"Content-Disposition: attachment; filename=\"k5_fw_1.4.0.zip\"\r\n", "k5_fw_1.4.0.zip"},
        {"Content-Disposition: attachment; filename=\"ab\"\r\n", "ab"},
        {"Content-Disposition: attachment; filename=\"a\"\r\n", ""},
        {"Content-Disposition: attachment; filename=\"bad name.zip\"\r\n", ""},
        {"Content-Disposition: attachment; filename=\"../x.zip\"\r\n", ""},
        {"Content-Disposition: attachment; filename=\"..\"\r\n", ""},
        {"Content-Disposition: attachment; filename=\"....\"\r\n", ""},
        {"Content-Disposition: attachment; filename=k5.zip\r\n", ""},
        {"Content-Disposition: attachment; FILENAME=\"k5.zip\"\r\n", ""},
        {"Content-Disposition: attachment; filename=\"k5.zip\r\n", ""},
        {"Content-Type: text/plain\r\n", ""},
        // A refused name does not hide a valid one further on, and the first valid one wins.
        {"X: filename=\"..\"\r\nContent-Disposition: attachment; filename=\"boot-1.hex\"\r\n", "boot-1.hex"},
        {"Location: /b\r\nX: filename=\"first.zip\"\r\nY: filename=\"second.zip\"\r\n", "first.zip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findHeaderFileName(c.headers), c.name) << c.headers;
}

TEST(WebUpdateRequestTest, HeaderCollectorJoinsBlocksAsAsciiAndTakesEveryByte)
{
    wxString buffer;
    char first[] = "HTTP/1.1 200 OK\r\n";
    char second[] = "Content-Disposition: attachment; filename=\"fw.zip\"\r\n";
    EXPECT_EQ(onHeaderData(first, 1, std::strlen(first), &buffer), std::strlen(first));
    EXPECT_EQ(onHeaderData(second, 1, std::strlen(second), &buffer), std::strlen(second));
    EXPECT_EQ(buffer, wxString(first) + second);
    EXPECT_EQ(findHeaderFileName(buffer), "fw.zip");

    char block[] = "abcd";
    EXPECT_EQ(onHeaderData(block, 2, 2, nullptr), 4u);

    char high[] = "X: \xe9t\xe9\r\n";
    wxString collected;
    EXPECT_EQ(onHeaderData(high, 1, std::strlen(high), &collected), std::strlen(high));
    for (const wxUniChar c : collected)
        EXPECT_LT(c.GetValue(), 128u);
}

TEST(WebUpdateRequestTest, QueryPartsArePercentEncodedAndPlainTextStays)
{
    const struct
    {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"1.4.0", "1.4.0"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"AB CD", "AB%20CD"},
        {"a&b=c", "a%26b%3Dc"},
        {"x+y/z?#%", "x%2By%2Fz%3F%23%25"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeUrlComponent(c.text), c.encoded) << c.text;
    EXPECT_EQ(encodeUrlComponent(wxString::FromUTF8("\xc3\xa9")), "%C3%A9");

    wxVariantHash params;
    params["version"] = "1.4.0";
    params["is16"] = 1L;
    wxString expected;
    for (const auto& entry : params)
        expected += entry.first + "=" + (entry.first == "version" ? "1.4.0" : "1") + "&";
    EXPECT_EQ(joinQueryParameters(params), expected);
    EXPECT_EQ(joinQueryParameters(wxVariantHash()), "");
}

TEST(WebUpdateRequestTest, UserAgentNamesTheVersionBuildDateAndSystem)
{
    EXPECT_EQ(makeUserAgent(), "QuorTune 0.20.46 (2011.05.27) " + wxGetOsDescription());
}

TEST(WebUpdateRequestTest, AnswersMapToResultCodes)
{
    const wxString named = "Content-Disposition: attachment; filename=\"fw.zip\"\r\n";
    const struct
    {
        long status;
        bool complete;
        size_t size;
        bool file;
        const char* headers;
        int code;
    } cases[] = {
        {0, false, 0, false, "", 1},
        {0, false, 10, true, "", 1},
        {200, true, 0, false, "", 2},
        {200, true, 1, true, "", 2},
        {200, true, 2, false, "", 0},
        {200, true, 10, true, "", 4},
        {200, true, 10, true, "Content-Disposition: attachment; filename=\"f\"\r\n", 4},
        {200, false, 10, false, "", 3},
        {200, false, 10, true, "Content-Disposition: attachment; filename=\"fw.zip\"\r\n", 3},
        {404, true, 12, false, "", 3},
        {500, true, 12, true, "", 3},
        {500, true, 1, true, "", 2},
        {302, true, 5, true, "Content-Disposition: attachment; filename=\"fw.zip\"\r\n", 3},
    };
    for (const auto& c : cases)
    {
        wxString name;
        EXPECT_EQ(classifyWebAnswer(c.status, c.complete, c.size, c.file, c.headers, &name), c.code)
            << c.status << " " << c.size << " " << c.headers;
    }
    wxString name;
    EXPECT_EQ(classifyWebAnswer(200, true, 10, true, named, &name), 0);
    EXPECT_EQ(name, "fw.zip");
}

TEST(WebUpdateRequestTest, LogDescriptionNeverHoldsAPassword)
{
    URLDesc desc("http://user:urlsecret@host.example/a%20b.zip");
    desc.m_username = "alice";
    desc.m_password = "serverpw";
    desc.m_isUseProxy = true;
    desc.m_proxyHost = "proxy.example";
    desc.m_proxyUsername = "bob";
    desc.m_proxyPassword = "proxypw";
    desc.m_proxyPort = 3128;
    const wxString text = describeForLog(desc);
    EXPECT_EQ(text, "Host=http://host.example/a%20b.zip,Username=alice,IsUseProxy=1,"
                    "ProxyHost=proxy.example,ProxyUsername=bob,ProxyPort=3128");
    desc.m_proxyHost = "http://bob:proxysecret@proxy.example";
    EXPECT_FALSE(describeForLog(desc).Contains("proxysecret")) << describeForLog(desc);
    EXPECT_EQ(describeForLog(URLDesc("http://h/x")), "Host=http://h/x,IsUseProxy=0");
}
