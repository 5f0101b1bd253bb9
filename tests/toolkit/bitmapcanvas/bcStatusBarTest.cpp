#include "toolkit/bitmapcanvas/RaisedBorderDrawer.h"
#include "toolkit/bitmapcanvas/StatusBarEvent.h"
#include "toolkit/bitmapcanvas/SunkenBorderDrawer.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/common/DirHelper.h"

#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <cstdlib>
#include <vector>

namespace
{
struct Placed
{
    int field, x, width;
};

class StatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BitmapCanvasParentBase::initDefaultTheme();
        m_frame = new wxFrame(nullptr, wxID_ANY, "status bar", wxPoint(30, 30), wxSize(900, 200), wxBORDER_NONE);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(20);
    }
    // A bar of a fixed client size, not placed by the frame.
    bcStatusBar* makeBar(int width, long style = 0)
    {
        auto* bar = new bcStatusBar(m_frame, wxID_ANY, style);
        bar->SetSize(0, 100, width, 24);
        EventPump::forMs(10);
        return bar;
    }
    void listen(bcStatusBar* bar)
    {
        for (wxEventType type : {wxEVT_STATUS_BAR, wxEVT_STATUS_BAR_UP, wxEVT_STATUS_BAR_TEXT_CHANGED})
            bar->Bind(wxEventTypeTag<StatusBarEvent>(type), [this](StatusBarEvent& e) { m_events.push_back(e); });
    }
    static void expectPlaced(bcStatusBar* bar, const std::vector<Placed>& expected, const char* what)
    {
        for (const Placed& p : expected)
        {
            wxRect rect;
            ASSERT_TRUE(bar->GetFieldRect(p.field, rect)) << what << " field " << p.field;
            EXPECT_EQ(rect.x, p.x) << what << " field " << p.field;
            EXPECT_EQ(rect.width, p.width) << what << " field " << p.field;
            EXPECT_EQ(rect.y, 2) << what;
            EXPECT_EQ(rect.height, 22) << what;
        }
    }

    ShippedProgramTree m_tree;
    const TempDir& m_rw = m_tree.writable();
    wxFrame* m_frame = nullptr;
    std::vector<StatusBarEvent> m_events;
};
}

TEST_F(StatusBarTest, SharedWidthsSplitWhatTheFixedOnesAndTheGapsLeave)
{
    const int mainWidths[] = {-2, 125, -3, 125, 125, -2};
    const struct
    {
        const char* what;
        int clientWidth;
        std::vector<int> widths;
        std::vector<Placed> placed;
    } cases[] = {
        // F = 800 - 375 - 14 = 411: ceil(2/7 F) = 118, ceil(3/7 F) = 177, the last the rest.
        {"main window", 800, std::vector<int>(mainWidths, mainWidths + 6),
         {{0, 0, 118}, {1, 120, 125}, {2, 247, 177}, {3, 426, 125}, {4, 553, 125}, {5, 680, 120}}},
        // Nothing is left to share; the last field ends at the client width, never below 0.
        {"too narrow", 300, std::vector<int>(mainWidths, mainWidths + 6),
         {{0, 0, 0}, {1, 2, 125}, {2, 129, 0}, {3, 131, 125}, {4, 258, 125}, {5, 385, 0}}},
        // A fixed last field still runs to the right end.
        {"fixed last", 400, {100, 100}, {{0, 0, 100}, {1, 102, 298}}},
        // Width 0 shares like -1.
        {"zero as -1", 400, {50, 0, -1}, {{0, 0, 50}, {1, 52, 171}, {2, 225, 175}}},
        {"minus ones", 400, {50, -1, -1}, {{0, 0, 50}, {1, 52, 171}, {2, 225, 175}}},
    };
    for (const auto& c : cases)
    {
        bcStatusBar* bar = makeBar(c.clientWidth);
        bar->SetFieldsCount(static_cast<int>(c.widths.size()), c.widths.data());
        EXPECT_EQ(bar->GetFieldsCount(), static_cast<int>(c.widths.size())) << c.what;
        expectPlaced(bar, c.placed, c.what);
        bar->Destroy();
    }
}

TEST_F(StatusBarTest, FieldsCountWithShortWidthsAndGapsInTheNumbers)
{
    bcStatusBar* bar = makeBar(400);
    EXPECT_EQ(bar->GetFieldsCount(), 0);
    for (int count : {0, -1})
    {
        bar->SetFieldsCount(count, nullptr);
        EXPECT_EQ(bar->GetFieldsCount(), 0) << count;
        wxRect rect;
        EXPECT_FALSE(bar->GetFieldRect(0, rect));
    }

    // One width for three fields: the others get 0, which lays out like -1.
    wxArrayInt one;
    one.Add(50);
    bar->SetFieldsCount(3, one);
    EXPECT_EQ(bar->getStatusTextDesc(2).m_width, 0);
    expectPlaced(bar, {{0, 0, 50}, {1, 52, 171}, {2, 225, 175}}, "short widths");

    // Fields 0 and 3 only: 3 follows 0 and takes the rest; the count is of stored fields.
    bcStatusBar* sparse = makeBar(400);
    sparse->setStatusTextDesc(StatusTextDesc(0, "zero", 100, wxNullColour, wxNullColour), false);
    sparse->setStatusTextDesc(StatusTextDesc(3, "three", -1, wxNullColour, wxNullColour), true);
    EXPECT_EQ(sparse->GetFieldsCount(), 2);
    expectPlaced(sparse, {{0, 0, 100}, {3, 102, 298}}, "fields 0 and 3");
    wxRect rect;
    EXPECT_FALSE(sparse->GetFieldRect(1, rect));

    // Widths for fields that exist change only the width; new ones are made.
    const int widths[] = {60, 70, 80, -1};
    sparse->SetStatusWidths(4, widths);
    EXPECT_EQ(sparse->GetFieldsCount(), 4);
    EXPECT_EQ(sparse->GetStatusText(0), "zero");
    EXPECT_EQ(sparse->GetStatusText(3), "three");
    expectPlaced(sparse, {{0, 0, 60}, {1, 62, 70}, {2, 134, 80}, {3, 216, 184}}, "widths");
}

TEST_F(StatusBarTest, TextChangesPostTheNewAndTheOldDescription)
{
    bcStatusBar* bar = makeBar(400, BCSB_TEXT_CHANGED_EVENT);
    listen(bar);
    // An unknown field is made, with width 0, and laid out.
    bar->SetStatusText("Offline", 1);
    EventPump::forMs(20);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(bar->GetStatusText(1), "Offline");
    EXPECT_EQ(bar->getStatusTextDesc(1).m_width, 0);
    wxRect rect;
    ASSERT_TRUE(bar->GetFieldRect(1, rect));
    EXPECT_EQ(rect.width, 400);

    bar->SetStatusText("Offline", 1);
    EventPump::forMs(20);
    EXPECT_TRUE(m_events.empty());

    bar->SetStatusText("Online", 1);
    EventPump::forMs(20);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].GetEventType(), wxEVT_STATUS_BAR_TEXT_CHANGED);
    EXPECT_EQ(m_events[0].getDesc().m_textItem.m_text, "Online");
    EXPECT_EQ(m_events[0].getOldDesc().m_textItem.m_text, "Offline");
    EXPECT_EQ(m_events[0].getDesc().m_field, 1);
    EXPECT_EQ(bar->GetStatusText(1), "Online");

    // A new description with another text tells the same.
    m_events.clear();
    bar->setStatusTextDesc(StatusTextDesc(1, "Busy", -1, *wxBLUE, wxNullColour), true);
    EventPump::forMs(20);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].getDesc().m_textItem.m_text, "Busy");
    EXPECT_EQ(m_events[0].getOldDesc().m_textItem.m_text, "Online");

    // Without the style bit nothing is posted.
    m_events.clear();
    bcStatusBar* quiet = makeBar(400);
    listen(quiet);
    quiet->SetStatusText("a", 0);
    quiet->SetStatusText("b", 0);
    EventPump::forMs(20);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(quiet->GetStatusText(0), "b");
}

TEST_F(StatusBarTest, TheFramesOwnStatusCallsReachTheFields)
{
    bcStatusBar* bar = makeBar(400);
    m_frame->SetStatusBar(bar);
    const int widths[] = {-1, 100};
    bar->SetFieldsCount(2, widths);
    const struct
    {
        bool throughFrame;
        const char* text;
    } steps[] = {{true, "Connected"}, {false, "Busy"}, {true, "Connected"}, {true, ""}, {false, "Offline"}};
    for (const auto& step : steps)
    {
        if (step.throughFrame)
            m_frame->SetStatusText(step.text, 1);
        else
            bar->SetStatusText(step.text, 1);
        EXPECT_EQ(bar->GetStatusText(1), step.text) << step.throughFrame;
    }
    EXPECT_EQ(bar->GetStatusText(0), "");
    m_frame->SetStatusBar(nullptr);
    bar->Destroy();
}

TEST_F(StatusBarTest, UnknownFieldsAnswerEmpty)
{
    bcStatusBar* bar = makeBar(400);
    EXPECT_EQ(bar->GetBorderX(), 1);
    EXPECT_EQ(bar->GetBorderY(), 1);
    EXPECT_EQ(bar->GetStatusText(4), "");
    wxRect rect(1, 2, 3, 4);
    EXPECT_FALSE(bar->GetFieldRect(4, rect));
    EXPECT_EQ(rect, wxRect(1, 2, 3, 4));
    EXPECT_EQ(bar->getStatusTextDesc(4).m_iconY, 2);
    EXPECT_EQ(&bar->getStatusTextDescRef(4), &bar->getStatusTextDescRef(7));
    bar->refreshField(4);
    bar->setStatusStyle(4, 2, true);
    EXPECT_EQ(bar->GetFieldsCount(), 0);
    bar->SetMinHeight(80);
    EXPECT_EQ(bar->GetFieldsCount(), 0);
}

TEST_F(StatusBarTest, AnIconSitsLeftOfTheTextWhichMovesByItsWidthOnce)
{
    const wxString picture = m_rw.file("logo.png");
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxImage logo(20, 10);
    ASSERT_TRUE(logo.SaveFile(picture, wxBITMAP_TYPE_PNG));

    const struct
    {
        wxString file;
        int iconWidth;
    } cases[] = {
        {"/no/such/icon.png", 16},  // the missing-image art
        {picture, 20},
    };
    for (const auto& c : cases)
    {
        bcStatusBar* bar = makeBar(400);
        StatusTextDesc desc(0, "Quor", 200, wxNullColour, wxNullColour);
        desc.m_iconFile = c.file;
        bar->setStatusTextDesc(desc, true);
        bar->setStatusTextDesc(StatusTextDesc(1, "rest", -1, wxNullColour, wxNullColour), true);

        const StatusTextDesc& stored = bar->getStatusTextDescRef(0);
        ASSERT_NE(stored.m_iconWidget, nullptr) << c.file;
        EXPECT_EQ(stored.m_iconWidget->getImage().GetWidth(), c.iconWidth);
        EXPECT_EQ(stored.m_iconX, 1);
        EXPECT_EQ(stored.m_iconY, 3);
        EXPECT_EQ(stored.m_iconWidget->getRect().GetPosition(), wxPoint(1, 3));
        bcLabel* label = bar->getFieldLabel(0);
        ASSERT_NE(label, nullptr);
        EXPECT_DOUBLE_EQ(label->getTextItem(0).m_position.x, c.iconWidth) << c.file;

        // Read back and set again: one icon, and the text where it was.
        bar->setStatusTextDesc(bar->getStatusTextDesc(0), true);
        bar->setStatusStyle(0, 2, true);
        EXPECT_DOUBLE_EQ(label->getTextItem(0).m_position.x, c.iconWidth) << c.file;
        int icons = 0;
        for (BitmapCanvasWidgetBase* child : bar->getChildren())
            icons += dynamic_cast<bcStaticBitmap*>(child) != nullptr;
        EXPECT_EQ(icons, 1) << c.file;

        // Without an icon file the field's icon goes.
        bar->setStatusTextDesc(StatusTextDesc(0, "Quor", 200, wxNullColour, wxNullColour), true);
        EXPECT_EQ(bar->getStatusTextDescRef(0).m_iconWidget, nullptr);
        EXPECT_DOUBLE_EQ(label->getTextItem(0).m_position.x, 0);
        icons = 0;
        for (BitmapCanvasWidgetBase* child : bar->getChildren())
            icons += dynamic_cast<bcStaticBitmap*>(child) != nullptr;
        EXPECT_EQ(icons, 0) << c.file;
        bar->Destroy();
    }
}

TEST_F(StatusBarTest, ANewFieldsLabelLooksAsTheSameFieldSetAgain)
{
    const struct
    {
        const char* name;
        wxColour fill;
        int border;
    } cases[] = {
        {"see-through, sunken", wxNullColour, 0},
        {"filled, raised", wxColour(128, 128, 128), 2},
        {"filled, flat", wxColour(200, 40, 40), 1},
    };
    for (const auto& c : cases)
    {
        bcStatusBar* bar = makeBar(400);
        StatusTextDesc desc(0, " Offline: race-5", 150, wxNullColour, c.fill);
        desc.m_border = c.border;
        bar->setStatusTextDesc(desc, true);
        const bcLabel* label = bar->getFieldLabel(0);
        ASSERT_NE(label, nullptr) << c.name;
        ASSERT_NE(label->getImage(), nullptr) << c.name;
        const wxImage made = label->getImage()->Copy();
        EXPECT_EQ(made.GetSize(), label->getRect().GetSize()) << c.name;

        // The label that is there already takes the same description again.
        bar->setStatusTextDesc(desc, true);
        ASSERT_EQ(bar->getFieldLabel(0), label) << c.name;
        const wxImage again = label->getImage()->Copy();
        ASSERT_EQ(again.GetSize(), made.GetSize()) << c.name;
        const size_t bytes = static_cast<size_t>(made.GetWidth()) * made.GetHeight() * 3;
        EXPECT_EQ(std::memcmp(made.GetData(), again.GetData(), bytes), 0) << c.name;
        EXPECT_EQ(made.HasAlpha(), again.HasAlpha()) << c.name;
        if (made.HasAlpha() && again.HasAlpha())
        {
            EXPECT_EQ(std::memcmp(made.GetAlpha(), again.GetAlpha(), bytes / 3), 0) << c.name;
        }
        bar->Destroy();
    }
}

TEST_F(StatusBarTest, BorderStyleChoosesTheDrawerAndTheColourTheBackdrop)
{
    bcStatusBar* bar = makeBar(400);
    const wxColour grey(128, 128, 128);
    bar->setStatusTextDesc(StatusTextDesc(0, "", 100, wxNullColour, grey), false);
    bar->setStatusTextDesc(StatusTextDesc(1, "", -1, wxNullColour, wxNullColour), true);
    bcLabel* label = bar->getFieldLabel(0);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->getFlags() & bcLabel::BCL_STYLE_TRANSPARENT);
    EXPECT_EQ(label->getPropertyColour(bcLabel::PROP_FILL, wxNullColour), grey);
    EXPECT_TRUE(bar->getFieldLabel(1)->getFlags() & bcLabel::BCL_STYLE_TRANSPARENT);

    const auto brightness = [label](int x, int y) {
        const wxImage* image = label->getImage();
        return image == nullptr ? -1 : image->GetRed(x, y) + image->GetGreen(x, y) + image->GetBlue(x, y);
    };
    const struct
    {
        int style;
        int topAgainstMiddle;  // -1 darker, 0 the same, 1 lighter
        bool sunken, raised;
    } cases[] = {
        {2, 1, false, true},
        {1, 0, false, false},
        {0, -1, true, false},
        {7, 0, false, false},
    };
    for (const auto& c : cases)
    {
        bar->setStatusStyle(0, c.style, true);
        EXPECT_EQ(bar->getStatusTextDesc(0).m_border, c.style);
        EXPECT_EQ(dynamic_cast<SunkenBorderDrawer*>(label->getBorderDrawer()) != nullptr, c.sunken) << c.style;
        EXPECT_EQ(dynamic_cast<RaisedBorderDrawer*>(label->getBorderDrawer()) != nullptr, c.raised) << c.style;
        const int top = brightness(50, 0);
        const int middle = brightness(50, 11);
        const int sign = top > middle ? 1 : (top < middle ? -1 : 0);
        EXPECT_EQ(sign, c.topAgainstMiddle) << c.style << ": " << top << " against " << middle;
        // The same style again keeps the drawer.
        const BorderProviderBase* drawer = label->getBorderDrawer();
        bar->setStatusStyle(0, c.style, true);
        EXPECT_EQ(label->getBorderDrawer(), drawer);
    }
}
