#include "tuning/sparktest/ShowSparkPhaseWidget.h"

#include "tuning/editors/ScreenShots.h"
#include "support/EventPump.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace
{
std::atomic<int64_t> g_shotNow{0};

int64_t shotClock()
{
    return g_shotNow.load();
}

const std::string kShots = std::string(TestPaths::dataDir()) + "/sparktest/";

// The plot as the screen shows it: first the overlay over an empty chart, then traces of
// every default trace moving through a few columns.
TEST(ShowSparkPhaseShotsTest, OverlayAndTracesLookAsReviewed)
{
    wxInitAllImageHandlers();
    TempDir tmp;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "new widget test", wxPoint(50, 50), wxSize(900, 800));
    auto* plot = new ShowSparkPhaseWidget(frame, wxID_ANY);
    plot->setClock(&shotClock);
    frame->Show();
    EventPump::forMs(300);
    ScreenShots::expectLooksAsReviewed(ScreenShots::shoot(plot, tmp.path(), "overlay"), kShots + "spark_phase_overlay.png",
                                       300);

    DoubleHash table;
    for (int column = 0; column < 12; ++column)
    {
        g_shotNow += 1001;
        for (int i = 0; i < 4; ++i)
        {
            table.clear();
            table["phase"] = 300 + 20 * column + 5 * i;
            table["phase2"] = 500 - 10 * column + 3 * i;
            table["rpm"] = 3000 + 400 * column + 100 * i;
            table["dwell"] = 2400 + 200 * (column % 3) + 100 * i;
            table["dwell2"] = 1600 + 100 * i;
            table["missing"] = (column + i) % 3 == 0 ? 1 : 0;
            table["missing2"] = i == 0 ? 1 : 0;
            plot->refresh(&table);
        }
        ASSERT_TRUE(EventPump::until([&] { return plot->getColumn() == column + 1; }));
        plot->Update();
        EventPump::forMs(10);
    }
    ScreenShots::expectLooksAsReviewed(ScreenShots::shoot(plot, tmp.path(), "traces"), kShots + "spark_phase_traces.png",
                                       300);
    frame->Destroy();
    EventPump::forMs(20);
}
}
