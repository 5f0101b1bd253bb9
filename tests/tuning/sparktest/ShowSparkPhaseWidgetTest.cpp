#include "tuning/sparktest/ShowSparkPhaseWidget.h"

#include "foundation/events/UpdateViewerEvent.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/frame.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

namespace
{
using PlotSet = std::map<std::string, double>;

std::atomic<int64_t> g_plotNow{0};

int64_t plotTestClock()
{
    return g_plotNow.load();
}

struct Rgb
{
    unsigned char r, g, b;
};

bool operator==(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool operator!=(const Rgb& a, const Rgb& b)
{
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ')';
}

const Rgb kWhite{255, 255, 255};

// The plot in its 900 by 800 frame, on a clock the test moves.
class ShowSparkPhaseWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_plotNow = 100000;
        frame = new wxFrame(nullptr, wxID_ANY, "new widget test", wxPoint(50, 50), wxSize(900, 800));
        plot = new ShowSparkPhaseWidget(frame, wxID_ANY);
        plot->setClock(&plotTestClock);
        frame->Show();
        EventPump::forMs(50);
        plot->Update();
    }
    void TearDown() override
    {
        frame->Destroy();
        EventPump::forMs(20);
    }

    void give(const PlotSet& set)
    {
        table.clear();
        for (const auto& entry : set)
            table[entry.first] = entry.second;
        plot->refresh(&table);
    }

    // Lets the posted requests through and paints.
    void settle()
    {
        EventPump::forMs(10);
        plot->Update();
        EventPump::forMs(10);
    }

    // One more column holding the given sets: the first set comes a second after the last post.
    void column(const PlotSet& set, int times = 1)
    {
        const int before = plot->getColumn() + 151 * plot->getWraps();
        g_plotNow += 1001;
        for (int i = 0; i < times; ++i)
            give(set);
        ASSERT_TRUE(EventPump::until([&] { return plot->getColumn() + 151 * plot->getWraps() == before + 1; }));
        settle();
    }

    void check(ShowSparkPhaseWidget::Box box, bool on)
    {
        wxCheckBox* control = plot->getBox(box);
        control->SetValue(on);
        wxCommandEvent clicked(wxEVT_CHECKBOX, control->GetId());
        clicked.SetEventObject(control);
        clicked.SetInt(on ? 1 : 0);
        control->GetEventHandler()->ProcessEvent(clicked);
    }

    Rgb at(int x, int y) const
    {
        const wxImage image = plot->getPlotImage();
        return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }

    int countOf(const Rgb& colour, int fromX, int toX, int fromY = 0, int toY = 799) const
    {
        const wxImage image = plot->getPlotImage();
        int found = 0;
        for (int x = fromX; x <= toX; ++x)
            for (int y = fromY; y <= toY; ++y)
                if (Rgb{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)} == colour)
                    ++found;
        return found;
    }
    // Pixels drawn at all: slanted lines are smoothed, so their colours vary.
    int inkIn(int fromX, int toX, int fromY, int toY) const
    {
        const int area = (toX - fromX + 1) * (toY - fromY + 1);
        return area - countOf(kWhite, fromX, toX, fromY, toY);
    }

    wxFrame* frame = nullptr;
    ShowSparkPhaseWidget* plot = nullptr;
    DoubleHash table;
};

TEST_F(ShowSparkPhaseWidgetTest, RepaintRequestsComeAtMostOnceASecond)
{
    give({{"phase", 10}});
    settle();
    EXPECT_EQ(plot->getColumn(), 1) << "the first set asks at once";
    g_plotNow += 400;
    give({{"phase", 10}});
    settle();
    EXPECT_EQ(plot->getColumn(), 1) << "400 ms later nothing is asked";
    g_plotNow += 601;
    give({{"phase", 10}});
    settle();
    EXPECT_EQ(plot->getColumn(), 2) << "1001 ms after the first";
    for (int i = 0; i < 1000; ++i)
        give({{"phase", 10}});
    settle();
    EXPECT_EQ(plot->getColumn(), 2) << "a burst at one moment asks nothing more";
}

TEST_F(ShowSparkPhaseWidgetTest, ARequestWithinFiveMillisecondsOfTheLastIsIgnored)
{
    struct Step
    {
        int64_t after;
        int column;
    };
    const Step steps[] = {{0, 1}, {0, 1}, {4, 1}, {5, 2}, {3, 2}, {100, 3}};
    for (const Step& step : steps)
    {
        g_plotNow += step.after;
        UpdateViewerEvent request(0);
        plot->GetEventHandler()->ProcessEvent(request);
        EXPECT_EQ(plot->getColumn(), step.column) << "after " << step.after << " ms";
    }
}

TEST_F(ShowSparkPhaseWidgetTest, ColumnsFillFromTheAxisThenTheChartScrolls)
{
    const Rgb sparkMax{0, 0, 194};
    ASSERT_NO_FATAL_FAILURE(column({{"phase", 100}}));
    // Above the flat traces of the other quantities, which lie at 0.
    EXPECT_GT(inkIn(30, 35, 600, 730), 0) << "column 1 runs from x 30 to 35";
    EXPECT_EQ(inkIn(0, 28, 0, 730), 0);
    EXPECT_EQ(inkIn(37, 799, 0, 730), 0);
    for (int i = 2; i < 150; ++i)
        ASSERT_NO_FATAL_FAILURE(column({{"phase", 100}}));
    ASSERT_NO_FATAL_FAILURE(column({{"phase", 200}}));
    ASSERT_EQ(plot->getColumn(), 150);
    EXPECT_EQ(plot->getWraps(), 0);
    EXPECT_EQ(at(772, 640), sparkMax) << "column 149 flat at 100";
    EXPECT_GT(inkIn(776, 780, 540, 630), 0) << "column 150 runs from x 775 to 780";
    EXPECT_EQ(inkIn(782, 799, 0, 730), 0);
    EXPECT_NE(at(777, 540), sparkMax);

    ASSERT_NO_FATAL_FAILURE(column({{"phase", 200}}));
    EXPECT_EQ(plot->getWraps(), 1);
    EXPECT_EQ(at(777, 540), sparkMax) << "the new column is drawn at 775 to 780 again";
    EXPECT_NE(at(772, 640), sparkMax) << "the chart moved 5 pixels left";
    EXPECT_EQ(at(767, 640), sparkMax);
    EXPECT_EQ(inkIn(782, 799, 0, 730), 0);
}

TEST_F(ShowSparkPhaseWidgetTest, AColumnDrawsTheSpreadOfItsSetsAndTheNextStartsThere)
{
    g_plotNow += 1001;
    for (double phase : {3.0, 7.0, 5.0})
        give({{"phase", phase}});
    settle();
    ASSERT_EQ(plot->getColumn(), 1);
    EXPECT_EQ(plot->getPrevious(ShowSparkPhaseWidget::PHASE1).min, 3);
    EXPECT_EQ(plot->getPrevious(ShowSparkPhaseWidget::PHASE1).max, 7);
    g_plotNow += 1001;
    for (double phase : {5.0, 7.0, 3.0})
        give({{"phase", phase}});
    settle();
    ASSERT_EQ(plot->getColumn(), 2);
    // Flat segments: the second column starts where the first ended.
    for (int x = 36; x <= 39; ++x)
    {
        EXPECT_EQ(at(x, 737), (Rgb{17, 145, 194})) << x;
        EXPECT_EQ(at(x, 733), (Rgb{0, 0, 194})) << x;
    }
}

TEST_F(ShowSparkPhaseWidgetTest, ANegativePhaseIsTakenAsSixteenBitsAndClippedAboveTheChart)
{
    ASSERT_NO_FATAL_FAILURE(column({{"phase", -1}}));
    EXPECT_EQ(plot->getPrevious(ShowSparkPhaseWidget::PHASE1).max, 65535);
    ASSERT_NO_FATAL_FAILURE(column({{"phase", -1}}));
    EXPECT_EQ(countOf(Rgb{0, 0, 194}, 36, 39), 0);
    EXPECT_EQ(countOf(Rgb{17, 145, 194}, 36, 39), 0);
}

TEST_F(ShowSparkPhaseWidgetTest, EveryTraceStandsAtItsScaledHeight)
{
    struct Case
    {
        const char* name;
        double value;
        double perPixel;
        int switchOn;
        int y;
        Rgb minColour;
        Rgb maxColour;
    };
    const int none = -1;
    const Case cases[] = {
        {"rpm", 2000, 20, none, 640, {238, 109, 148}, {213, 32, 82}},
        {"dwell", 3000, 20, none, 590, {31, 191, 30}, {40, 131, 30}},
        {"dwell2", 3000, 20, none, 590, {162, 255, 30}, {91, 255, 30}},
        {"phase", 300, 1, none, 440, {17, 145, 194}, {0, 0, 194}},
        {"phase2", 300, 1, none, 440, {182, 255, 194}, {92, 207, 194}},
        {"Dphase", 300, 1, ShowSparkPhaseWidget::BOX_DWELL_PHASE1, 440, {6, 255, 194}, {12, 207, 194}},
        {"Dphase2", 300, 1, ShowSparkPhaseWidget::BOX_DWELL_PHASE2, 440, {6, 255, 194}, {12, 207, 194}},
        {"pulse_width", 300, 1, ShowSparkPhaseWidget::BOX_PULSE_WIDTH1, 440, {255, 201, 56}, {119, 119, 119}},
        {"pulse_width2", 300, 1, ShowSparkPhaseWidget::BOX_PULSE_WIDTH2, 440, {255, 201, 56}, {119, 119, 119}},
    };
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        if (c.switchOn != none)
            check(static_cast<ShowSparkPhaseWidget::Box>(c.switchOn), true);
        // Two sets a column: the minimum 10 pixels below the maximum.
        for (int i = 0; i < 2; ++i)
        {
            g_plotNow += 1001;
            give({{c.name, c.value - 10 * c.perPixel}});
            give({{c.name, c.value}});
            settle();
        }
        ASSERT_EQ(plot->getColumn(), 2) << c.name;
        EXPECT_EQ(at(37, c.y), c.maxColour) << c.name;
        EXPECT_EQ(at(37, c.y + 10), c.minColour) << c.name;
    }
}

TEST_F(ShowSparkPhaseWidgetTest, MissingRatiosCoverTheLastFiftySets)
{
    EXPECT_EQ(plot->getMissingRatio(1), 100);
    EXPECT_EQ(plot->getMissingRatio(2), 100);
    LogCapture log;
    for (int i = 0; i < 60; ++i)
        give({{"missing", i % 5 == 0 ? 1.0 : 0.0}, {"missing2", i % 5 == 0 ? 1.0 : 0.0}});
    EXPECT_EQ(plot->getMissingRatio(1), 22) << "10 of 50, channel 1 lifted by 2";
    EXPECT_EQ(plot->getMissingRatio(2), 20);
    EXPECT_EQ(plot->getMissingCount(1), 12);
    EXPECT_TRUE(log.contains("ShowSparkPhaseWidget::refresh m_missingRatio=22"));
    EXPECT_TRUE(log.contains("ShowSparkPhaseWidget::refresh m_missingRatio2=20"));
    for (int i = 0; i < 50; ++i)
        give({{"missing", 0}});
    EXPECT_EQ(plot->getMissingRatio(1), 2);
    EXPECT_EQ(plot->getMissingRatio(2), 0);
}

TEST_F(ShowSparkPhaseWidgetTest, MissingCountsWrapPastTheTopOfTheScale)
{
    struct Case
    {
        int sets;
        uint16_t count;
    };
    const Case cases[] = {{11520, 11520}, {11521, 1}, {23041, 1}};
    for (const Case& c : cases)
    {
        TearDown();
        SetUp();
        check(ShowSparkPhaseWidget::BOX_MISSING1, false);
        check(ShowSparkPhaseWidget::BOX_MISSING2, false);
        for (int i = 0; i < c.sets; ++i)
            give({{"missing", 1}, {"missing2", i % 2}});
        EXPECT_EQ(plot->getMissingCount(1), c.count) << c.sets;
        EXPECT_EQ(plot->getMissingCount(2), (c.sets / 2) % 11520 == 0 && c.sets / 2 != 0 ? 11520 : (c.sets / 2) % 11520)
            << c.sets;
    }
}

TEST_F(ShowSparkPhaseWidgetTest, PulseWidthIsNeitherDrawnNorLoggedUntilItsBoxIsChecked)
{
    const Rgb pulseMax{119, 119, 119};
    {
        LogCapture log;
        ASSERT_NO_FATAL_FAILURE(column({{"pulse_width", 300}}));
        ASSERT_NO_FATAL_FAILURE(column({{"pulse_width", 300}}));
        EXPECT_EQ(log.countContaining("pulse width1"), 0u);
    }
    EXPECT_EQ(inkIn(30, 40, 400, 480), 0);
    check(ShowSparkPhaseWidget::BOX_PULSE_WIDTH1, true);
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(column({{"pulse_width", 300}}));
    EXPECT_TRUE(log.contains("ShowSparkPhaseWidget::refresh pulse width1=300"));
    EXPECT_EQ(at(42, 440), pulseMax) << "the trace starts from the value kept while it was hidden";
    EXPECT_EQ(inkIn(30, 39, 400, 480), 0);
}

TEST_F(ShowSparkPhaseWidgetTest, APaintWithoutNewDataLeavesTheChartAsItWas)
{
    for (double phase : {100.0, 150.0, 120.0})
        ASSERT_NO_FATAL_FAILURE(column({{"phase", phase}, {"rpm", 4000}}));
    const wxImage before = plot->getPlotImage();
    frame->Hide();
    EventPump::forMs(50);
    frame->Show();
    for (int i = 0; i < 3; ++i)
    {
        plot->Refresh();
        settle();
    }
    EXPECT_EQ(plot->getColumn(), 3);
    const wxImage after = plot->getPlotImage();
    ASSERT_EQ(after.GetSize(), before.GetSize());
    EXPECT_EQ(0, memcmp(after.GetData(), before.GetData(), size_t(after.GetWidth()) * after.GetHeight() * 3));
}
}
