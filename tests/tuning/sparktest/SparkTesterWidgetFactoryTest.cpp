/*
 * Checks which viewer a factory call makes for each kind number, where it puts it, and whether a
 * live-data manager ends up feeding it. The fixture sets up an input with its analysis thread, a
 * manager, a shown parent frame and a factory, then remembers the top-level windows that exist, so
 * that made() reports just what a test has added. Results are read from outside: new windows and
 * their children, the manager's viewer count, captured log lines and sample files on disk. Where
 * values must flow, a second thread pushes them and GUI events are pumped until the result shows.
 */
#include "tuning/sparktest/SparkTesterWidgetFactory.h"

#include "foundation/common/DirHelper.h"
#include "ecudata/realtime/RTDataInputSignalgen.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SignalProcessThread.h"
#include "ecudata/realtime/SyncObj.h"
#include "tuning/sparktest/GridByTime.h"
#include "tuning/sparktest/Quor2DHistogramWidget.h"
#include "tuning/sparktest/QuorSignalGridWidget.h"
#include "tuning/sparktest/ShowSparkPhaseWidget.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Leaves out windows already passed to Destroy(), since such a frame stays in wxTopLevelWindows
// until the event loop really deletes it and would still be counted.
std::vector<wxWindow*> topLevels()
{
    std::vector<wxWindow*> windows;
    for (wxWindow* window : wxTopLevelWindows)
        if (!wxPendingDelete.Member(window))
            windows.push_back(window);
    return windows;
}

// Searches direct children only, in their order, and returns the first of the wanted type, or null
// when there is none.
template <typename Viewer> Viewer* childOf(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
        if (auto* viewer = dynamic_cast<Viewer*>(child))
            return viewer;
    return nullptr;
}

// Taking the base pointer matters: in a viewer that is also a window, the RTSignalViewerBase part
// can lie at another address than the wxWindow part, and the log is searched for the former.
wxString addressOf(const RTSignalViewerBase* viewer)
{
    return wxString::Format("RegisterSignalViewer = %p", static_cast<const void*>(viewer));
}

// Sorted by path, so that an index does not depend on the order in which the directory is read.
// wxDIR_FILES alone keeps the search out of subdirectories.
std::vector<wxString> samplesFiles()
{
    wxArrayString files;
    wxDir::GetAllFiles(DirHelper::getDir(DirHelper::DIR_LOGS), &files, "test*.txt", wxDIR_FILES);
    std::vector<wxString> sorted(files.begin(), files.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Counts line ends, so a last row still without its newline is left out: "a\nb" gives 1.
size_t lineCount(const wxString& path)
{
    const std::string text = TempDir::readText(path);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The spark tester's chain as its frame builds it: the signal-generator input with its
// analysis, current at a live-data manager, and a factory over both in the tester's window.
class SparkTesterWidgetFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        input = new RTDataInputSignalgen(&ring, nullptr, &sync);
        ownInput.reset(input);
        manager.setInput(input);
        input->createSignalThread();
        tester = new wxFrame(nullptr, wxID_ANY, "spark tester");
        tester->Show();
        factory = std::make_unique<SparkTesterWidgetFactory>(tester, &manager);
        // Taken last, so that the tester frame counts as known and made() starts out empty.
        before = topLevels();
    }
    void TearDown() override
    {
        factory.reset();
        // The viewers leave the manager as their windows go, so that is before the manager goes.
        tester->Destroy();
        // Destroy() only queues the frame, and the pumped events delete it. The pointer is just
        // compared by address here, so it does not matter that the frame is gone by the end.
        EXPECT_TRUE(EventPump::until([&] { return !wxPendingDelete.Member(tester); }));
        EventPump::forMs(20);
    }

    // Top-level windows made since the fixture was set up.
    std::vector<wxWindow*> made() const
    {
        std::vector<wxWindow*> now = topLevels();
        std::vector<wxWindow*> fresh;
        for (wxWindow* window : now)
            if (std::find(before.begin(), before.end(), window) == before.end())
                fresh.push_back(window);
        return fresh;
    }
    // Needs the signal thread that SetUp creates. Tests compare this address to see that a viewer
    // got the analysis's own histogram.
    const Histogram* analysisHistogram() const { return &input->getSignalThread()->histogram(); }

    SettingsDir tree;
    // The input is given the addresses of ring and sync, so both are declared before ownInput and
    // outlive it.
    RingBuffer ring{8, 4096};
    SyncObj sync;
    RTDataMgrFacade manager;
    RTDataInputSignalgen* input = nullptr;
    // The manager never deletes its inputs.
    std::unique_ptr<RTDataInputBase> ownInput;
    wxFrame* tester = nullptr;
    // Goes before the manager: its recorders leave the manager as they go.
    std::unique_ptr<SparkTesterWidgetFactory> factory;
    std::vector<wxWindow*> before;
};

TEST_F(SparkTesterWidgetFactoryTest, WindowedKindsArePlacedRegisteredAndAnnounced)
{
    struct Case
    {
        unsigned kind;
        const char* title;
        // The frame made for the viewer; none when the viewer is its own frame.
        wxSize frame;
        // Whether making the viewer logs one line with its address.
        bool announced;
    };
    const Case cases[] = {
        {0, "new widget test", wxSize(800, 300), true},
        {1, "QuorSignalGridWidget", wxDefaultSize, true},
        {2, "new widget test", wxSize(900, 800), true},
        {3, "GridByTime", wxDefaultSize, false},
    };
    for (const Case& c : cases)
    {
        // A new capture for each kind, so that the counts below never include an earlier round.
        LogCapture log;
        factory->createSignalViewer(c.kind);
        const std::vector<wxWindow*> windows = made();
        ASSERT_EQ(windows.size(), 1u) << "kind " << c.kind;
        auto* window = static_cast<wxTopLevelWindow*>(windows[0]);
        EXPECT_EQ(window->GetTitle(), c.title) << "kind " << c.kind;
        EXPECT_EQ(window->GetParent(), tester) << "kind " << c.kind;
        EXPECT_TRUE(window->IsShown()) << "kind " << c.kind;

        // Kinds 0 and 2 sit as a child in a plain frame, while kinds 1 and 3 are top-level windows
        // themselves. A viewer of the wrong type leaves this null and stops the test.
        RTSignalViewerBase* viewer = nullptr;
        if (c.kind == 0)
            viewer = childOf<Quor2DHistogramWidget>(window);
        else if (c.kind == 1)
            viewer = dynamic_cast<QuorSignalGridWidget*>(window);
        else if (c.kind == 2)
            viewer = childOf<ShowSparkPhaseWidget>(window);
        else
            viewer = dynamic_cast<GridByTime*>(window);
        ASSERT_NE(viewer, nullptr) << "kind " << c.kind;
        if (c.frame != wxDefaultSize)
        {
            EXPECT_EQ(window->GetPosition(), wxPoint(50, 50)) << "kind " << c.kind;
            EXPECT_EQ(window->GetSize(), c.frame) << "kind " << c.kind;
        }
        EXPECT_EQ(viewer->m_manager, &manager) << "kind " << c.kind;
        EXPECT_TRUE(viewer->m_registered) << "kind " << c.kind;
        EXPECT_EQ(manager.getViewerCount(), 1) << "kind " << c.kind;
        EXPECT_EQ(log.count(addressOf(viewer)), c.announced ? 1u : 0u) << "kind " << c.kind;
        // Only the first two kinds show the analysis's histogram; the other two must have been
        // left with null.
        EXPECT_EQ(viewer->m_histogram, c.kind <= 1 ? analysisHistogram() : nullptr) << "kind " << c.kind;
        // Deleted directly, so the viewer is gone before the purge without any event loop. The
        // purge then clears its slot, which the next round needs for its counts of one window and
        // one viewer.
        delete window;
        manager.purgeViewers();
        ASSERT_EQ(manager.getViewerCount(), 0) << "kind " << c.kind;
    }
}

TEST_F(SparkTesterWidgetFactoryTest, EveryCallMakesAHistogramViewOfItsOwn)
{
    factory->createSignalViewer(0);
    factory->createSignalViewer(0);
    const std::vector<wxWindow*> windows = made();
    ASSERT_EQ(windows.size(), 2u);
    // The set would fold a repeated pointer into one entry, so a size of 2 proves two separate
    // views, though both read the same histogram.
    std::set<Quor2DHistogramWidget*> views;
    for (wxWindow* window : windows)
    {
        EXPECT_EQ(static_cast<wxTopLevelWindow*>(window)->GetTitle(), "new widget test");
        auto* view = childOf<Quor2DHistogramWidget>(window);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->m_registered);
        EXPECT_EQ(view->m_histogram, analysisHistogram());
        views.insert(view);
    }
    EXPECT_EQ(views.size(), 2u);
    EXPECT_EQ(manager.getViewerCount(), 2);
}

TEST_F(SparkTesterWidgetFactoryTest, TheListingShowsWhatTheAnalysisCounts)
{
    factory->createSignalViewer(1);
    auto* grid = dynamic_cast<QuorSignalGridWidget*>(made().at(0));
    ASSERT_NE(grid, nullptr);
    // A point the analysis counts, on the diagonal of its test pattern.
    const uint32_t point = input->getSignalThread()->addRandomDiagonalPoint();
    // The phase is the upper 16 bits of the point: 0x002A0007 gives 42.
    const int phase = static_cast<int>(point >> 16);
    // The push runs off the GUI thread, and the join ends it before the pump starts looking for
    // the result.
    std::thread consumer([&] { manager.pushValues(); });
    consumer.join();
    ASSERT_TRUE(EventPump::until([&] {
        // Column 2 holds the count and column 1 the phase. One point was added, so a count of "1"
        // marks its row, which may be either of the first two.
        for (int row = 0; row < 2; ++row)
            if (grid->getGrid()->GetCellValue(row, 2) == "1")
                return true;
        return false;
    }));
    // The wait above has shown that one of the two rows matches, so if it is not row 0 it is row
    // 1.
    const int row = grid->getGrid()->GetCellValue(0, 2) == "1" ? 0 : 1;
    EXPECT_EQ(grid->getGrid()->GetCellValue(row, 1), wxString::Format("%d", phase));
}

TEST_F(SparkTesterWidgetFactoryTest, KindsFourAndFiveEachStartARecorderFedByTheManager)
{
    factory->createSignalViewer(4);
    factory->createSignalViewer(5);
    EXPECT_TRUE(made().empty()) << "a recorder has no window";
    EXPECT_EQ(manager.getViewerCount(), 2);
    const std::vector<wxString> files = samplesFiles();
    ASSERT_EQ(files.size(), 2u) << "made in one second, they still have a file each";
    DoubleHash& values = *manager.getValueMap();
    // Phase runs from 0 to 102, one push for each value, so both recorders are offered 103 value
    // sets. The map is written only on this thread while it runs.
    std::thread consumer([&] {
        for (int i = 0; i < 103; ++i)
        {
            values["phase"] = i;
            manager.pushValues();
        }
    });
    consumer.join();
    // The heading line is one of the five. Files are polled while events are pumped, as the rows
    // need not be on disk when the push returns.
    ASSERT_TRUE(EventPump::until([&] { return lineCount(files[0]) == 5 && lineCount(files[1]) == 5; }));
    // The second file by name is the one from kind 5, as its first line shows; finding 102 proves
    // that the last push was recorded too.
    const std::string text = TempDir::readText(files[1]);
    EXPECT_EQ(text.substr(0, 7), "#k5GUI\n");
    EXPECT_NE(text.find("\t102\t"), std::string::npos);
    // The factory's recorders leave with it, and the manager drops them at its next pass.
    factory.reset();
    manager.purgeViewers();
    EXPECT_EQ(manager.getViewerCount(), 0);
}

TEST_F(SparkTesterWidgetFactoryTest, WithoutAManagerViewersAreMadeButNotRegistered)
{
    // Being local, this factory goes before TearDown destroys the tester frame its viewers were
    // made for. The fixture's own factory stays idle here.
    SparkTesterWidgetFactory alone(tester, nullptr);
    LogCapture log;
    for (unsigned kind = 0; kind <= 5; ++kind)
        alone.createSignalViewer(kind);
    const std::vector<wxWindow*> windows = made();
    // Six calls give four windows, in the order of kinds 0 to 3; kinds 4 and 5 show up only as the
    // two files checked below.
    ASSERT_EQ(windows.size(), 4u);
    auto* view = childOf<Quor2DHistogramWidget>(windows[0]);
    auto* grid = dynamic_cast<QuorSignalGridWidget*>(windows[1]);
    auto* plot = childOf<ShowSparkPhaseWidget>(windows[2]);
    auto* byTime = dynamic_cast<GridByTime*>(windows[3]);
    ASSERT_TRUE(view && grid && plot && byTime);
    // The casts give the list one element type, which the loop needs, as the four viewer classes
    // differ.
    for (RTSignalViewerBase* viewer : {static_cast<RTSignalViewerBase*>(view), static_cast<RTSignalViewerBase*>(grid),
                                       static_cast<RTSignalViewerBase*>(plot), static_cast<RTSignalViewerBase*>(byTime)})
    {
        EXPECT_EQ(viewer->m_manager, nullptr);
        EXPECT_FALSE(viewer->m_registered);
        EXPECT_EQ(viewer->m_histogram, nullptr);
    }
    EXPECT_TRUE(windows[0]->IsShown());
    EXPECT_TRUE(windows[2]->IsShown());
    EXPECT_EQ(log.count(addressOf(view)), 1u);
    EXPECT_EQ(log.count(addressOf(grid)), 1u);
    EXPECT_EQ(log.count(addressOf(plot)), 1u);
    EXPECT_EQ(samplesFiles().size(), 2u);
    EXPECT_EQ(manager.getViewerCount(), 0);
}

TEST_F(SparkTesterWidgetFactoryTest, KindsAboveFiveMakeNothing)
{
    LogCapture log;
    // The last value is the largest 32-bit unsigned number; read as signed it would be -1 and slip
    // under an upper limit of 5.
    for (unsigned kind : {6u, 7u, 1000u, 0xFFFFFFFFu})
        factory->createSignalViewer(kind);
    EXPECT_TRUE(made().empty());
    EXPECT_TRUE(samplesFiles().empty());
    EXPECT_EQ(manager.getViewerCount(), 0);
    EXPECT_EQ(log.countContaining("RegisterSignalViewer"), 0u);
}

TEST_F(SparkTesterWidgetFactoryTest, AManagerWithoutTheAnalysisLeavesTheListingWithoutAHistogram)
{
    // This manager gets no input, so there is no analysis to take a histogram from, yet the viewer
    // must still register.
    RTDataMgrFacade other;
    SparkTesterWidgetFactory elsewhere(tester, &other);
    elsewhere.createSignalViewer(1);
    auto* grid = dynamic_cast<QuorSignalGridWidget*>(made().at(0));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_histogram, nullptr);
    EXPECT_TRUE(grid->m_registered);
    // Deleted while the local manager still exists, because the grid is registered there and would
    // otherwise last until TearDown, after that manager has gone.
    delete grid;
}
}
