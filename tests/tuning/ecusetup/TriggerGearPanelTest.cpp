/*
 * Checks the trigger-wheel panel through a real frame: its verdict on a set of wheel settings, the
 * gap positions it derives, the geometry it computes for drawing, and finally the pixels it
 * paints. Each test feeds rows of settings to one panel through a shared helper, then calls
 * validate before it asks for a shape or a screen shot. Message boxes are caught by a recorder, so
 * a test can tell a refusal with a box from a silent one. The geometry tests work on returned
 * numbers, and only the last test compares pictures.
 */
#include "tuning/ecusetup/TriggerGearPanel.h"

#include "foundation/common/DirHelper.h"

#include "tuning/editors/ScreenShots.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <map>
#include <string>

namespace
{
// Filled by position in the tables below, so the order of the fields matters: {58, true, false, 4,
// 10, 127.5, 0} is 58 teeth, a missing tooth but no single gap, 4 cylinders, first tooth 10, TDC
// 127.5 and special code 0.
struct Wheel
{
    int teeth;
    bool missingTooth;
    bool singleGap;
    int cylinders;
    int firstTooth;
    double tdc;
    int special;
};

void apply(TriggerGearPanel& gear, const Wheel& wheel)
{
    // All seven settings are set each time, because the rows of a test share one panel and a value
    // left out would carry over from the row before.
    gear.setTriggerType(wheel.missingTooth, wheel.singleGap);
    gear.setTeeth(wheel.teeth);
    gear.setCylinders(wheel.cylinders);
    gear.setFirstTriggerTooth(wheel.firstTooth);
    gear.setTdcAfterTrigger(wheel.tdc);
    gear.setSpecialTrigger(wheel.special);
}

class TriggerGearPanelTest : public ::testing::Test
{
protected:
    TriggerGearPanelTest()
    {
        wxInitAllImageHandlers();
        // The program directory is set before the panel is constructed.
        DirHelper::init(TestPaths::programDir());
        frame = new wxFrame(nullptr, wxID_ANY, "wheel", wxPoint(40, 40), wxSize(320, 320));
        // On a holder, so that the frame does not stretch it over its whole client area.
        auto* holder = new wxPanel(frame);
        gear = new TriggerGearPanel(holder, wxPoint(0, 0), wxSize(260, 260));
        frame->Show();
        // Lets the pending show and paint events run before a test uses the panel.
        EventPump::forMs(200);
    }
    ~TriggerGearPanelTest() override
    {
        // Destroying the frame takes the holder and the panel with it, so neither is deleted here.
        // A top-level window is deleted only later, from the event loop, hence the pumping that
        // follows.
        frame->Destroy();
        EventPump::forMs(10);
    }

    ModalRecorder boxes;
    TempDir tmp;
    wxFrame* frame;
    TriggerGearPanel* gear;
};
}

TEST_F(TriggerGearPanelTest, ValidateReportsOnlyWhatTheUserCanMend)
{
    struct Row
    {
        Wheel wheel;
        bool valid;
        // Null where the wheel is refused or accepted without a box.
        const char* box;
    };
    const Row rows[] = {
        // Fresh: all -1; the special code is tested first, so nothing is told.
        {{-1, false, false, -1, -1, -1.0, -1}, false, nullptr},
        {{-1, false, false, -1, -1, -1.0, 0}, false, "TDC after trigger should be between 0 and 127.5"},
        {{58, true, false, 4, 10, 127.5, 0}, true, nullptr},
        {{58, true, false, 4, 10, 127.6, 0}, false, "TDC after trigger should be between 0 and 127.5"},
        {{256, true, false, 4, 10, 10, 0}, false, "Number of teeth on wheel should be between 0 and 255!"},
        {{58, true, false, 4, -1, 10, 0}, false, "First trigger tooth should be between 0 and 255!"},
        {{58, true, false, 4, 58, 10, 0}, false, nullptr},
        {{58, true, false, 4, 10, 10, 2}, false, nullptr},
    };
    for (const Row& row : rows)
    {
        // The recorder lives as long as the test, so boxes of the previous row must go before this
        // one is counted.
        boxes.shown.clear();
        apply(*gear, row.wheel);
        EXPECT_EQ(gear->validate(true), row.valid) << row.wheel.teeth << " " << row.wheel.tdc;
        EXPECT_EQ(gear->isValid(), row.valid);
        // Stops the test on a wrong count, since shown[0] is read next.
        ASSERT_EQ(boxes.shown.size(), row.box ? 1u : 0u) << row.wheel.teeth << " " << row.wheel.tdc;
        if (row.box)
        {
            EXPECT_EQ(boxes.shown[0].message, row.box);
            EXPECT_EQ(boxes.shown[0].caption, "Error");
        }
        // Quietly, as while the panel is built: the same verdict and no box.
        boxes.shown.clear();
        EXPECT_EQ(gear->validate(false), row.valid);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(TriggerGearPanelTest, GapsFollowTheFirstToothAndTheWheelKind)
{
    struct Row
    {
        Wheel wheel;
        int positions;
        // Compared as a vector, so the order of the gaps counts too.
        std::vector<int> gaps;
    };
    // Gaps follow the first tooth and wrap at the number of positions: with 60 positions, tooth 10
    // gives 11 and 12, while tooth 59 gives 60, which wraps to 0, and then 1. The 32-tooth
    // single-gap wheel has four gaps spread round 36 positions, and a wheel without a missing
    // tooth has none.
    const Row rows[] = {{{58, true, false, 4, 10, 0, 0}, 60, {11, 12}},
                        {{58, true, false, 4, 59, 0, 0}, 60, {0, 1}},
                        {{35, true, true, 4, 35, 0, 0}, 36, {0}},
                        {{32, true, true, 4, 10, 0, 0}, 36, {33, 30, 15, 11}},
                        {{24, false, false, 4, 10, 0, 0}, 12, {}}};
    for (const Row& row : rows)
    {
        apply(*gear, row.wheel);
        EXPECT_EQ(gear->gapPositions(row.positions), row.gaps) << row.wheel.teeth << " from " << row.wheel.firstTooth;
    }
}

TEST_F(TriggerGearPanelTest, TheWorkedWheelHasItsLabelsAndFourHalfTurnArcs)
{
    apply(*gear, {58, true, false, 4, 10, 10, 0});
    ASSERT_TRUE(gear->validate(false));
    // Both calls in this test file that vary the size pass 0.09 of the radius as the last
    // argument: 8.775 for 97.5 and 1.8 for 20.
    const TriggerGearPanel::Shape shape = gear->shape(260, 260, 97.5, 8.775);
    ASSERT_TRUE(shape.drawable);
    EXPECT_EQ(shape.positions, 60);
    EXPECT_EQ(shape.cylinders, (std::vector<int>{30}));
    EXPECT_EQ(shape.teeth.size(), 61u);
    EXPECT_EQ(shape.teeth.back().position, 0) << "tooth 0 is drawn last";
    EXPECT_EQ(shape.teeth.back().kind, TriggerGearPanel::TOOTH_ZERO);
    // Teeth run from position 60 down to 0, so position p is at index 60 - p; position 11 is at
    // index 49.
    EXPECT_EQ(shape.teeth[60 - 11].kind, TriggerGearPanel::TOOTH_GAP);
    EXPECT_EQ(shape.teeth[60 - 12].kind, TriggerGearPanel::TOOTH_GAP);
    EXPECT_EQ(shape.teeth[60 - 30].kind, TriggerGearPanel::TOOTH_CYLINDER);
    std::map<int, wxString> labels;
    for (const TriggerGearPanel::Label& label : shape.labels)
        labels[label.position] = label.text;
    // Numbers count against the positions from the first tooth: (10 + 60 - position) mod 60 gives
    // 50 at position 20 and 0 at position 10. At 60 it would give 10, the first tooth itself,
    // which shows as "FTT".
    EXPECT_EQ(labels, (std::map<int, wxString>{{10, "0"}, {20, "50"}, {30, "ATT"}, {40, "30"}, {50, "20"},
                                               {60, "FTT"}}));
    ASSERT_EQ(shape.arcs.size(), 4u);
    for (size_t i = 0; i < shape.arcs.size(); ++i)
    {
        // Two turns shared by four cylinders make half a turn each; the radii step inwards by 10
        // from 87.75 to 57.75.
        EXPECT_NEAR(shape.arcs[i].sweep, -3.14159265358979, 1e-9);
        EXPECT_NEAR(shape.arcs[i].radius, 0.9 * 97.5 - 10.0 * double(i), 1e-9);
    }
    EXPECT_EQ(shape.message, "");
    // The TDC mark sits with the tooth 10 degrees before the top.
    int marked = 0;
    for (const TriggerGearPanel::Tooth& tooth : shape.teeth)
        if (tooth.tdc)
            marked = tooth.position;
    // One position is 6 degrees, so 10 degrees is 1.67 positions, rounded to 2, and 60 - 2 is 58.
    // Zero here would mean that no tooth was marked.
    EXPECT_EQ(marked, 58);
}

TEST_F(TriggerGearPanelTest, SpiralsFollowTheCylinderCount)
{
    struct Row
    {
        Wheel wheel;
        size_t arcs;
        bool circle;
        const char* message;
    };
    const Row rows[] = {
        {{58, true, false, 3, 10, 10, 0}, 3, false, ""},
        {{58, true, false, 2, 10, 10, 0}, 0, true, ""},
        {{58, true, false, 7, 10, 10, 0}, 0, false, "Invalid settings"},
        // No cylinders reach the spiral only from a broken configuration: nothing divides by 0.
        {{58, true, false, 0, 10, 10, 0}, 0, false, "Invalid settings"},
        {{58, true, false, -3, 10, 10, 0}, 0, false, "Invalid settings"},
        {{32, true, true, 4, 20, 0, 0}, 4, false, "ELISE trigger"},
    };
    for (const Row& row : rows)
    {
        apply(*gear, row.wheel);
        // Even the odd cylinder counts pass validation, so it is the shape that has to cope with
        // them.
        ASSERT_TRUE(gear->validate(false));
        const TriggerGearPanel::Shape shape = gear->shape(260, 260, 97.5, 8.775);
        const std::string trace = std::to_string(row.wheel.cylinders) + " cylinders";
        EXPECT_EQ(shape.arcs.size(), row.arcs) << trace;
        EXPECT_EQ(shape.circleRadius > 0, row.circle) << trace;
        EXPECT_EQ(shape.message, row.message) << trace;
    }
    // A wheel too small for the steps inwards stops at its centre: radii 18 and 8, then none.
    apply(*gear, {58, true, false, 4, 10, 10, 0});
    // 0.9 * 20 is 18, then 8; the next step would be -2, so no third arc is made.
    ASSERT_TRUE(gear->validate(false));
    const TriggerGearPanel::Shape small = gear->shape(60, 60, 20, 1.8);
    ASSERT_EQ(small.arcs.size(), 2u);
    EXPECT_NEAR(small.arcs[1].radius, 8.0, 1e-9);
}

// Each wheel is compared with a reviewed picture of it; TB_WRITE_WHEELS=1 writes the shots in
// their place for review instead.
TEST_F(TriggerGearPanelTest, WheelsLookAsReviewed)
{
    struct Row
    {
        const char* name;
        Wheel wheel;
    };
    const Row rows[] = {
        // Red tooth 0 on top, grey dotted 11 and 12, blue 30 "ATT", labels 0, 50, 30, 20 and
        // "FTT", a spiral of four arcs.
        {"60-2_4cyl", {58, true, false, 4, 10, 10, 0}},
        // Twelve positions: parallel-sided teeth, three cylinders in three arcs.
        {"12-1_3cyl", {11, true, true, 3, 2, 30, 0}},
        {"60-2_7cyl_invalid_settings", {58, true, false, 7, 10, 10, 0}},
        {"could_not_display", {58, true, false, 4, 58, 10, 0}},
        {"elise", {32, true, true, 4, 20, 0, 0}},
    };
    // With a null pointer wxGetEnv only tells whether the variable exists, so any value, even 0,
    // turns writing on.
    const bool writing = wxGetEnv("TB_WRITE_WHEELS", nullptr);
    const std::string references = std::string(TestPaths::dataDir()) + "/editors/trigger_wheel/";
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        apply(*gear, row.wheel);
        // The verdict is ignored on purpose: the "could_not_display" wheel is refused, and its
        // picture shows what the panel paints then.
        gear->validate(false);
        const wxString shot = ScreenShots::shoot(gear, tmp.path(), row.name);
        ASSERT_FALSE(shot.empty()) << "no screen shot";
        const std::string reference = references + row.name + ".png";
        if (writing)
        {
            // A writing run compares nothing, so its passing says nothing about the pictures.
            wxCopyFile(shot, reference);
            continue;
        }
        // Pixels that differ by more than a little, of 67600.
        const long differing = ScreenShots::differingPixels(shot, reference);
        // A negative count stands for a comparison that could not be made; without this check it
        // would pass the upper limit below.
        EXPECT_GE(differing, 0) << "compare failed for " << reference;
        EXPECT_LE(differing, 150) << reference;
    }
    EXPECT_TRUE(boxes.shown.empty());
}
