/*
 * Checks link data, the link event and the clickable label built on them. A test feeds mouse
 * events straight into a bcLinkLabel and looks at colour, tool tip, queued bcEVT_LINK events and
 * the addresses handed to the browser. BrowserLauncher is hooked for the length of each label
 * test, so no browser starts and the addresses gather in opened. A click answers in two stages:
 * the colour changes at once, while the link event reaches its handler when EventPump runs the
 * event loop.
 */
#include "toolkit/bitmapcanvas/bcLinkEvent.h"
#include "toolkit/bitmapcanvas/bcLinkInfo.h"
#include "toolkit/bitmapcanvas/bcLinkLabel.h"
#include "toolkit/bitmapcanvas/bcToolTip.h"
#include "foundation/platform/BrowserLauncher.h"

#include "LabelTestSupport.h"
#include "support/EventPump.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
class bcLinkLabelTest : public LabelHostTest
{
protected:
    // The hook returns true to report that the address was taken. It captures this fixture, so it
    // must not outlive the test.
    void SetUp() override
    {
        LabelHostTest::SetUp();
        BrowserLauncher::setHook([this](const wxString& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        // The hook goes before the base tears down, while the fixture it points to still exists.
        BrowserLauncher::setHook({});
        LabelHostTest::TearDown();
    }
    // Delivers the event synchronously and without moving the real pointer, so its effects can be
    // checked on the next line.
    static void mouse(bcLinkLabel* label, wxEventType type)
    {
        wxMouseEvent event(type);
        label->ProcessEvent(event);
    }

    std::vector<wxString> opened;
};

// The constructor takes no length, so it is set afterwards. A maxLength of 0 means no limit.
bcLinkInfo limited(const wxString& link, int maxLength, const wxString& text = wxString())
{
    bcLinkInfo info(link, text);
    info.m_maxLength = maxLength;
    return info;
}
}

TEST(bcLinkInfoTest, OnlyWellFormedWebAddressesAreUrls)
{
    const struct
    {
        const char* link;
        bool url;
    } cases[] = {
        {"http://example.org", true},
        {"https://example.org/report?id=12&x=%20#top", true},
        {"ftp://files.example.org/pub/file.txt", true},
        {"irc://irc.example.org:6667/channel", true},
        {"HTTP://example.org", false},
        {"see http://example.org", false},
        {"/home/user/tune.msq", false},
        {"C:\\tunes\\file http://x.org", false},
        {"http://", false},
        {"http:///path", false},
        {"http://exa mple.org", false},
        {"http://example.org\n--option", false},
        {"http://example.org/\"quoted\"", false},
        {"http://example.org/`id`", false},
        {"https://ex\xc3\xa4mple.org", false},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.org", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        // One case holds UTF-8 bytes, which a plain conversion would read according to the current
        // locale.
        const wxString link = wxString::FromUTF8(c.link);
        EXPECT_EQ(bcLinkInfo(link).isUrl(), c.url) << c.link;
        EXPECT_EQ(bcLinkInfo::isUrl(link), c.url) << c.link;
    }
}

TEST(bcLinkInfoTest, TheShownTextIsCutInTheMiddle)
{
    // Two different halves show which end the kept characters came from. For a limit of 95 the
    // dots take 3 and each end gets (95 - 3) / 2 = 46; for 119 it is 58 each. At 120 the path fits
    // and stays whole.
    const wxString path120 = wxString('a', 60) + wxString('b', 60);
    const struct
    {
        bcLinkInfo info;
        wxString shown;
    } cases[] = {
        {limited(path120, 95), wxString('a', 46) + "..." + wxString('b', 46)},
        {limited(path120, 0), path120},
        {limited(path120, 120), path120},
        {limited(path120, 119), wxString('a', 58) + "..." + wxString('b', 58)},
        {limited("target", 0, "shown text"), "shown text"},
        {limited("target", 0), "target"},
        {limited("", 10), ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.info.getDisplayText(), c.shown) << c.info.m_link;
        // The dots count towards the limit, so the bound holds for the finished text. A limit of 0
        // has no bound to check.
        if (c.info.m_maxLength > 0)
        {
            EXPECT_LE(c.info.getDisplayText().length(), static_cast<size_t>(c.info.m_maxLength));
        }
    }
}

TEST(bcLinkInfoTest, TheEventCarriesACopyOfTheLink)
{
    bcLinkInfo info("http://example.org", "text", "tip", "extra");
    info.m_maxLength = 7;
    const bcLinkEvent event(info, 13);
    // wx stores a clone when an event is queued, so whatever Clone leaves out would never reach a
    // handler.
    std::unique_ptr<wxEvent> copy(event.Clone());
    const auto* link = dynamic_cast<bcLinkEvent*>(copy.get());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetId(), 13);
    EXPECT_EQ(link->GetEventType(), bcEVT_LINK);
    EXPECT_EQ(link->getLinkInfo().m_link, "http://example.org");
    EXPECT_EQ(link->getLinkInfo().m_extra, "extra");
    EXPECT_EQ(link->getLinkInfo().m_maxLength, 7);
    std::unique_ptr<wxObject> byName(wxCreateDynamicObject("bcLinkEvent"));
    ASSERT_NE(dynamic_cast<bcLinkEvent*>(byName.get()), nullptr);
    EXPECT_EQ(dynamic_cast<bcLinkEvent*>(byName.get())->getLinkInfo().m_link, "");
}

TEST_F(bcLinkLabelTest, TheLinkIsUnderlinedAndChangesColourUnderThePointer)
{
    auto* label = new bcLinkLabel(host, bcLinkInfo("http://example.org", "Example"), 5, wxPoint(0, 0));
    const TextItem normal = label->getTextItem(0);
    EXPECT_EQ(normal.m_text, "Example");
    EXPECT_EQ(normal.m_style, TextItem::TEXTDESC_UNDERLINE);
    EXPECT_EQ(normal.m_colour, wxColour(171, 8, 8));
    EXPECT_EQ(label->getFlags(), 0x0D);
    EXPECT_FALSE(label->AcceptsFocus());

    mouse(label, wxEVT_ENTER_WINDOW);
    EXPECT_EQ(label->getTextItem(0).m_colour, wxColour(0, 102, 153));
    EXPECT_EQ(label->getTextItem(0).m_style, TextItem::TEXTDESC_UNDERLINE);
    mouse(label, wxEVT_LEAVE_WINDOW);
    EXPECT_EQ(label->getTextItem(0).m_colour, wxColour(171, 8, 8));

    // The underline: a row of ink as wide as the text just under the baseline.
    const wxImage& image = *label->getImage();
    const Ink ink = inkOf(image);
    ASSERT_TRUE(ink.any());
    int longest = 0;
    for (int y = ink.top; y <= ink.bottom; ++y)
    {
        // Counts the inked pixels of a row whether or not they touch. A row through the letters
        // has gaps, so a count near the full ink width points to the underline. The threshold of
        // 40 ignores faint edge pixels.
        int run = 0;
        for (int x = 0; x < image.GetWidth(); ++x)
            run += image.GetAlpha(x, y) > 40;
        longest = std::max(longest, run);
    }
    // Two pixels may be missing at the ends: ink in columns 3 to 50 is 48 wide, and 46 is enough.
    EXPECT_GE(longest, ink.right - ink.left - 1);
}

TEST_F(bcLinkLabelTest, AClickQueuesALinkEventAndOpensOnlyWebAddresses)
{
    const struct
    {
        const char* link;
        int id;
        bool opens;
    } cases[] = {
        {"https://example.org/report/17", 13, true},
        {"/home/user/tune.msq", 14, false},
        {"open this http://example.org", 15, false},
    };
    for (const auto& c : cases)
    {
        opened.clear();
        auto* label = new bcLinkLabel(host, bcLinkInfo(c.link, "", "", "extra"), c.id, wxPoint(0, 0));
        std::vector<bcLinkEvent> seen;
        label->Bind(bcEVT_LINK, [&seen](bcLinkEvent& e) { seen.push_back(e); });
        mouse(label, wxEVT_ENTER_WINDOW);
        mouse(label, wxEVT_LEFT_UP);
        // The click also ends the highlight, although no leave event was sent.
        EXPECT_EQ(label->getTextItem(0).m_colour, wxColour(171, 8, 8)) << c.link;
        EXPECT_TRUE(seen.empty()) << "queued, not sent at once";
        // The handler runs from the event loop, so the test has to pump it, for at most 2000 ms.
        EventPump::until([&] { return !seen.empty(); }, 2000);
        ASSERT_EQ(seen.size(), 1u) << c.link;
        EXPECT_EQ(seen[0].GetId(), c.id);
        EXPECT_EQ(seen[0].getLinkInfo().m_link, c.link);
        EXPECT_EQ(seen[0].getLinkInfo().m_extra, "extra");
        if (c.opens)
        {
            ASSERT_EQ(opened.size(), 1u) << c.link;
            EXPECT_EQ(opened[0], c.link);
        }
        else
            EXPECT_TRUE(opened.empty()) << c.link;
    }

    // Without an id the base's own one goes out.
    auto* unnamed = new bcLinkLabel(host, bcLinkInfo("x"), -1, wxPoint(0, 0));
    // 0 stands for "no event yet" and ends the wait below as soon as a real id arrives.
    int id = 0;
    unnamed->Bind(bcEVT_LINK, [&id](bcLinkEvent& e) { id = e.GetId(); });
    mouse(unnamed, wxEVT_LEFT_UP);
    EventPump::until([&] { return id != 0; }, 2000);
    EXPECT_EQ(id, unnamed->getId());
}

TEST_F(bcLinkLabelTest, TheToolTipIsHandedOverOnTheFirstEntryOnly)
{
    auto* tipped = new bcLinkLabel(host, bcLinkInfo("x", "", "the tip"), 1, wxPoint(0, 0));
    auto* bare = new bcLinkLabel(host, bcLinkInfo("y"), 2, wxPoint(0, 30));
    EXPECT_EQ(tipped->getBcToolTip(), nullptr);
    mouse(tipped, wxEVT_ENTER_WINDOW);
    bcToolTip* tip = tipped->getBcToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getText(0), "the tip");
    EXPECT_TRUE(tip->getTipTimer().IsRunning()) << "the base shows it after the link label's entry";
    mouse(tipped, wxEVT_LEAVE_WINDOW);
    // Counted after the first entry, when the tip exists, so a second tip made by the next entry
    // would raise the number.
    const size_t children = host->getChildren().size();
    mouse(tipped, wxEVT_ENTER_WINDOW);
    EXPECT_EQ(tipped->getBcToolTip(), tip);
    EXPECT_EQ(host->getChildren().size(), children);

    mouse(bare, wxEVT_ENTER_WINDOW);
    EXPECT_EQ(bare->getBcToolTip(), nullptr);
    EXPECT_FALSE(bare->hasHandedToolTip());
}

TEST_F(bcLinkLabelTest, ANewLinkShowsAtOnce)
{
    auto* label = new bcLinkLabel(host, bcLinkInfo("old"), 1, wxPoint(0, 0));
    const wxSize before = label->getSize().GetCeil();
    label->setLinkInfo(limited("a much longer new target", 0));
    EXPECT_EQ(label->getText(0), "a much longer new target");
    // The label grows with its text, so a new link also changes the space it takes in a layout.
    EXPECT_GT(label->getSize().GetCeil().x, before.x);
    EXPECT_EQ(label->getLinkInfo().m_link, "a much longer new target");
    mouse(label, wxEVT_ENTER_WINDOW);
    label->setLinkInfo(bcLinkInfo("hovered"));
    EXPECT_EQ(label->getText(0), "hovered");
    // Replacing the link under the pointer keeps the hover colour; the new item is not built in
    // the normal colour.
    EXPECT_EQ(label->getTextItem(0).m_colour, wxColour(0, 102, 153));

    // Nothing to show: only the frame is left, and it still reacts.
    label->setLinkInfo(bcLinkInfo());
    EXPECT_FALSE(label->hasTextItem(0));
    EXPECT_EQ(label->getSize().GetCeil(), wxSize(6, 6));
}
