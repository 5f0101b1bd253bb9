/*
 * Opens the search result window on a set of ranges and checks its rows, column headers, height,
 * sorting and the events it posts. Clicks and activations are events made by hand and sent to the
 * list, so they take the window's own handlers without a mouse. Row numbers always mean the order
 * now displayed, which header clicks change. An activated row is posted to the window's target as
 * a general event carrying the range, and reaches it only when the event loop runs.
 */
#include "toolkit/bitmapcanvas/SearchResultDialog.h"

#include "foundation/common/DirHelper.h"
#include "foundation/events/GeneralEvent.h"

#include "support/EventPump.h"
#include "support/ProjectPictures.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Rows = std::vector<std::vector<std::string>>;

// Keeps the hits the window posts.
class HitTarget : public wxEvtHandler
{
public:
    // Binding to itself lets the object be the target directly, without a window or an event
    // table.
    HitTarget() { Bind(wxEVT_GENERAL, &HitTarget::onHit, this); }
    void onHit(GeneralEvent& event)
    {
        // Keeps the event's id with the start and end, so that a test can check both which window
        // sent the hit and which range it was.
        hits.emplace_back(event.GetId(), std::make_pair(event.getValues()["start_idx"].GetLong(),
                                                         event.getValues()["end_idx"].GetLong()));
    }
    std::vector<std::pair<int, std::pair<long, long>>> hits;
};

// Each test gets a fresh parent frame. Windows a test leaves open are children of it and go when
// TearDown destroys it; the short pump there lets the delayed deletion happen.
class SearchResultDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "graph", wxPoint(50, 50), wxSize(300, 200));
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(20);
    }

    // Builds and shows a window for the given start and end pairs. The id is the one the window
    // puts on the hits it posts.
    SearchResultDialog* make(const std::vector<std::pair<int, int>>& ranges, int id = 4711)
    {
        RangeList list;
        for (const auto& range : ranges)
            list.Add(RangeList::Range(range.first, range.second));
        auto* window = new SearchResultDialog(m_frame, id, list, "Search result");
        window->Show();
        // Lets the window be laid out before the test reads it.
        EventPump::forMs(30);
        return window;
    }

    // Reads the texts in displayed order, so the result shows the sorting as well as the contents.
    static Rows rowsOf(SearchResultDialog* window)
    {
        Rows rows;
        for (long r = 0; r < window->getList()->GetItemCount(); ++r)
        {
            std::vector<std::string> row;
            for (int c = 0; c < 4; ++c)
                row.push_back(window->getItemText(r, c).ToStdString());
            rows.push_back(row);
        }
        return rows;
    }

    // The id stands for the list the click comes from. The window's list has id 0, so any other
    // value plays a click from a foreign list.
    static void clickHeader(SearchResultDialog* window, int column, int id = 0)
    {
        wxListEvent event(wxEVT_LIST_COL_CLICK, id);
        event.m_col = column;
        event.SetEventObject(window->getList());
        window->getList()->GetEventHandler()->ProcessEvent(event);
    }

    static void activate(SearchResultDialog* window, long row)
    {
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, 0);
        event.m_itemIndex = row;
        event.SetEventObject(window->getList());
        window->getList()->GetEventHandler()->ProcessEvent(event);
    }

    // One image index per column: -1 means no image was ever set, 0 is the blank one, and the
    // arrows follow.
    static std::vector<int> headerImages(SearchResultDialog* window)
    {
        std::vector<int> images;
        for (int c = 0; c < 4; ++c)
            images.push_back(window->getColumnImage(c));
        return images;
    }

    SettingsDir m_settings;
    // Members are constructed before SetUp runs, so the pictures are in place before any window
    // loads its header images.
    ProjectPictures m_pictures{DirHelper::DIR_ICONS, "icons/", {"icon_up.png", "icon_down.png"}};
    wxFrame* m_frame = nullptr;
};
}

TEST_F(SearchResultDialogTest, ARowPerRangeWithStartEndLengthAndANoteForVeryShortOnes)
{
    SearchResultDialog* window = make({{3, 6}});
    EXPECT_EQ(window->GetTitle(), "Search result");
    EXPECT_EQ(window->getList()->GetId(), 0);
    EXPECT_TRUE(window->getList()->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(window->getList()->HasFlag(wxLC_SINGLE_SEL));
    // Its height is the rows', below.
    EXPECT_EQ(window->getList()->GetSize().x, 400);
    // The length is end minus start, 6 - 3 = 3, so the end is not counted in.
    EXPECT_EQ(rowsOf(window), (Rows{{"3", "6", "3", ""}}));
    const char* titles[] = {"Start", "End", "Length", "Note"};
    for (int c = 0; c < 4; ++c)
    {
        wxListItem column;
        // GetColumn fills in only the fields named by the mask; without it the text, alignment and
        // width would not be delivered.
        column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
        ASSERT_TRUE(window->getList()->GetColumn(c, column));
        EXPECT_EQ(column.GetText(), titles[c]);
        EXPECT_EQ(column.GetAlign(), c == 3 ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_LEFT);
        EXPECT_EQ(column.GetWidth(), 95);
    }
    EXPECT_EQ(headerImages(window), (std::vector<int>{-1, -1, -1, -1})) << "the first sort is no click";

    // The header images are the project's pictures behind a blank one.
    wxImageList* images = window->getList()->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(images, nullptr);
    // The order matters, as the sort arrows are set by index: 0 blank, 1 up, 2 down.
    ASSERT_EQ(images->GetImageCount(), 3);
    EXPECT_TRUE(m_pictures.samePixels(images->GetBitmap(1).ConvertToImage(), "icon_up.png"));
    EXPECT_TRUE(m_pictures.samePixels(images->GetBitmap(2).ConvertToImage(), "icon_down.png"));

    // Lengths of 2 and below are very short, 3 is not; the rows come sorted by start.
    SearchResultDialog* several = make({{20, 23}, {5, 7}, {9, 10}, {30, 60}});
    // The ranges were given as 20, 5, 9, 30 and come back sorted. Lengths 2 and 3 lie on either
    // side of the limit for the note.
    EXPECT_EQ(rowsOf(several), (Rows{{"5", "7", "2", "very short!"},
                                     {"9", "10", "1", "very short!"},
                                     {"20", "23", "3", ""},
                                     {"30", "60", "30", ""}}));
}

// Rows guessed 15 px high under a header guessed 20 px cut a single row in half; the list
// holds its rows whole until it reaches 400 px, and scrolls beyond.
TEST_F(SearchResultDialogTest, TheListShowsItsRowsWholeAndGrowsWithThemUpToFourHundredPixels)
{
    // The uncapped cases must stay in growing order, because each height is compared with that of
    // the case before.
    const struct
    {
        int ranges;
        bool capped;
    } rows[] = {{1, false}, {2, false}, {5, false}, {60, true}, {200, true}};
    int previous = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.ranges);
        std::vector<std::pair<int, int>> ranges;
        // Range i runs from 10i to 10i + 5, so 2 gives 20 to 25. All have length 5 and so carry no
        // note.
        for (int i = 0; i < row.ranges; ++i)
            ranges.emplace_back(10 * i, 10 * i + 5);
        SearchResultDialog* window = make(ranges);
        EventPump::forMs(200);
        wxListCtrl* list = window->getList();
        ASSERT_EQ(list->GetItemCount(), row.ranges);
        const wxRect client(wxPoint(0, 0), list->GetClientSize());
        const wxSize size = list->GetSize();
        EXPECT_EQ(size.x, 400);
        if (row.capped)
        {
            EXPECT_EQ(size.y, 400);
            // The last row must lie outside the visible part. This shows that the list is 400 high
            // because it was capped, not because its rows happen to need that much.
            wxRect last;
            ASSERT_TRUE(list->GetItemRect(row.ranges - 1, last));
            EXPECT_FALSE(client.Contains(last)) << "all rows fit: no cap was needed";
        }
        else
        {
            EXPECT_LT(size.y, 400);
            EXPECT_GT(size.y, previous);
            // Every row is checked, not just the last, and each must lie wholly inside the client
            // area; one cut in half fails.
            for (long r = 0; r < row.ranges; ++r)
            {
                wxRect rect;
                ASSERT_TRUE(list->GetItemRect(r, rect));
                EXPECT_TRUE(client.Contains(rect)) << "row " << r << " at " << rect.y << "+" << rect.height
                                                   << " in a list " << client.height << " high";
            }
        }
        previous = size.y;
        window->Destroy();
        EventPump::forMs(20);
    }
}

TEST_F(SearchResultDialogTest, HeaderClicksSortDescendingThenAscendingAndMoveTheArrow)
{
    SearchResultDialog* window = make({{10, 40}, {50, 52}, {0, 5}});
    // The start values differ, so this one column is enough to identify the rows and their order.
    const auto starts = [window] {
        std::vector<std::string> column;
        for (const auto& row : rowsOf(window))
            column.push_back(row[0]);
        return column;
    };
    EXPECT_EQ(starts(), (std::vector<std::string>{"0", "10", "50"}));

    // The rows are already ascending by start, but that first sort does not count as a click, so
    // the first click sorts descending.
    clickHeader(window, 0);
    EXPECT_EQ(starts(), (std::vector<std::string>{"50", "10", "0"}));
    EXPECT_EQ(headerImages(window)[0], SearchResultDialog::IMAGE_DOWN);
    clickHeader(window, 0);
    EXPECT_EQ(starts(), (std::vector<std::string>{"0", "10", "50"}));
    EXPECT_EQ(headerImages(window)[0], SearchResultDialog::IMAGE_UP);

    // Length, as numbers: 30 > 5 > 2.
    clickHeader(window, 2);
    // Sorted as text, descending lengths would be 5, 30, 2 and the starts 0, 10, 50, so this order
    // proves a comparison by number.
    EXPECT_EQ(starts(), (std::vector<std::string>{"10", "0", "50"}));
    // The column sorted before falls back to the blank image 0, while End, not clicked yet, still
    // has -1.
    EXPECT_EQ(headerImages(window), (std::vector<int>{0, -1, 2, -1}));
    clickHeader(window, 1);
    EXPECT_EQ(headerImages(window), (std::vector<int>{0, 2, 0, -1}));
    // Ends descending are 52, 40, 5. A newly clicked column starts descending, whatever the
    // direction of the last one.
    EXPECT_EQ(starts(), (std::vector<std::string>{"50", "10", "0"}));

    // "Note", or a click from another list, sorts nothing and leaves the arrows.
    clickHeader(window, 3);
    clickHeader(window, 0, 5);
    EXPECT_EQ(starts(), (std::vector<std::string>{"50", "10", "0"}));
    EXPECT_EQ(headerImages(window), (std::vector<int>{0, 2, 0, -1}));
    EXPECT_EQ(window->getList()->GetColumnCount(), 4);
    wxListItem end;
    end.SetMask(wxLIST_MASK_TEXT);
    window->getList()->GetColumn(1, end);
    EXPECT_EQ(end.GetText(), "End") << "setting the image leaves the title";
}

TEST_F(SearchResultDialogTest, ActivationPostsTheRowsRangeToTheTargetAlsoAfterSorting)
{
    SearchResultDialog* window = make({{10, 40}, {50, 52}, {0, 5}}, 321);
    HitTarget target;
    activate(window, 0);
    EventPump::forMs(20);
    EXPECT_TRUE(target.hits.empty()) << "without a target nothing is sent";

    // The target can be set after the window is shown; it is looked up when a row is activated.
    window->m_target = &target;
    // Row 1 is 10 to 40, because the rows are sorted by start and not kept in the order given.
    activate(window, 1);
    EXPECT_TRUE(target.hits.empty()) << "queued, not handled at once";
    EXPECT_TRUE(EventPump::until([&] { return target.hits.size() == 1; }, 2000));
    clickHeader(window, 0);
    // The click turned the order round, so row 0 is now 50 to 52. A lookup by the original
    // position would deliver 10 to 40.
    activate(window, 0);
    EXPECT_TRUE(EventPump::until([&] { return target.hits.size() == 2; }, 2000));
    using Hit = std::pair<int, std::pair<long, long>>;
    EXPECT_EQ(target.hits, (std::vector<Hit>{{321, {10, 40}}, {321, {50, 52}}}));
    // The window is destroyed while target, a local of this test, still exists, so it never
    // outlives the object it points to.
    window->Destroy();
    EventPump::forMs(20);
}
