#include "foundation/common/UserLog.h"

#include "foundation/common/ObserverBase.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/UnicodeHelper.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
class RecordingWindow : public UserLogWindowBase
{
public:
    struct Entry
    {
        int kind;
        wxString text;
        int level;
    };
    void addMessage(int kind, const wxString& text, int level, int) override { entries.push_back({kind, text, level}); }
    void clear() override { ++clears; }
    ObserverBase* getObserver() override { return &observer; }
    std::vector<Entry> entries;
    int clears = 0;
    ObserverBase observer;
};
}

TEST(UserLogTest, CatalogueMessagesWaitForTheWindowAndTextsAreDropped)
{
    UserLog::clearWindow();
    UserLog::log(2, "dropped");
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_ERROR, "a", "a", "first"));
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_WARNING, "b", "b", "second"), 3);
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_INFO, "c", "c", "third"));

    RecordingWindow window;
    UserLog::setWindow(&window, 1);
    ASSERT_EQ(window.entries.size(), 3u);
    EXPECT_EQ(window.entries[0].text, "first");
    EXPECT_EQ(window.entries[0].kind, 2);
    EXPECT_EQ(window.entries[0].level, 1);
    EXPECT_EQ(window.entries[1].kind, 1);
    EXPECT_EQ(window.entries[1].level, 3);
    EXPECT_EQ(window.entries[2].kind, 0);

    UserLog::log(2, "shown");
    ASSERT_EQ(window.entries.size(), 4u);
    EXPECT_EQ(window.entries[3].text, "shown");
    EXPECT_EQ(window.entries[3].kind, 2);

    UserLog::clearWindow();
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_OTHER, "d", "d", "later"));
    RecordingWindow next;
    UserLog::setWindow(&next, 4);
    ASSERT_EQ(next.entries.size(), 1u);
    EXPECT_EQ(next.entries[0].kind, 0);
    EXPECT_EQ(next.entries[0].level, 4);
    UserLog::clearWindow();
}

TEST(UserLogTest, CatalogueMessagesByNameQueueLikeAnyOther)
{
    UserLog::clearWindow();
    QuorContext::createInstance();
    static QuorMessageHashClass* catalogue =
        dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass"));
    ASSERT_NE(catalogue, nullptr);
    ASSERT_TRUE(QuorMessageHashHelper::LoadMessages(*catalogue, wxString(TestPaths::dataDir()) + "/common/messages.xml"));

    UserLog::logById("warn");
    UserLog::logById("no_such_message", 2);
    RecordingWindow window;
    UserLog::setWindow(&window, 3);
    ASSERT_EQ(window.entries.size(), 2u);
    EXPECT_EQ(window.entries[0].kind, 1);
    EXPECT_EQ(window.entries[0].text, "w");
    EXPECT_EQ(window.entries[0].level, 3);
    EXPECT_EQ(window.entries[1].kind, 2);
    EXPECT_EQ(window.entries[1].text, "<b>Message handler error!</b><br>Msg name not found!");
    EXPECT_EQ(window.entries[1].level, 2);
    UserLog::clearWindow();
}

TEST(UserLogTest, PlainTextsShowAsWrittenAndCatalogueTextsAsHtml)
{
    RecordingWindow window;
    UserLog::setWindow(&window, 1);
    UserLog::log(0, "File not found! /tmp/<b>a & b</b>");
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_INFO, "n", "n", "<b>bold</b>"));
    ASSERT_EQ(window.entries.size(), 2u);
    EXPECT_EQ(window.entries[0].text, "File not found! /tmp/&lt;b&gt;a &amp; b&lt;/b&gt;");
    EXPECT_EQ(window.entries[1].text, "<b>bold</b>");
    UserLog::clearWindow();
}

TEST(UserLogTest, ClearAndTheObserverNeedAWindow)
{
    UserLog::clearWindow();
    EXPECT_EQ(UserLog::getObserver(), nullptr);
    UserLog::clear();

    RecordingWindow window;
    UserLog::setWindow(&window, 1);
    EXPECT_EQ(UserLog::getObserver(), &window.observer);
    UserLog::clear();
    EXPECT_EQ(window.clears, 1);
    UserLog::clearWindow();
    UserLog::clear();
    EXPECT_EQ(window.clears, 1);
}

TEST(UnicodeHelperTest, NarrowCopiesInTheCurrentEncodingOrNull)
{
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    char* port = UnicodeHelper::toCString("/dev/ttyUSB0");
    ASSERT_NE(port, nullptr);
    EXPECT_STREQ(port, "/dev/ttyUSB0");
    std::free(port);
    char* empty = UnicodeHelper::toCString("");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    std::free(empty);
    EXPECT_EQ(UnicodeHelper::toCString(wxString(L"Gr\u00fc\u00dfe")), nullptr);

    if (std::setlocale(LC_CTYPE, "C.UTF-8"))
    {
        char* text = UnicodeHelper::toCString(wxString(L"Gr\u00fc\u00dfe"));
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "Gr\xc3\xbc\xc3\x9f" "e");
        std::free(text);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(UnicodeHelperTest, Latin1HoldsEveryByteBothWaysAndMarksWhatItCannotHold)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const wxString text = UnicodeHelper::fromLatin1(reinterpret_cast<const uint8_t*>(all.data()), all.size());
    ASSERT_EQ(text.length(), 256u);
    EXPECT_EQ(text[0].GetValue(), 0u);
    EXPECT_EQ(text[0xE9].GetValue(), 0xE9u);
    EXPECT_EQ(UnicodeHelper::toLatin1(text), all);

    EXPECT_EQ(UnicodeHelper::toLatin1(wxString(L"Gr\u00fc\u00df \u20ac\u4e2d")), "Gr\xfc\xdf ??");
    EXPECT_EQ(UnicodeHelper::toLatin1(wxString()), "");
    EXPECT_EQ(UnicodeHelper::fromLatin1(nullptr, 0), wxString());
}
