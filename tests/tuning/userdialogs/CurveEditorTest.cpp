/*
 * Opens curve editors from parsed descriptions and drives them as a user, the live data or a
 * dropped file would, then checks the text fields, the graph and the stored image against each
 * other. make() gives a built editor whose fields are viewers of the manager, and drop() takes it
 * away again; editors opened in a frame go with that frame. Edits go to the working image and
 * leave the ECU side alone while offline. Changes that travel as events show only after EventPump
 * has run, so pumps stand between such an action and its check.
 */
#include "DescriptionsMenu.h"
#include "foundation/common/LiveValue.h"
#include "tuning/curves/CurveEditorProbe.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/SymbolMgr.h"
#include "tuning/editors/ConfigletPanel.h"
#include "tuning/editors/StaticControlPanel.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "shell/gui/UserDialogManager.h"
#include "ecudata/staticdata/STDataIOQuorCfg.h"
#include "tuning/userdialogs/UserDialogFrame.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "support/FreshHotKeyTree.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "support/TempDir.h"

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include <algorithm>
#include <memory>
#include <thread>

using namespace CurveEditorDescription;

namespace
{
using CurveEditorTest = CurveEditorFixture;

std::vector<wxString> texts(const std::vector<STArrayViewerTextCtrl*>& fields)
{
    std::vector<wxString> out;
    for (const STArrayViewerTextCtrl* field : fields)
        out.push_back(field->GetValue());
    return out;
}

// Walks the direct children in the order they were created, which for a curve is x heading, x
// unit, y heading, y unit; the tests index the result by that order.
std::vector<wxStaticText*> labelsOf(wxWindow* editor)
{
    std::vector<wxStaticText*> out;
    for (wxWindow* child : editor->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            out.push_back(text);
    return out;
}
} // namespace

TEST_F(CurveEditorTest, BuildsHeadingsUnitsFieldsAndGraphFromTheDescription)
{
    CurveEditor* editor = make("warmCurve");
    EXPECT_EQ(editor->getName(), "warmCurve");
    EXPECT_EQ(editor->GetLabel(), "Warm-up enrichment");
    EXPECT_EQ(editor->getHelpTopic(), "engineHelp");

    const std::vector<wxStaticText*> labels = labelsOf(editor);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0]->GetLabel(), "Coolant");
    EXPECT_EQ(labels[1]->GetLabel(), "[C]");
    EXPECT_EQ(labels[2]->GetLabel(), "Enrichment");
    EXPECT_EQ(labels[3]->GetLabel(), "[%]");
    EXPECT_EQ(labels[0]->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(labels[2]->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(labels[1]->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);

    ASSERT_EQ(editor->getXFields().size(), 8u);
    ASSERT_EQ(editor->getYFields().size(), 8u);
    EXPECT_EQ(texts(editor->getXFields()),
              (std::vector<wxString>{"-40", "-20", "0", "20", "40", "60", "80", "100"}));
    EXPECT_EQ(texts(editor->getYFields()),
              (std::vector<wxString>{"200", "190", "180", "170", "160", "150", "140", "130"}));
    for (const auto* fields : {&editor->getXFields(), &editor->getYFields()})
    {
        for (size_t i = 0; i < fields->size(); ++i)
        {
            STArrayViewerTextCtrl* field = (*fields)[i];
            EXPECT_EQ(field->m_index, int(i));
            EXPECT_EQ(field->m_owner, editor);
            EXPECT_EQ(field->m_hotKeys, editor->getHotKeys());
            EXPECT_EQ(field->GetSize().x, 60);
            EXPECT_EQ(field->getDataMgr(), &manager);
            EXPECT_TRUE(field->IsEnabled());
            EXPECT_TRUE(field->IsEditable());
            auto* validator = dynamic_cast<wxTextValidator*>(field->GetValidator());
            ASSERT_NE(validator, nullptr);
            EXPECT_TRUE(validator->HasFlag(wxFILTER_INCLUDE_CHAR_LIST));
            // The order of the validator's characters does not matter, so they are sorted first:
            // by character code the minus and point come before the digits, and capitals before
            // small letters.
            std::string included = validator->GetCharIncludes().ToStdString();
            std::sort(included.begin(), included.end());
            EXPECT_EQ(included, "-.0123456789EQRWeqrw");
        }
    }
    EXPECT_EQ(editor->getXFields()[0]->GetName(), "cltBins");
    EXPECT_EQ(editor->getYFields()[0]->GetName(), "warmup");
    EXPECT_EQ(editor->getXFields()[0]->m_format, "%.0f");
    EXPECT_DOUBLE_EQ(editor->getXFields()[0]->m_stepLarge, 10);
    // The y steps are 2 and 5 in this curve; the offline key test counts on them when 200 becomes
    // 202 on a small step.
    EXPECT_DOUBLE_EQ(editor->getYFields()[0]->m_stepSmall, 2);
    EXPECT_DOUBLE_EQ(editor->getYFields()[0]->m_stepLarge, 5);
    // Every field is a viewer of the image; the x fields first.
    EXPECT_EQ(editor->getViewers().size(), 16u);
    EXPECT_EQ(manager.getViewers().size(), 16u);
    EXPECT_EQ(editor->getXFields()[0]->getName(), "STArrayViewerTextCtrl - cltBins");

    AggGraphControl* graph = editor->getGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_DOUBLE_EQ(graph->m_xMin, -40);
    EXPECT_DOUBLE_EQ(graph->m_xMax, 120);
    // Nine labels over -40 to 120, both ends included, stand 20 apart; on the y axis six labels
    // over 100 to 250 stand 30 apart.
    EXPECT_DOUBLE_EQ(graph->m_xLabelCount, 9);
    EXPECT_DOUBLE_EQ(graph->m_yMin, 100);
    EXPECT_DOUBLE_EQ(graph->m_yMax, 250);
    EXPECT_DOUBLE_EQ(graph->m_yLabelCount, 6);
    // The drag range is separate from the axis: x may be dragged to 150, past the axis end at 120.
    EXPECT_DOUBLE_EQ(graph->m_xDragMin, -40);
    EXPECT_DOUBLE_EQ(graph->m_xDragMax, 150);
    EXPECT_DOUBLE_EQ(graph->m_yDragMin, 100);
    EXPECT_DOUBLE_EQ(graph->m_yDragMax, 250);
    EXPECT_TRUE(graph->m_showHorizontalHelpLine);
    EXPECT_FALSE(graph->m_showVerticalHelpLine);
    EXPECT_TRUE(graph->m_showCursor);
    EXPECT_EQ(graph->getSelectedIndex(), 0);
    ASSERT_EQ(graph->m_points.size(), 8u);
    // A point pairs the x and y fields of one index, here the fourth of each.
    EXPECT_EQ(graph->m_points[3], AggGraphControl::Point(20, 170));
    drop(editor);
    // Dropping the editor has to take its fields out of the manager, which would otherwise keep
    // pointers to deleted windows.
    EXPECT_TRUE(manager.getViewers().empty());
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(CurveEditorTest, SequenceAxisIsMadeUpDisabledAndNeverWritten)
{
    CurveEditor* editor = make("seqCurve");
    ASSERT_TRUE(editor->isSequence());
    EXPECT_EQ(editor->getXBinSymbol()->m_name, "SEQUENCE");
    EXPECT_EQ(texts(editor->getXFields()), (std::vector<wxString>{"0.0", "10.0", "20.0", "30.0", "40.0", "50.0"}));
    for (STArrayViewerTextCtrl* field : editor->getXFields())
    {
        EXPECT_FALSE(field->IsEnabled());
        // Without a data manager a made-up field has no image to write to, and it is not among the
        // viewers either: the 6 counted below are the y fields.
        EXPECT_EQ(field->getDataMgr(), nullptr);
    }
    EXPECT_EQ(labelsOf(editor)[1]->GetLabel(), "[]");
    EXPECT_EQ(editor->getViewers().size(), 6u);
    ASSERT_EQ(editor->getGraph()->m_points.size(), 6u);
    EXPECT_EQ(editor->getGraph()->m_points[2], AggGraphControl::Point(20, 3));
    // A live y only: the live line, no cursor.
    EXPECT_TRUE(editor->getGraph()->m_showLiveLine);
    EXPECT_FALSE(editor->getGraph()->m_showCursor);

    // A drag changes the y value only.
    moved(editor, 33, 4.5, 2);
    // The drag asked for x 33, but point 2 stays at the made-up 20.
    EXPECT_EQ(editor->getXFields()[2]->GetValue(), "20.0");
    EXPECT_EQ(editor->getYFields()[2]->GetValue(), "4.5");
    EXPECT_DOUBLE_EQ(value("seqValues", 2), 4.5);
    EXPECT_EQ(editor->getGraph()->m_points[2], AggGraphControl::Point(20, 4.5));

    // A picked point focuses its y field.
    wxVariantHash picked;
    picked["idx"] = 3L;
    post(editor, "point_selected", picked);
    EventPump::forMs(50);
    EXPECT_EQ(wxWindow::FindFocus(), editor->getYFields()[3]);
    drop(editor);
}

TEST_F(CurveEditorTest, ShorterColumnGivesThePointsAndTheLongerIsStillEdited)
{
    FreshHotKeyTree hotKeyTree;
    CurveEditor* editor = make("shortCurve");
    EXPECT_EQ(editor->getXFields().size(), 4u);
    EXPECT_EQ(editor->getYFields().size(), 8u);
    // Points are made up to the end of the shorter column: 4 x values against 8 y values give 4
    // points.
    ASSERT_EQ(editor->getGraph()->m_points.size(), 4u);
    EXPECT_EQ(editor->getGraph()->m_points[3], AggGraphControl::Point(150, 170));
    // Row 6 has no point, but a step still writes it.
    STArrayViewerTextCtrl* extra = editor->getYFields()[6];
    press(extra, WXK_UP);
    // Element 6 starts at 200 - 60 = 140, and this curve's small step is 1.
    EXPECT_DOUBLE_EQ(value("warmup", 6), 141);
    EXPECT_EQ(editor->getGraph()->m_points.size(), 4u);
    drop(editor);
}

TEST_F(CurveEditorTest, ReadOnlyXRefusesTypingWhileStepsAndDragsChangeIt)
{
    FreshHotKeyTree hotKeyTree;
    CurveEditor* editor = make("readonlyCurve");
    STArrayViewerTextCtrl* x = editor->getXFields()[1];
    EXPECT_FALSE(x->IsEditable());
    EXPECT_TRUE(editor->getYFields()[1]->IsEditable());
    // Read-only stops typing only: a large step of 10 still takes -20 to -10.
    press(x, WXK_PAGEUP);
    EXPECT_EQ(x->GetValue(), "-10");
    EXPECT_DOUBLE_EQ(value("cltBins", 1), -10);
    // The drag to 5.2 ends as 5 both in the field and in the image, so the two agree after
    // rounding.
    moved(editor, 5.2, 150, 1);
    EXPECT_EQ(x->GetValue(), "5");
    EXPECT_DOUBLE_EQ(value("cltBins", 1), 5);
    EXPECT_DOUBLE_EQ(value("warmup", 1), 150);
    drop(editor);
}

TEST_F(CurveEditorTest, LiveValueIsClampedToTheAxisAndTheCursorFollowsTheCurve)
{
    RTDataMgrFacade live;
    CurveEditor* editor = make("warmCurve", &live);
    EXPECT_TRUE(editor->areSymbolsRegistered());
    EXPECT_EQ(live.getUseCount("clt"), 1);
    AggGraphControl* graph = editor->getGraph();
    // Before the first live value the cursor stands at the lower ends of both axes.
    EXPECT_DOUBLE_EQ(graph->m_cursorX, -40);
    EXPECT_DOUBLE_EQ(graph->m_cursorY, 100);

    const struct
    {
        double live;
        double x;
        double y;
    } cases[] = {{300, 120, 130}, {-90, -40, 200}, {-30, -30, 195}, {50, 50, 155}};
    // The live x is cut to the axis, then y is read off the curve. 300 becomes 120, past the last
    // bin at 100, so y stays at the last value, 130. -30 lies half way between the bins -40 and
    // -20, which gives the mean of 200 and 190.
    for (const auto& c : cases)
    {
        DoubleHash values;
        values["clt"] = c.live;
        // From the live pipeline's own thread: the graph changes only on the GUI thread.
        std::thread feeder([&] { editor->refresh(&values); });
        // After the join refresh() has returned, so values may go out of scope at the end of the
        // round; the graph itself changes during the pump on this thread.
        feeder.join();
        EventPump::forMs(20);
        EXPECT_DOUBLE_EQ(graph->m_cursorX, c.x) << c.live;
        EXPECT_DOUBLE_EQ(graph->m_cursorY, c.y) << c.live;
    }
    // A map without the name moves nothing.
    DoubleHash other;
    other["rpm"] = 1000;
    editor->refresh(&other);
    EventPump::forMs(20);
    EXPECT_DOUBLE_EQ(graph->m_cursorX, 50);

    drop(editor);
    // The editor registered its channel once and has to release it on the way out, while the
    // facade is still alive.
    EXPECT_EQ(live.getUseCount("clt"), 0);
}

TEST_F(CurveEditorTest, LiveYMovesTheLiveLineWithinTheYAxis)
{
    RTDataMgrFacade live;
    CurveEditor* editor = make("seqCurve", &live);
    EXPECT_EQ(live.getUseCount("batt"), 1);
    DoubleHash values;
    values["batt"] = 14;
    editor->refresh(&values);
    EventPump::forMs(20);
    // 14 is past the top of the y axis and is cut to 10; 7.5 lies inside and passes unchanged.
    EXPECT_DOUBLE_EQ(editor->getGraph()->m_liveLineY, 10);
    values["batt"] = 7.5;
    editor->refresh(&values);
    EventPump::forMs(20);
    EXPECT_DOUBLE_EQ(editor->getGraph()->m_liveLineY, 7.5);
    drop(editor);
    EXPECT_EQ(live.getUseCount("batt"), 0);
}

// The link went: the manager withdraws its values and the live cursor, or the live line, goes,
// also where a value posted before was still waiting, and stays gone through pushes of the
// withdrawn map; the next live value brings it back where that value lies.
TEST_F(CurveEditorTest, WithdrawnLiveValuesTakeTheCursorOrTheLiveLineAwayUntilAValueComes)
{
    const struct
    {
        const char* curve;
        const char* symbol;
        bool cursor;
    } cases[] = {{"warmCurve", "clt", true}, {"seqCurve", "batt", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.curve);
        RTDataMgrFacade live;
        CurveEditor* editor = make(c.curve, &live);
        AggGraphControl* graph = editor->getGraph();
        ASSERT_NE(graph, nullptr);
        // One set of checks serves both kinds: the curve with a live x is judged by its cursor,
        // the sequence curve by its live line.
        const auto shown = [&] { return c.cursor ? graph->m_showCursor : graph->m_showLiveLine; };
        const auto at = [&] { return c.cursor ? graph->m_cursorX : graph->m_liveLineY; };
        DoubleHash values;
        // 7.5, like the 6 and 5 further down, lies inside the axis range of both curves, so
        // clamping cannot hide which value is shown.
        values[c.symbol] = 7.5;
        editor->refresh(&values);
        EventPump::forMs(20);
        EXPECT_TRUE(shown());
        EXPECT_DOUBLE_EQ(at(), 7.5);

        values[c.symbol] = 6;
        editor->refresh(&values);
        // No pump stands between the refresh and the withdrawal, so the 6 is still queued when the
        // values go. Pumping earlier would show it first and leave the queued case untried.
        live.withdrawValues();
        EventPump::forMs(20);
        EXPECT_FALSE(shown()) << "the value waiting as the link went";
        DoubleHash withdrawn;
        // kNone under the channel's own name is a push without a value, unlike a map that lacks
        // the name.
        withdrawn[c.symbol] = LiveValue::kNone;
        editor->refresh(&withdrawn);
        EventPump::forMs(20);
        EXPECT_FALSE(shown()) << "a push of no value";

        values[c.symbol] = 5;
        editor->refresh(&values);
        EventPump::forMs(20);
        EXPECT_TRUE(shown());
        EXPECT_DOUBLE_EQ(at(), 5);
        drop(editor);
    }
}

TEST_F(CurveEditorTest, WheelMovesTheCursorAHundredthOfTheRangePerNotchUnclamped)
{
    CurveEditor* editor = make("warmCurve");
    AggGraphControl* graph = editor->getGraph();
    const auto wheel = [&](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(event);
    };
    // From 0, not from the live cursor; 1.6 per notch over -40 .. 120.
    const struct
    {
        int rotation;
        double position;
    } steps[] = {{120, 1.6}, {120, 3.2}, {120, 4.8}, {-120, 3.2}, {0, 1.6}};
    // Rotation 0 moves down like a negative one: the last step goes from 3.2 to 1.6.
    for (const auto& s : steps)
    {
        wheel(s.rotation);
        EXPECT_NEAR(editor->getWheelPosition(), s.position, 1e-9);
        EXPECT_NEAR(graph->m_cursorX, s.position, 1e-9);
        EXPECT_NEAR(graph->m_cursorY, graph->interpolate(s.position), 1e-9);
    }
    for (int i = 0; i < 200; ++i)
        wheel(120);
    // Starting from 1.6, 200 notches reach 321.6, far past the axis end at 120, so the wheel is
    // not held to the axis.
    EXPECT_NEAR(graph->m_cursorX, 1.6 + 200 * 1.6, 1e-6);
    drop(editor);
}

TEST_F(CurveEditorTest, MissingSymbolsLeaveTheEditorEmpty)
{
    const struct
    {
        const char* curve;
        bool built;
        const char* message;
    } cases[] = {
        {"noValues", false, " CurveEditor::init() - dialog symbol not found : noSuchArray"},
        {"noBins", false, " CurveEditor::init() - m_xBinSymbol symbol not found : noSuchBins"},
        {"noLiveY", false, " CurveEditor::init() - m_yRealTimeName symbol not found : noSuchChannel"},
        {"noLiveX", true, " CurveEditor::init() - xRealTimeSymbol symbol not found : noSuchChannel"},
    };
    // A missing value, bin or live y symbol makes init() fail and leaves neither viewers nor a
    // graph. A missing live x symbol is logged as well, but the editor is built without it.
    for (const auto& c : cases)
    {
        // A new capture in each round makes the count below cover this curve alone.
        LogCapture log;
        // make() is passed over here because the return value of init() is part of the check.
        auto* editor = new CurveEditor(frame, data.m_curveDescs.at(c.curve), &data.getSymbolMgr());
        EXPECT_EQ(editor->init(&manager, nullptr), c.built) << c.curve;
        EXPECT_EQ(log.countContaining(c.message), 1u) << c.curve;
        EXPECT_EQ(editor->getGraph() != nullptr, c.built) << c.curve;
        EXPECT_EQ(editor->getViewers().empty(), !c.built) << c.curve;
        drop(editor);
    }
    EXPECT_TRUE(manager.getViewers().empty());
}

TEST_F(CurveEditorTest, DescriptionWithoutAxisOrStepLinesTakesOurDefaults)
{
    CurveEditor* editor = make("bareCurve");
    AggGraphControl* graph = editor->getGraph();
    EXPECT_DOUBLE_EQ(graph->m_xMin, 0);
    EXPECT_DOUBLE_EQ(graph->m_xMax, 100);
    EXPECT_DOUBLE_EQ(graph->m_xLabelCount, 11);
    EXPECT_DOUBLE_EQ(graph->m_yMin, 0);
    EXPECT_DOUBLE_EQ(graph->m_yMax, 100);
    EXPECT_DOUBLE_EQ(graph->m_yLabelCount, 11);
    EXPECT_EQ(graph->m_xLabelFormat, "%.0f");
    EXPECT_DOUBLE_EQ(editor->getXFields()[0]->m_stepSmall, 1);
    EXPECT_DOUBLE_EQ(editor->getXFields()[0]->m_stepLarge, 10);
    EXPECT_DOUBLE_EQ(editor->getYFields()[0]->m_stepSmall, 1);
    EXPECT_DOUBLE_EQ(editor->getYFields()[0]->m_stepLarge, 10);
    // The wheel's step is finite on the default range.
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_wheelRotation = 120;
    editor->GetEventHandler()->ProcessEvent(event);
    // A hundredth of the default range 0 to 100 is 1 per notch.
    EXPECT_DOUBLE_EQ(editor->getWheelPosition(), 1);
    drop(editor);
}

TEST_F(CurveEditorTest, DefaultProfileBindsTheEightCommands)
{
    FreshHotKeyTree hotKeyTree;
    CurveEditor* editor = make("warmCurve");
    EXPECT_EQ(editor->getHotKeys()->getTarget(), "CurveEditor");
    std::vector<wxString> symbols;
    for (const auto& binding : editor->getHotKeys()->getBindings())
        symbols.push_back(binding.symbol);
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ(symbols, (std::vector<wxString>{"CURVE_EDITOR_KEY_DEC_LARGE", "CURVE_EDITOR_KEY_DEC_SMALL",
                                              "CURVE_EDITOR_KEY_INC_LARGE", "CURVE_EDITOR_KEY_INC_SMALL",
                                              "CURVE_EDITOR_MOVE_SELECTED_DOWN", "CURVE_EDITOR_MOVE_SELECTED_LEFT",
                                              "CURVE_EDITOR_MOVE_SELECTED_RIGHT", "CURVE_EDITOR_MOVE_SELECTED_UP"}));
    // A loaded profile of the user's is kept.
    wxHotKeyManager::setProfile("CurveEditor", {{"F5", CurveEditor::kIncSmall, ""}});
    // An editor opened while a profile for its target is set takes that profile as it is: one
    // binding instead of eight, with no defaults merged in.
    CurveEditor* second = make("warmCurve");
    ASSERT_EQ(second->getHotKeys()->getBindings().size(), 1u);
    drop(second);
    drop(editor);
    // Profiles are held statically, so this one would otherwise reach editors in later tests.
    wxHotKeyManager::clearProfiles();
}

TEST_F(CurveEditorTest, MoveKeysMoveTheSelectedPointAndWriteItsRow)
{
    FreshHotKeyTree hotKeyTree;
    CurveEditor* editor = make("warmCurve");
    STArrayViewerTextCtrl* y = editor->getYFields()[2];
    // Focus in a y field selects the point of the same index, and the move keys act on that
    // selection.
    y->SetFocus();
    EventPump::forMs(50);
    EXPECT_EQ(editor->getGraph()->getSelectedIndex(), 2);
    const struct
    {
        int code;
        double x;
        double y;
    } moves[] = {{WXK_RIGHT, 1, 180}, {WXK_UP, 1, 181}, {WXK_LEFT, 0, 181}, {WXK_DOWN, 0, 180}};
    // The move keys step by 1 on both axes, although the small step of a y field in this curve is
    // 2. Each row starts from the result of the one before, so the point ends where it began, at
    // (0, 180).
    for (const auto& m : moves)
    {
        key(y, wxEVT_KEY_DOWN, m.code, wxMOD_CONTROL);
        EventPump::forMs(20);
        EXPECT_DOUBLE_EQ(value("cltBins", 2), m.x) << m.code;
        EXPECT_DOUBLE_EQ(value("warmup", 2), m.y) << m.code;
        // The release completes the key press, so the next row begins a new one rather than a held
        // key.
        key(y, wxEVT_KEY_UP, m.code, wxMOD_CONTROL);
    }
    drop(editor);
}

TEST_F(CurveEditorTest, OfflineKeyReleaseAndDropKeepTheUnsentEdits)
{
    FreshHotKeyTree hotKeyTree;
    CurveEditor* editor = make("warmCurve");
    STArrayViewerTextCtrl* y = editor->getYFields()[0];
    // A typed edit elsewhere on the same page, not sent.
    both("warmup", 7, 130);
    // Only the working side takes 135, so element 7 carries an edit that the ECU side, at 130,
    // does not have. It would be lost if a key release or a drop reread the page.
    manager.setValue(symbol("warmup"), 0, 7, 135);
    press(y, WXK_UP);
    EventPump::forMs(30);
    EXPECT_DOUBLE_EQ(value("warmup", 0), 202);
    EXPECT_EQ(y->GetValue(), "202");
    EXPECT_DOUBLE_EQ(value("warmup", 7), 135);
    // Offline the step changes the working side alone; the ECU side keeps 200.
    EXPECT_DOUBLE_EQ(ecuValue("warmup", 0), 200);

    moved(editor, -40, 210, 0);
    post(editor, "point_dropped", wxVariantHash());
    EventPump::forMs(30);
    EXPECT_DOUBLE_EQ(value("warmup", 0), 210);
    EXPECT_DOUBLE_EQ(value("warmup", 7), 135);
    EXPECT_EQ(y->GetValue(), "210");
    // Red marks a field whose value differs from the ECU side: 210 against 200.
    EXPECT_EQ(y->GetForegroundColour(), *wxRED);
    drop(editor);
}

TEST_F(CurveEditorTest, DropsOfOneQuorcfgOrTxtFileAreTakenOnly)
{
    CurveEditor* editor = make("warmCurve");
    TempDir dir;
    // These files exist, so a refusal of one of them comes from its extension or from the number
    // of files dropped. Their text is no configuration, which is why the values stay at 200 - 10 *
    // i even after an accepted drop.
    for (const char* name : {"a.quorcfg", "b.txt", "C.QUORCFG", "d.TXT", "e.msq", "f.cfg"})
        TempDir::writeText(dir.file(name), "not a configuration\n");
    const struct
    {
        std::vector<wxString> files;
        bool taken;
    } cases[] = {
        {{dir.file("C.QUORCFG")}, false},
        {{dir.file("d.TXT")}, false},
        {{dir.file("e.msq")}, false},
        {{dir.file("f.cfg")}, false},
        {{dir.file("missing.quorcfg")}, false},
        {{dir.file("a.quorcfg"), dir.file("b.txt")}, false},
        {{}, false},
        {{dir.file("a.quorcfg")}, true},
        {{dir.file("b.txt")}, true},
    };
    // The extension is compared with its case: a.quorcfg is taken and C.QUORCFG is not.
    for (const auto& c : cases)
    {
        // Messages from the round before must not count against a drop that is refused in this
        // one.
        modals.shown.clear();
        wxArrayString files;
        for (const wxString& f : c.files)
            files.Add(f);
        EXPECT_EQ(editor->dropFiles(files), c.taken) << (c.files.empty() ? wxString("none") : c.files[0]);
        EXPECT_EQ(editor->openDroppedFile(files), c.taken);
        // A refused drop never reaches the import.
        if (!c.taken)
        {
            EXPECT_TRUE(modals.shown.empty());
        }
        for (int i = 0; i < 8; ++i)
            EXPECT_DOUBLE_EQ(value("warmup", i), 200 - 10 * i);
    }
    drop(editor);
}

namespace
{
// A configuration file of firmware 1.2.3 written by the program's own writer, its arrays under
// the names such files give them.
class CurveImportTest : public CurveEditorFixture
{
protected:
    CurveImportTest()
    {
        // The context is a singleton for the whole process, and an earlier test may have made it
        // already.
        if (!QuorContext::getInstance())
            QuorContext::createInstance();
        target.setVersionString("1.2.3");
        target.setSerialNumber("v1.2_0042");
        QuorContextHelper::setObject("FirmwareInfo", &target);
    }
    // The context outlives the fixture, so its pointer to target is cleared before target is
    // destroyed.
    ~CurveImportTest() override { QuorContextHelper::setObject("FirmwareInfo", nullptr); }

    // The bytes are raw stored values, laid out from offset on the given page as one row.
    struct Array
    {
        const char* name;
        int page;
        int offset;
        std::vector<uint8_t> bytes;
    };
    // Builds a symbol table and a model of its own, apart from the fixture's image, so the file
    // holds just the arrays given. The symbols are added before the model is made from them. The
    // version and serial number in the header match those of target.
    wxString write(const wxString& name, const std::vector<Array>& arrays)
    {
        SymbolMgr symbols;
        for (const Array& a : arrays)
            symbols.addSymbol(Symbol::newArray(a.name, int(a.bytes.size()), 1, a.page, a.offset));
        STDataModelSerial model(symbols.getSymbols(), nullptr);
        for (const Array& a : arrays)
            for (size_t i = 0; i < a.bytes.size(); ++i)
                model.getPage(a.page)[size_t(a.offset) + i] = a.bytes[i];
        STDataIOQuorCfg writer(model);
        const wxString path = dir.file(name);
        EXPECT_TRUE(writer.saveTo("#Version:1.2.3\n#SerialNumber:v1.2_0042", SymbolArray(), symbols, path, true));
        return path;
    }

    FirmwareInfo target;
    TempDir dir;
};
} // namespace

TEST_F(CurveImportTest, ImportWritesTheWorkingImageOnlyAndKeepsWhatTheFileLacks)
{
    CurveEditor* editor = make("warmCurve");
    // The curve's values but not its bins.
    const wxString onlyValues =
        write("values.quorcfg", {{"w", kPage, kValuesOffset, {110, 120, 130, 140, 150, 160, 170, 180}}});
    // The file calls the array w while the description says warmup; page and offset are the same.
    // One byte is one unit of the value, so byte 110 reads as 110.
    editor->importFromFile(onlyValues);
    EventPump::forMs(30);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_DOUBLE_EQ(value("warmup", i), 110 + 10 * i) << i;
        EXPECT_DOUBLE_EQ(ecuValue("warmup", i), 200 - 10 * i) << i;
        // Bins absent from the file keep their -40 to 100 rather than falling to zero.
        EXPECT_DOUBLE_EQ(value("cltBins", i), -40 + 20 * i) << i;
    }
    EXPECT_EQ(editor->getYFields()[0]->GetValue(), "110");
    EXPECT_EQ(editor->getGraph()->m_points[0], AggGraphControl::Point(-40, 110));
    EXPECT_TRUE(modals.shown.empty());

    // A file of other bytes changes nothing, and neither does one that cannot be read: each is
    // told about.
    const wxString junk = dir.file("junk.quorcfg");
    TempDir::writeText(junk, "\x01\x02 no configuration");
    editor->importFromFile(junk);
    EventPump::forMs(30);
    EXPECT_DOUBLE_EQ(value("warmup", 0), 110);
    editor->importFromFile(dir.file("missing.quorcfg"));
    EventPump::forMs(30);
    EXPECT_DOUBLE_EQ(value("warmup", 0), 110);
    // One message for each of the two failed files, and none for the partial import before them.
    ASSERT_EQ(modals.shown.size(), 2u);
    for (const auto& shown : modals.shown)
        EXPECT_TRUE(shown.message.Contains("could not be imported")) << shown.message;
    drop(editor);
}

TEST_F(CurveImportTest, SharedSparkBinsAndTheMadeUpAxisAreNeverImported)
{
    // The file holds other spark bins, bytes 20 to 70, while the image has 1000 to 6000. If the
    // bins were imported, the second check in the loop would see them change.
    CurveEditor* spark = make("sparkCurve");
    const wxString both = write("spark.quorcfg", {{"s_r", 3, 8, {20, 30, 40, 50, 60, 70}},
                                                  {"s", 3, 16, {1, 2, 3, 4, 5, 6}}});
    spark->importFromFile(both);
    EventPump::forMs(30);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_DOUBLE_EQ(value("sparkAdvance", i), 1 + i) << i;
        EXPECT_DOUBLE_EQ(value("rpmBinsSpark", i), 1000.0 * (i + 1)) << i;
    }
    drop(spark);

    CurveEditor* sequence = make("seqCurve");
    const std::vector<wxString> before = texts(sequence->getXFields());
    sequence->importFromFile(both);
    EventPump::forMs(30);
    EXPECT_EQ(texts(sequence->getXFields()), before);
    drop(sequence);
    EXPECT_TRUE(modals.shown.empty());
}

namespace
{
// Returns null when the frame has no button row, otherwise the first one among its direct
// children.
StaticControlPanel* buttonRowOf(wxWindow* frame)
{
    for (wxWindow* child : frame->GetChildren())
        if (auto* panel = dynamic_cast<StaticControlPanel*>(child))
            return panel;
    return nullptr;
}
} // namespace

TEST_F(CurveEditorTest, DialogFramesOpenTheCurveWithItsButtonRow)
{
    UserDialogFrameFactory factory(TempDir().file("layout.db"));
    UserDialogFrameServices services;
    services.description = &data;
    services.dataMgr = &manager;
    const struct
    {
        const char* curve;
        bool built;
    } cases[] = {{"warmCurve", true}, {"noValues", false}};
    // A curve that cannot be built still opens a frame with its title, editor and button row, but
    // without a graph.
    for (const auto& c : cases)
    {
        auto* frame = dynamic_cast<UserDialogFrame*>(factory.createDialogFrame(data.m_curveDescs.at(c.curve), services));
        ASSERT_NE(frame, nullptr) << c.curve;
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(frame->GetTitle(), data.m_curveDescs.at(c.curve)->title);
        auto* editor = dynamic_cast<CurveEditor*>(frame->getViewersController());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetParent(), frame);
        EXPECT_EQ(editor->m_dialogName, c.curve);
        EXPECT_EQ(editor->getGraph() != nullptr, c.built);
        StaticControlPanel* row = buttonRowOf(frame);
        ASSERT_NE(row, nullptr);
        // Refresh, Send, Burn, Close, Import, "<" and ">".
        for (int id : {1, 2, 4, 16, 128, 1024, 2048})
            EXPECT_NE(row->FindWindow(id), nullptr) << id;
        // The remaining ids up to 128 in this series of powers of two must have no button.
        for (int id : {8, 32, 64})
            EXPECT_EQ(row->FindWindow(id), nullptr) << id;
        EventPump::forMs(30);
        if (c.built)
        {
            EXPECT_EQ(editor->getYFields()[0]->GetValue(), "200");
            // The fields and the button row, which follows the pending changes.
            EXPECT_EQ(editor->getViewers().size(), 16u);
            EXPECT_EQ(manager.getViewers().size(), 17u);
        }
        // Destroy() only queues a top-level window for deletion, so the viewers leave the manager
        // during the pump.
        frame->Destroy();
        EventPump::forMs(20);
        EXPECT_TRUE(manager.getViewers().empty());
    }
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(CurveEditorTest, DescriptionsMenuEntryOpensTheCurveEditor)
{
    DescriptionsMenu menu(frame, &data, &manager, "1.2.3");
    ASSERT_TRUE(menu.enabled("warmCurve"));
    auto* opened = menu.choose("warmCurve");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetTitle(), "Warm-up enrichment");
    auto* editor = dynamic_cast<CurveEditor*>(opened->getViewersController());
    ASSERT_NE(editor, nullptr);
    // The frame came from the menu's own dialog manager, and the editor has to refer to that same
    // one.
    EXPECT_EQ(editor->getDialogManager(), &menu.dialogs);
    EXPECT_EQ(editor->getXFields().size(), 8u);
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(CurveEditorTest, ConfigletFolderOfTheCurveAddsItsPanelAsAViewer)
{
    // Built before the folder exists, as the count to compare with: 16 fields and no panel.
    CurveEditor* without = make("warmCurve");
    EXPECT_EQ(without->getViewers().size(), 16u);
    drop(without);

    const wxString folder = DirHelper::getDir(DirHelper::DIR_CONFIGLETS, true) + "warmCurve";
    DirHelper::makePath(folder);
    // The folder is looked up when an editor is built, so only this second one gets the panel. The
    // folder carries the curve's name, and the panel comes last among the viewers, behind the
    // fields.
    CurveEditor* editor = make("warmCurve");
    ASSERT_EQ(editor->getViewers().size(), 17u);
    auto* panel = dynamic_cast<ConfigletPanel*>(editor->getViewers().back());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), editor);
    EXPECT_EQ(panel->getFolder(), folder + wxFileName::GetPathSeparator());
    EXPECT_EQ(panel->getDataMgr(), &manager);
    drop(editor);
    EXPECT_TRUE(manager.getViewers().empty());
}

TEST_F(CurveEditorTest, RunTimeClassMakesAnEmptyEditor)
{
    // wxWidgets finds the class by its name and calls the default constructor. No parent window
    // exists to delete the object, so the unique_ptr owns it.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("CurveEditor"));
    auto* empty = dynamic_cast<CurveEditor*>(made.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(wxString(empty->GetClassInfo()->GetBaseClassName1()), "wxPanel");
    EXPECT_EQ(empty->getName(), "");
    EXPECT_EQ(empty->getGraph(), nullptr);
    // Without a description init() fails and adds no viewer, even though it is given a manager.
    EXPECT_FALSE(empty->init(&manager, nullptr));
    EXPECT_TRUE(empty->getViewers().empty());
}

TEST_F(CurveEditorTest, ShippedSampleCurveOpensFromItsMenu)
{
    MTConfigData sample;
    K5iniParser reader(&sample, nullptr);
    reader.parseFile(wxString(TestPaths::dataDir()) + "/../../resources/tree/config/quorTune-k5-1.4.0.ini", true);
    ASSERT_EQ(sample.m_curveDescs.count("cltCurve"), 1u);
    const SymbolTable& symbols = sample.getSymbolMgr().getSymbols();
    // The sample file defines its own symbols, so it needs models and a manager of its own; those
    // of the fixture follow the fixture's description.
    STDataModelSerial sampleWorking(symbols, &sample.m_voruDescriptor);
    STDataModelSerial sampleMirror(symbols, &sample.m_voruDescriptor);
    STDataMgrFacade sampleManager;
    sampleManager.setWorkingModel(&sampleWorking);
    sampleManager.setEcuModel(&sampleMirror);
    {
        // The inner scope ends the menu while the sample's symbols, models and manager still
        // exist. The pump after it runs deferred window deletions before those go too.
        DescriptionsMenu menu(frame, &sample, &sampleManager, "1.4.0");
        auto* opened = menu.choose("cltCurve");
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->GetTitle(), "Warm-up enrichment");
        auto* editor = dynamic_cast<CurveEditor*>(opened->getViewersController());
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->getGraph(), nullptr);
        EXPECT_EQ(editor->getXFields().size(), 8u);
        EXPECT_EQ(editor->getYFields().size(), 8u);
        EXPECT_EQ(editor->getXFields()[0]->m_symbol.m_name, "t");
        EXPECT_EQ(editor->getYFields()[0]->m_symbol.m_name, "w");
        const std::vector<wxStaticText*> labels = labelsOf(editor);
        ASSERT_EQ(labels.size(), 4u);
        EXPECT_EQ(labels[0]->GetLabel(), "Coolant");
        EXPECT_EQ(labels[1]->GetLabel(), "[C]");
        EXPECT_EQ(labels[3]->GetLabel(), "[%]");
        EXPECT_DOUBLE_EQ(editor->getGraph()->m_xMin, -40);
        EXPECT_DOUBLE_EQ(editor->getGraph()->m_yMax, 200);
    }
    EventPump::forMs(20);
    EXPECT_TRUE(modals.shown.empty());
}
