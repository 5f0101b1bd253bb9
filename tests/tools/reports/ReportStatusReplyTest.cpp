#include "tools/reports/ReportStatusReply.h"

#include <gtest/gtest.h>

#include <string>

// A broken server's bytes beyond Unicode (F4 B1 B1 A4 decodes past U+10FFFF) must be read
// like any other text: a reply that is JSON apart from them keeps its statuses, one that is
// not is refused, and neither reaches a toolkit conversion that asserts.
TEST(ReportStatusReplyTest, BytesBeyondUnicodeAreReadAsReplacementCharacters)
{
    const std::string beyond = "\xf4\xb1\xb1\xa4";
    const struct
    {
        std::string body;
        bool read;
        const char* key;
        const char* title;
    } cases[] = {
        {R"({"statusdesc": {"2": {"title": "Seen)" + beyond + R"(", "color": "#00f"}},
            "statuses": [{"key": "k)" + beyond + R"(", "status": "2", "cc": 1, "ac": 0}]})",
         true, "k\xef\xbf\xbd", "Seen\xef\xbf\xbd"},
        {R"({"statusdesc": {}, "statuses": [)" + beyond, false, "", ""},
        {"{\"e,z" + beyond + "ee", false, "", ""},
    };
    for (const auto& c : cases)
    {
        const wxString text = wxString::FromUTF8(c.body.data(), c.body.size());
        ASSERT_FALSE(text.empty()) << "the toolkit's decoder no longer keeps such bytes: " << c.body;
        ReportStatusReply reply;
        ASSERT_EQ(reply.parse(text), c.read) << c.body;
        if (!c.read)
        {
            EXPECT_TRUE(reply.getStatuses().empty());
            continue;
        }
        ASSERT_EQ(reply.getStatuses().size(), 1u);
        const ReportStatusReply::Status& status = reply.getStatuses()[0];
        EXPECT_EQ(status.key, wxString::FromUTF8(c.key));
        EXPECT_EQ(status.status, 2);
        EXPECT_EQ(status.comments, 1);
        ReportStatusReply::Description description;
        ASSERT_TRUE(reply.describe("2", description));
        EXPECT_EQ(description.title, wxString::FromUTF8(c.title));
    }
}
