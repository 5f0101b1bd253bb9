/*
 * Drives a differential gauge inside a test frame: it stores profiles, feeds live values, sends
 * menu and key events, and checks pixels, symbol requests, stored choices and repaint timing. The
 * fixture fills the descriptor store, and make() builds gauges whose descriptor text picks a
 * profile by id. Pixel tests render a gauge to an image and compare it with coordinates that
 * scaleOf works out from the gauge's size and font. Timing tests count Refresh calls through a
 * subclass and run the event loop between feeds, so the order of feeding, pumping and checking
 * matters.
 */
#include "viewers/gauges/DifferentialGauge.h"

#include "foundation/common/GroupManagerException.h"
#include "foundation/common/LiveValue.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDesc.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/widgets/MultiGaugeDescEditorLauncher.h"

#include "DoubleHashEntry.h"
#include "viewers/widgets/GaugeWidgetFixture.h"
#include "MultiSymbolProfiles.h"
#include "ProfileMenuItems.h"
#include "RecordingGroups.h"
#include "support/FreshHotKeyTree.h"

#include <wx/dcmemory.h>
#include <wx/menu.h>

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Counts the repaints the gauge asks for and keeps when it asked for them.
class CountingDifferentialGauge : public DifferentialGauge
{
public:
    using DifferentialGauge::DifferentialGauge;
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        times.push_back(std::chrono::steady_clock::now());
        // Passed on to the base class, so a counted request still repaints the gauge.
        DifferentialGauge::Refresh(eraseBackground, rect);
    }
    int refreshes = 0;
    std::vector<std::chrono::steady_clock::time_point> times;
};

// The numbers the scale is laid out by, as the window's size and the widest maximum give them.
struct Scale
{
    // Width left for the scale: the window less the widest value text and 6 pixels.
    int W = 0;
    int H = 0;
    // Height of one symbol's row, less the pixel between rows.
    int row = 0;
    // Half of a marker's width, the whole being 15 % of W.
    int half = 0;
    int widest = 0;
    int points = 0;
};

// Profile 1 puts lam1 and lam2 on a scale from 0.7 to 1.3 and profile 2 has no symbols. Tests add
// their own profiles from id 3 up, and one stores id 1 anew.
class DifferentialGaugeTest : public GaugeWidgetFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, because m_descriptors and the theme helper are used right
        // after it.
        GaugeWidgetFixture::SetUp();
        WidgetThemeTable* theme = addTheme("diff", false);
        theme->m_colorDefines["danger"] = m_danger;
        m_descriptors->createDiffGaugeStore();
        m_store = m_descriptors->getDiffGaugeDescMgr();
        auto* lambda = new QUORGaugeDesc;
        lambda->setName("lambda gauge");
        lambda->setType("lam");
        // Together with the upper limit of 1.5 this format gives "1.50", the widest maximum that
        // the pixel tests hand to scaleOf.
        lambda->setNumFormat("%.2f");
        lambda->setLo(0.5);
        lambda->setHi(1.5);
        // A failure here ends SetUp, and Google Test then skips the test body, so no test runs
        // without the descriptor.
        ASSERT_TRUE(m_descriptors->AddGaugeDescriptor(lambda));
        // Untitled rows keep the scale clear of text.
        m_descriptors->setSymbolRecord({"lam", "lam1", "", "engine"});
        m_descriptors->setSymbolRecord({"lam", "lam2", "", "engine"});
        // This symbol has a title, so the tests that look at pixels keep to lam1 and lam2.
        m_descriptors->setSymbolRecord({"lam", "lambda", "Lambda", "engine"});
        addProfile(1, "pair", {"lam1", "lam2"}, 0.7, 1.3);
        addProfile(2, "empty", {}, 0.7, 1.3);
        MultiGaugeDescEditorLauncher::install(nullptr);
    }
    void TearDown() override
    {
        // The launcher is shared by the whole process. The menu test installs a function that
        // refers to one of its local variables, so it must be gone before another test can call
        // it.
        MultiGaugeDescEditorLauncher::install(nullptr);
        // Key bindings set by one test would otherwise still apply to the gauges of the next.
        wxHotKeyManager::clearProfiles();
        GaugeWidgetFixture::TearDown();
    }

    MultiSymbolGaugeDesc& addProfile(int id, const char* name, std::initializer_list<const char*> symbols, double low,
                                     double high)
    {
        MultiSymbolGaugeDesc profile(id, name);
        // The two ends of the scale: a value equal to low belongs at the left end, one equal to
        // high at the right.
        profile.properties["min_value"] = low;
        profile.properties["max_value"] = high;
        return storeProfile(m_store, id, profile, symbols);
    }

    // The template argument lets a test ask for the counting subclass. The gauge is a child of
    // m_frame, and wxWidgets deletes children with their parent, so tests do not delete it and may
    // make several.
    template <class Gauge = DifferentialGauge>
    Gauge* make(int width = 300, int height = 120, const char* descriptor = "1")
    {
        GaugeProperties r = record(width, height, 8, "diff");
        // The id under which a chosen profile is stored; the requests test expects to find 9
        // again.
        r.id = 9;
        r.descriptor = descriptor;
        return bind(new Gauge(m_frame, wxID_ANY, &m_storingGroups, m_descriptors, r), "lam1");
    }

    static wxImage paint(DifferentialGauge* gauge) { return rendered(gauge, gauge->GetSize()).ConvertToImage(); }

    static wxFont fontOf(DifferentialGauge* gauge, int points)
    {
        wxFont font = gauge->GetFont();
        font.SetPointSize(points);
        return font;
    }

    // The rows argument must not be 0, as two divisions use it. For 300 by 120 pixels and two
    // rows, H is 116, the font size is 58 * 0.55 cut to 31, and a row is 58 - 1 = 57. W depends on
    // the text width, so the font is set and the text measured first. The constants mirror the
    // gauge's layout, so a change there has to be made here too.
    static Scale scaleOf(DifferentialGauge* gauge, int rows, const wxString& widestText)
    {
        Scale scale;
        const wxSize size = gauge->GetSize();
        scale.points = static_cast<int>((size.GetHeight() - 4) / static_cast<double>(rows) * 0.55);
        wxBitmap scratch(10, 10);
        wxMemoryDC dc(scratch);
        dc.SetFont(fontOf(gauge, scale.points));
        scale.widest = dc.GetTextExtent(widestText).GetWidth();
        scale.W = size.GetWidth() - scale.widest - 6;
        scale.H = size.GetHeight() - 4;
        scale.row = scale.H / rows - 1;
        // Both steps drop the fraction: a W of 250 gives 37.5, cut to 37, and then 18.
        scale.half = static_cast<int>(scale.W * 0.15) / 2;
        return scale;
    }

    // The default tolerance accepts slightly blended pixels; checks that an area is empty pass 4
    // instead.
    static bool at(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 30)
    {
        return near(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), colour, tolerance);
    }

    // Leftmost and rightmost pixel of the colour in the row, left of the value column.
    static std::pair<int, int> span(const wxImage& image, int y, int right, const wxColour& colour)
    {
        // Stays -1 when the colour is missing from the row, which the tests read as no pinned
        // marker.
        int first = -1;
        int last = -1;
        for (int x = 0; x < right; ++x)
            if (at(image, x, y, colour))
            {
                if (first < 0)
                    first = x;
                // Moves on with each match, so a gap inside the marker does not end the span.
                last = x;
            }
        return {first, last};
    }

    // The caller owns the menu, so an item's id has to be read before the pointer is given another
    // menu.
    static std::unique_ptr<wxMenu> menuOf(DifferentialGauge* gauge) { return std::unique_ptr<wxMenu>(gauge->createContextMenu()); }

    // Lets the repaint timer take the dirty mark.
    static void settle(DifferentialGauge* gauge) { ASSERT_TRUE(EventPump::until([gauge] { return !gauge->isDirty(); })); }

    // Far from the value and background colours, so that a pinned marker can be told from a normal
    // one.
    const wxColour m_danger{255, 0, 255};
    const wxColour m_value{255, 128, 0};
    const wxColour m_background{10, 20, 30};
    MultiSymbolGaugeDescMgr* m_store = nullptr;
    RecordingGroups m_storingGroups;
};
} // namespace

// The whole text has to be a number: "-4" is taken with its sign, while "3x" counts as other text
// and gives 1 rather than 3.
TEST_F(DifferentialGaugeTest, TheProfileIdIsTheDescriptorTextAndOtherTextGivesProfileOne)
{
    const struct
    {
        const char* text;
        int id;
    } cases[] = {{"2", 2}, {"1", 1}, {"abc", 1}, {"", 1}, {"3x", 1}, {"-4", -4}};
    for (const auto& c : cases)
        EXPECT_EQ(make(300, 120, c.text)->getProfileId(), c.id) << c.text;
    // A new gauge starts with its timer running at the full 40 ms; it stops once no repaint is
    // waiting.
    DifferentialGauge* gauge = make();
    EXPECT_TRUE(gauge->isRefreshTimerRunning());
    EXPECT_EQ(gauge->getRefreshInterval(), 40);
    EXPECT_FALSE(gauge->isLambdaPosition());
    EXPECT_EQ(gauge->GetShape().GetBox(), wxRect(0, 0, 300, 120));
    EXPECT_EQ(gauge->GetBorderRegion().GetBox(), wxRect(0, 0, 1, 1));
    // A profile the store lacks shows its default one.
    DifferentialGauge* unknown = make(300, 120, "-4");
    EXPECT_EQ(unknown->getRequested().size(), 2u);
    EXPECT_TRUE(hasEntry(unknown->getRequested(), "lambdatarget"));
    EXPECT_TRUE(hasEntry(unknown->getRequested(), "lambda"));
}

TEST_F(DifferentialGaugeTest, MarkersPastTheScaleArePinnedInsideTheFrameInDanger)
{
    DifferentialGauge* gauge = make();
    // The first gauge just supplies measurements: W has to be known before a profile can be scaled
    // to it.
    const Scale s = scaleOf(gauge, 2, "1.50");
    // A scale of one unit a pixel puts a value's centre at 2 + value exactly.
    addProfile(3, "pixels", {"lam1", "lam2"}, 0, s.W);
    gauge = make(300, 120, "3");
    // The middle of the second row, 3 + 57 + 28 = 88 at a height of 120.
    const int y = 3 + s.row + s.row / 2;
    // The outermost centres at which a whole marker fits. With W 250 and half 18 they are 20 and
    // 233. A value of 0 would be centred at 2, so it is moved to 20 and painted in danger, while
    // 18 lands on 20 by itself and keeps the normal colour.
    const double low = s.half + 2;
    const double high = s.W + 1 - s.half;
    // Both limits are tried with values that just fit and values beyond them. Infinity and the
    // number one above kNone still count as values, so they are pinned and not left out.
    const struct
    {
        double value;
        double centre;
        bool pinned;
    } cases[] = {{-50, low, true},
                 {0, low, true},
                 {LiveValue::kNone + 1, low, true},
                 {static_cast<double>(s.half), low, false},
                 {s.W - 1.0 - s.half, high, false},
                 {static_cast<double>(s.W), high, true},
                 {s.W + 40.0, high, true},
                 {std::numeric_limits<double>::infinity(), high, true}};
    for (const auto& c : cases)
    {
        feed(gauge, {{"lam2", c.value}});
        const wxImage image = paint(gauge);
        const std::pair<int, int> danger = span(image, y, s.W + 1, m_danger);
        if (c.pinned)
        {
            ASSERT_GE(danger.first, 0) << c.value;
            // Both ends of the span are part of the marker, so one is added to find the centre:
            // pixels 2 to 37 give 20.
            EXPECT_NEAR((danger.first + danger.second + 1) / 2.0, c.centre, 1.0) << c.value;
        }
        else
        {
            EXPECT_EQ(danger.first, -1) << c.value;
            EXPECT_TRUE(at(image, static_cast<int>(c.centre), y, m_value)) << c.value;
        }
    }
    // A value that is no number, and a lost channel's mark or anything below it, has no place
    // on the scale: no marker, pinned or not.
    for (const double none :
         {std::numeric_limits<double>::quiet_NaN(), LiveValue::kNone, std::numeric_limits<double>::lowest()})
    {
        feed(gauge, {{"lam2", none}});
        const wxImage image = paint(gauge);
        // Starts past the frame and ends short of the value column; the tolerance of 4 makes even
        // a faint trace of a marker fail.
        for (int x = 5; x < s.W - 1; ++x)
            EXPECT_TRUE(at(image, x, y, m_background, 4)) << none << " at " << x;
    }
}

TEST_F(DifferentialGaugeTest, EqualValuesShareTheirPlaceAndOnlyTheFirstRowHasThePin)
{
    DifferentialGauge* gauge = make();
    feed(gauge, {{"lam1", 1.0}, {"lam2", 1.0}});
    const Scale s = scaleOf(gauge, 2, "1.50");
    const wxImage image = paint(gauge);
    // The marker's own run of its colour, sought from the middle of the scale.
    auto runAt = [&image](int y, int x) {
        int left = x;
        int right = x;
        while (left > 0 && at(image, left - 1, y, wxColour(255, 128, 0)))
            --left;
        while (right + 1 < image.GetWidth() && at(image, right + 1, y, wxColour(255, 128, 0)))
            ++right;
        return std::make_pair(left, right);
    };
    // 1.0 is halfway between 0.7 and 1.3, so both markers are centred here.
    const int middle = 2 + s.W / 2;
    // runAt widens from its start pixel without testing that pixel, so it has to be known as
    // marker coloured first.
    ASSERT_TRUE(at(image, middle, 3 + s.row * 3 / 4, m_value));
    const auto pinBlock = runAt(3 + s.row * 3 / 4, middle);
    // A quarter down the first row the stem is met, three quarters down the block. The second row
    // is cut at the same two heights for comparison.
    const auto pinStem = runAt(3 + s.row / 4, middle);
    const auto blockTop = runAt(3 + s.row + s.row / 4, middle);
    const auto blockBottom = runAt(3 + s.row + s.row * 3 / 4, middle);
    EXPECT_NEAR(pinBlock.first, blockTop.first, 1);
    EXPECT_NEAR(pinBlock.second, blockTop.second, 1);
    // The same run at both heights means the second row is a plain block with no stem.
    EXPECT_EQ(blockTop, blockBottom);
    // Halving in whole pixels can lose one, as 37 becomes 2 * 18 = 36, hence the margin.
    EXPECT_NEAR(blockTop.second - blockTop.first + 1, 2 * s.half, 2);
    // Above the first row's block only a stem, 15 % of the marker's width, on the same centre.
    EXPECT_NEAR(pinStem.second - pinStem.first + 1, static_cast<int>(s.W * 0.15) * 0.15, 2);
    EXPECT_NEAR((pinStem.first + pinStem.second) / 2.0, (blockTop.first + blockTop.second) / 2.0, 1.5);
}

TEST_F(DifferentialGaugeTest, TheValueColumnStartsTheWidestMaximumAndTwoPixelsLeftOfTheEdge)
{
    DifferentialGauge* gauge = make();
    const Scale s = scaleOf(gauge, 2, "1.50");
    // Where the first glyph of two texts differs, in a reference drawing and in the gauge.
    auto firstDifference = [](const wxImage& a, const wxImage& b, int from) {
        // Columns form the outer loop, so the result is the leftmost difference and not the
        // topmost. Both images must have the same size.
        for (int x = from; x < a.GetWidth(); ++x)
            for (int y = 0; y < a.GetHeight(); ++y)
                if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) || a.GetBlue(x, y) != b.GetBlue(x, y))
                    return x;
        return -1;
    };
    auto reference = [&](const wxString& text) {
        wxBitmap bitmap(200, 100);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(fontOf(gauge, s.points));
        dc.SetTextForeground(m_value);
        dc.DrawText(text, 0, 0);
        // The bitmap has to be released by the DC before it is converted.
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    // The first pixel that tells a 0 from a 1 may lie some way into the text. That offset is
    // measured in the gauge's own font and added to the expected column.
    const int bearing = firstDifference(reference("0.90"), reference("1.00"), 0);
    ASSERT_GE(bearing, 0);
    feed(gauge, {{"lam1", 0.9}});
    const wxImage before = paint(gauge);
    feed(gauge, {{"lam1", 1.0}});
    const wxImage after = paint(gauge);
    // The search starts at W + 1 to skip the marker, which moves as well. As W is 300 - widest -
    // 6, the text column begins at W + 4.
    EXPECT_EQ(firstDifference(before, after, s.W + 1), 300 - s.widest - 2 + bearing);
}

TEST_F(DifferentialGaugeTest, WithoutSymbolsOrRoomOnlyTheBackgroundAndTheFrameAreDrawn)
{
    // In order: no symbols, too low, too narrow, and a scale whose ends are equal and so has no
    // length to divide by. At a height of 7 the two rows share 3 pixels and the font size, 1.5 *
    // 0.55, is cut to 0; at a width of 6 nothing is left for the scale.
    const struct
    {
        const char* profile;
        int width;
        int height;
    } cases[] = {{"2", 300, 120}, {"1", 300, 7}, {"1", 6, 120}, {"4", 300, 120}};
    addProfile(4, "flat", {"lam1", "lam2"}, 1.0, 1.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%s %dx%d", c.profile, c.width, c.height).ToStdString());
        DifferentialGauge* gauge = make(c.width, c.height, c.profile);
        // Both values lie outside the profiles' scales, so a marker drawn by mistake would be in
        // danger and be counted below.
        feed(gauge, {{"lam1", 0.2}, {"lam2", 5}});
        const wxImage image = paint(gauge);
        int danger = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                danger += at(image, x, y, m_danger) ? 1 : 0;
        EXPECT_EQ(danger, 0);
        // The small windows are checked for the danger colour alone, as they have no room for the
        // margins used here.
        if (c.width > 100 && c.height > 100)
        {
            EXPECT_TRUE(at(image, 1, c.height / 2, m_value));
            // Inside the frame, left of any value text: nothing.
            for (int y = 5; y < c.height - 5; ++y)
                for (int x = 5; x < 150; ++x)
                    ASSERT_TRUE(at(image, x, y, m_background, 4)) << x << "," << y;
        }
    }
}

TEST_F(DifferentialGaugeTest, RequestsFollowTheProfileAndReselectingItRequestsAgain)
{
    // lambda is listed twice, yet its use count must be 1: a duplicate in a profile does not hold
    // the symbol twice.
    addProfile(3, "twice", {"lambda", "lambda", "lam1"}, 0, 2);
    DifferentialGauge* gauge = make(300, 120, "3");
    EXPECT_TRUE(gauge->areSymbolsRequested());
    EXPECT_EQ(m_manager.getUseCount("lambda"), 1);
    EXPECT_EQ(m_manager.getUseCount("lam1"), 1);

    std::unique_ptr<wxMenu> menu = menuOf(gauge);
    menuCommand(gauge, profileItemId(menu.get(), "twice"));
    // Choosing the profile already shown gives up its symbols at once. The counts return after
    // purgeViewers, so a check made before that call sees 0.
    EXPECT_EQ(m_manager.getUseCount("lambda"), 0);
    EXPECT_EQ(m_manager.getUseCount("lam1"), 0);
    EXPECT_TRUE(gauge->isDirty());
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("lambda"), 1);
    // Reselecting is stored like any other choice. The size is asserted because the next line
    // reads the first element.
    ASSERT_EQ(m_storingGroups.stored.size(), 1u);
    EXPECT_EQ(m_storingGroups.stored[0], std::make_pair(9, wxString("3")));

    menu = menuOf(gauge);
    menuCommand(gauge, profileItemId(menu.get(), "pair"));
    EXPECT_EQ(gauge->getProfileId(), 1);
    EXPECT_EQ(gauge->getGroupProperties().descriptor, "1");
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("lambda"), 0);
    EXPECT_EQ(m_manager.getUseCount("lam2"), 1);

    // A store that cannot keep the choice: shown anyway, and told.
    m_storingGroups.fail = true;
    menu = menuOf(gauge);
    menuCommand(gauge, profileItemId(menu.get(), "empty"));
    EXPECT_EQ(gauge->getProfileId(), 2);
    EXPECT_EQ(m_userLog.countContaining("could not be stored"), 1u);
    // An id of an earlier menu does nothing.
    const int old = profileItemId(menu.get(), "pair");
    // The id is read first, because this assignment deletes the menu it came from.
    menu = menuOf(gauge);
    menuCommand(gauge, old);
    // Still 2, as the old id would have led to profile 1.
    EXPECT_EQ(gauge->getProfileId(), 2);
}

TEST_F(DifferentialGaugeTest, TheTickRepaintsOnlyAfterAChangeAboveATenThousandth)
{
    auto* gauge = make<CountingDifferentialGauge>();
    settle(gauge);
    // The repaint after creation is taken first, and 60 ms outlast the 40 ms interval, so counting
    // starts from a quiet gauge.
    EventPump::forMs(60);
    gauge->refreshes = 0;
    // The step from 0.0002 to 0.00025 is 0.00005 and causes no repaint. 0.0004 is 0.00015 above
    // the value fed before it and 0.0002 above the one last painted, so it passes the limit by
    // either measure. Feeding 0.0004 again changes nothing.
    const struct
    {
        double value;
        bool repaint;
    } steps[] = {{0.00005, false}, {0.0002, true}, {0.00025, false}, {0.0004, true}, {0.0004, false}};
    for (const auto& step : steps)
    {
        // Each step comes a quiet spell after the last repaint: a change is repainted at once.
        feed(gauge, {{"lam1", step.value}, {"unrelated", 7}});
        EXPECT_FALSE(gauge->isDirty()) << step.value;
        EXPECT_EQ(gauge->refreshes, step.repaint ? 1 : 0) << step.value;
        // Longer than the interval, so a delayed second repaint would be counted here and the next
        // step finds the gauge quiet.
        EventPump::forMs(100);
        EXPECT_EQ(gauge->refreshes, step.repaint ? 1 : 0) << step.value;
        EXPECT_FALSE(gauge->isDirty());
        gauge->refreshes = 0;
    }
    EXPECT_DOUBLE_EQ(entryOf(gauge->getValues(), "lam1"), 0.0004);
    // A symbol outside the profile is fed along with lam1 and must not end up among the gauge's
    // values.
    EXPECT_FALSE(hasEntry(gauge->getValues(), "unrelated"));
}

TEST_F(DifferentialGaugeTest, TheMenuAndItsEditorEntriesAndWhatASaveChanges)
{
    DifferentialGauge* gauge = make();
    std::unique_ptr<wxMenu> menu = menuOf(gauge);
    const wxMenuItemList& items = menu->GetMenuItems();
    ASSERT_FALSE(items.empty());
    // Nothing stands before the theme choice.
    EXPECT_EQ(items[0]->GetItemLabelText(), "Themes");
    wxMenuItem* profiles = nullptr;
    for (wxMenuItem* item : items)
    {
        EXPECT_NE(item->GetItemLabelText(), "Test1");
        if (item->GetItemLabelText() == "Profiles...")
            profiles = item;
    }
    ASSERT_NE(profiles, nullptr);
    const wxMenuItemList& entries = profiles->GetSubMenu()->GetMenuItems();
    // The fixture's two profiles, a separator and two editor entries; the entries are read by
    // index below, so a wrong count ends the test.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0]->GetItemLabelText(), "pair");
    EXPECT_TRUE(entries[0]->IsChecked());
    EXPECT_EQ(entries[1]->GetItemLabelText(), "empty");
    EXPECT_TRUE(entries[2]->IsSeparator());
    EXPECT_EQ(entries[3]->GetItemLabelText(), "Edit selected profile");
    EXPECT_EQ(entries[3]->GetId(), DifferentialGauge::ID_EDIT_PROFILE);
    EXPECT_EQ(entries[4]->GetItemLabelText(), "Open descriptor editor");
    EXPECT_EQ(entries[4]->GetId(), DifferentialGauge::ID_OPEN_EDITOR);

    std::vector<MultiGaugeDescEditorLauncher::Request> requests;
    MultiGaugeDescEditorLauncher::install(
        [&requests](const MultiGaugeDescEditorLauncher::Request& request) { requests.push_back(request); });
    menuCommand(gauge, DifferentialGauge::ID_EDIT_PROFILE);
    menuCommand(gauge, DifferentialGauge::ID_OPEN_EDITOR);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].title, "Differential gauge descriptor editor");
    EXPECT_FALSE(requests[0].showProfileList);
    EXPECT_EQ(requests[0].profileId, 1);
    EXPECT_TRUE(requests[1].showProfileList);
    // The full editor opens with the profile list and no profile chosen, which the request marks
    // with -1.
    EXPECT_EQ(requests[1].profileId, -1);
    for (const auto& request : requests)
    {
        EXPECT_EQ(request.parent, gauge);
        EXPECT_EQ(request.gauge, gauge);
        EXPECT_EQ(request.store, m_store);
        EXPECT_EQ(request.descManager, m_descriptors);
    }

    // Painting creates one attribute for each of the two symbols. They have to exist before the
    // change can be seen to drop them.
    paint(gauge);
    EXPECT_EQ(gauge->getAttributeCount(), 2u);
    // Storing id 1 again with another second symbol plays the part of a save in the editor.
    addProfile(1, "pair", {"lam1", "lambda"}, 0.7, 1.3);
    gauge->descriptorChanged();
    EXPECT_EQ(gauge->getAttributeCount(), 0u);
    EXPECT_TRUE(gauge->isDirty());
    // The new symbols are requested at once here, without the purgeViewers call that follows a
    // reselection.
    EXPECT_EQ(m_manager.getUseCount("lam2"), 0);
    EXPECT_EQ(m_manager.getUseCount("lambda"), 1);
    paint(gauge);
    EXPECT_EQ(gauge->getAttributeCount(), 2u);
}

TEST_F(DifferentialGaugeTest, EveryKeyMarksTheGaugeDirtyAndGoesOnAndItsCommandFlipsTheFlag)
{
    wxKeyEvent bound(wxEVT_KEY_DOWN);
    bound.m_keyCode = 'L';
    bound.m_controlDown = true;
    // The first key text is built from an event like the one sent below, so the test does not
    // depend on how the key is spelled. The second binding names a command that leaves the flag
    // alone.
    wxHotKeyManager::setProfile("DifferentialGauge", {{wxHotKeyManager::BuildKeyString(bound), "DF_TOGGLE_LAMBDA_POSITION", ""},
                                                      {"Ctrl+K", "DF_SOMETHING_ELSE", ""}});
    DifferentialGauge* gauge = make();
    const struct
    {
        int key;
        bool control;
        // The flag expected after this key, not whether this key changed it.
        bool flipped;
    } keys[] = {{'L', true, true}, {'L', false, true}, {'K', true, true}, {WXK_F5, false, true}, {'L', true, false}};
    for (const auto& key : keys)
    {
        // The mark left by the previous key has to be gone, or it would pass for this one's.
        settle(gauge);
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key.key;
        event.m_controlDown = key.control;
        event.SetEventObject(gauge);
        gauge->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(gauge->isDirty()) << key.key;
        // A skipped event goes on to further handlers, here even when it has run a command.
        EXPECT_TRUE(event.GetSkipped()) << key.key;
        EXPECT_EQ(gauge->isLambdaPosition(), key.flipped) << key.key;
    }
}

TEST_F(DifferentialGaugeTest, WithoutALoadedProfileLTogglesTheLambdaPositionUnderItsTitle)
{
    // Declared first and so destroyed last, after the key manager below.
    FreshHotKeyTree hotKeyTree;
    DifferentialGauge* gauge = make();
    wxHotKeyManager keys(wxS("DifferentialGauge"));
    EXPECT_EQ(keys.GetHotKeyTitleBySymbol("DF_TOGGLE_LAMBDA_POSITION"), "Toggle lambda position");
    // Plain L is the built-in binding, and Ctrl+L does not match it. The last column is the flag
    // after the press: it stays true through K and Ctrl+L, and the second plain L clears it.
    const struct
    {
        int key;
        bool control;
        bool flipped;
    } presses[] = {{'L', false, true}, {'K', false, true}, {'L', true, true}, {'L', false, false}};
    for (const auto& press : presses)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = press.key;
        event.m_controlDown = press.control;
        event.SetEventObject(gauge);
        gauge->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(event.GetSkipped()) << press.key;
        EXPECT_EQ(gauge->isLambdaPosition(), press.flipped) << press.key << (press.control ? " with Ctrl" : "");
    }
}

TEST_F(DifferentialGaugeTest, ValuesFromAWorkerAreTakenOnTheGuiThread)
{
    DifferentialGauge* gauge = make();
    settle(gauge);
    std::thread worker([gauge] { feed(gauge, {{"lam2", 1.1}}); });
    // The worker has finished here, but this thread has not run its event loop since, so the value
    // must still be waiting.
    worker.join();
    // entryOf gives NaN for a missing name, which also differs from 1.1, so the check holds with
    // or without an earlier value.
    EXPECT_NE(entryOf(gauge->getValues(), "lam2"), 1.1);
    EXPECT_FALSE(gauge->isDirty());
    ASSERT_TRUE(EventPump::until([gauge] { return entryOf(gauge->getValues(), "lam2") == 1.1; }));
    EXPECT_TRUE(EventPump::until([gauge] { return !gauge->isDirty(); }));
}

// The repaint timer wakes only while a change waits for its repaint: a change an interval or
// more after the last repaint is repainted at once, one within the interval when the interval
// is over, and with nothing changing the timer stays still.
TEST_F(DifferentialGaugeTest, TheRepaintTimerRunsOnlyWhileAChangeWaits)
{
    auto* gauge = make<CountingDifferentialGauge>();
    settle(gauge);
    // The rows build on each other, so their order matters. 1.2 comes twice, and the second time
    // is no change; the row after it still falls within 40 ms of the last repaint.
    const struct
    {
        const char* what;
        // Since the last repaint, before the value comes.
        int quietMs;
        double value;
        bool atOnce;
        bool waiting;
    } cases[] = {{"after a quiet spell", 100, 1.0, true, false},
                 {"right after a repaint", 0, 1.2, false, true},
                 {"unchanged", 0, 1.2, false, false},
                 {"changed again", 0, 0.9, false, true},
                 {"just over an interval after a repaint", 50, 1.1, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EventPump::forMs(c.quietMs);
        EXPECT_FALSE(gauge->isRefreshTimerRunning());
        gauge->refreshes = 0;
        feed(gauge, {{"lam1", c.value}});
        EXPECT_EQ(gauge->refreshes, c.atOnce ? 1 : 0);
        EXPECT_EQ(gauge->isDirty(), c.waiting);
        EXPECT_EQ(gauge->isRefreshTimerRunning(), c.waiting);
        if (c.waiting)
        {
            // No later than the interval after the last repaint.
            EXPECT_GE(gauge->getRefreshInterval(), 1);
            // The timer is set to what is left of the interval: a change 10 ms after a repaint has
            // about 30 ms to wait.
            EXPECT_LE(gauge->getRefreshInterval(), 40);
        }
        settle(gauge);
        // The next case comes right after this repaint.
        ASSERT_TRUE(EventPump::until([gauge] { return !gauge->isRefreshTimerRunning(); }, 2000));
        // By now a waiting change has been repainted too, so both kinds of change end at one
        // repaint and the unchanged value at none.
        EXPECT_EQ(gauge->refreshes, c.atOnce || c.waiting ? 1 : 0);
        // At most 25 pictures a second.
        if (c.waiting && gauge->times.size() >= 2)
        {
            // The last two times are this repaint and the one before it, so their gap shows that
            // the change was held back long enough.
            EXPECT_GE(gauge->times.back() - gauge->times[gauge->times.size() - 2], std::chrono::milliseconds(40));
        }
    }
    // More than two intervals without a feed: an idle gauge must not start its timer again.
    EventPump::forMs(100);
    EXPECT_FALSE(gauge->isRefreshTimerRunning());
}
